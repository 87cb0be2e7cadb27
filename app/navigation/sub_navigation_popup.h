#pragma once

#include "navigation/destinations.h"
#include "navigation/sidebar_rules.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace tavrolo::navigation {

/// The floating list of a parent's sub pages beside the collapsed sidebar: a raised card with
/// one painted row per sub destination, the selected page highlighted. It grows and fades in
/// from its top-left corner, and row fills fade. It reports rows chosen and the pointer
/// entering and leaving; the sidebar decides when it goes.
class SubNavigationPopup final : public QWidget
{
    Q_OBJECT

public:
    static constexpr double minimumWidth = 200.0;
    static constexpr double rowPaddingX = 16.0;
    static constexpr double rowPaddingY = 10.0;
    static constexpr double listPaddingY = 8.0;

    /// Shows the sub destinations of parent at the given indices, in their order.
    SubNavigationPopup(TavroloDestination parent,
                       const std::vector<int> &shownChildren,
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

    /// The entrance's opacity and scale as painted now.
    [[nodiscard]] sidebar::PopupEntrance entrance() const { return m_entrance; }

    /// The fill of a row as painted now (alpha of the primary colour).
    [[nodiscard]] double rowFill(int row) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHoveredRow(std::optional<int> row);
    [[nodiscard]] double targetFill(int row) const;
    void startEntrance();

    TavroloDestination m_parent;
    /// The page of each shown row.
    std::vector<int> m_rowPages;
    int m_parentPosition;
    int m_selectedPage;
    std::function<void(int)> m_choose;
    std::function<void(bool)> m_hover;
    std::optional<int> m_hoveredRow;
    sidebar::PopupEntrance m_entrance{};
    QVariantAnimation *m_entranceRun = nullptr;
    QVariantAnimation *m_fillRun = nullptr;
    std::vector<double> m_fills;
    std::vector<double> m_fillsFrom;
};

} // namespace tavrolo::navigation
