#pragma once

#include "navigation/sidebar_rules.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/text_style.h"

#include <QWidget>

namespace tavrolo::navigation {

/// The label of a sidebar entry, also of an entry of its sub-navigation popup: the primary
/// colour and weight 500 when selected, else the surface text at weight 400.
[[nodiscard]] kit::TextStyle sidebarLabelStyle(bool selected);

/// One painted row of the desktop sidebar: background by state, icon, a label that narrows
/// and fades with the sidebar, and a chevron for parents that turns as they open.
class SidebarItemWidget final : public QWidget
{
    Q_OBJECT

public:
    SidebarItemWidget(kit::Icon icon, QString label, bool hasChevron, QWidget *parent = nullptr);

    void setSelected(bool selected);
    /// The label's opacity and share of its natural width.
    void setLabelShare(double share);
    void setSidebarStyle(const sidebar::SidebarStyle &style, double indent);
    /// 0 closed, 1 open: the chevron's quarter turn.
    void setOpenTurn(double turn);

    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] bool isHovered() const { return m_hovered; }

    [[nodiscard]] double labelShare() const { return m_labelShare; }

    [[nodiscard]] const QString &label() const { return m_label; }

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void clicked();
    void hoverChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    kit::Icon m_icon;
    QString m_label;
    bool m_hasChevron;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pressed = false;
    double m_labelShare = 1.0;
    double m_turn = 0.0;
    double m_indent = 0.0;
    sidebar::SidebarStyle m_style = sidebar::styleAt(1.0);
};

} // namespace tavrolo::navigation
