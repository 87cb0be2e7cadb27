#pragma once

#include "shell/navigation/destinations.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::navigation {

/// The floating list of a parent's sub pages beside the collapsed sidebar: one painted row
/// per sub destination, the selected page highlighted. It reports rows chosen and the
/// pointer entering and leaving; the sidebar decides when it goes.
class SubNavigationPopup final : public QWidget
{
    Q_OBJECT

public:
    static constexpr double minimumWidth = 200.0;
    static constexpr double rowPaddingX = 16.0;
    static constexpr double rowPaddingY = 10.0;
    static constexpr double listPaddingY = 8.0;

    SubNavigationPopup(TavroloDestination parent,
                       int parentPosition,
                       int selectedPage,
                       std::function<void(int)> choose,
                       std::function<void(bool)> hover,
                       QWidget *parentWidget = nullptr);

    [[nodiscard]] double rowHeight() const;
    /// The row under a point, none outside the rows.
    [[nodiscard]] std::optional<int> rowAt(QPointF point) const;
    [[nodiscard]] int pageOfRow(int row) const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TavroloDestination m_parent;
    int m_parentPosition;
    int m_selectedPage;
    std::function<void(int)> m_choose;
    std::function<void(bool)> m_hover;
    std::optional<int> m_hoveredRow;
};

} // namespace tavrolo::navigation
