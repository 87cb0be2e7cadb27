#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QAbstractScrollArea;
class QScrollBar;

namespace tavrolo::home {

/// Where a scrollable stands: its position between its extents.
struct ScrollMetrics
{
    double position = 0;
    double minExtent = 0;
    double maxExtent = 0;
};

/// Within 1 px of the edge that delta moves towards.
[[nodiscard]] bool isAtScrollEdge(const ScrollMetrics &inner, double delta);
[[nodiscard]] bool canScrollInDirection(const std::optional<ScrollMetrics> &outer, double delta);

/// The page's new position when a scroll of delta inside the tile is handed to it: the inner
/// content is at its edge that way (or has not reported yet, when unknown), the page can move
/// that way, and the move clamped to its extents is at least 0.01 px. None otherwise.
[[nodiscard]] std::optional<double> handedOffPosition(const std::optional<ScrollMetrics> &inner,
                                                      double delta,
                                                      const std::optional<ScrollMetrics> &outer);

/// Keeps scrolling from getting stuck in a dashboard tile that scrolls by itself: once the
/// tile's vertical scroll reaches its top or bottom, further scrolling moves the page. With the
/// wheel hand-off the mouse wheel over the tile does the same; without it a wheel over the tile
/// never moves the page. Horizontal scrolling is never handed off. Watches the tile's scroll
/// area and lives as its child.
class ScrollHandoffToPrimary final : public QObject
{
    Q_OBJECT

public:
    /// page: the page's vertical scroll bar; none: the nearest scroll area above the tile's.
    ScrollHandoffToPrimary(QAbstractScrollArea *tile, QScrollBar *page, bool wheelHandoff);

    /// Whether a page was found; without one the tile scrolls as it would alone.
    [[nodiscard]] bool isActive() const { return !m_page.isNull(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void innerScrolled(int value);
    void jumpPage(double delta, const std::optional<ScrollMetrics> &inner);
    [[nodiscard]] std::optional<ScrollMetrics> pageMetrics() const;

    QPointer<QAbstractScrollArea> m_tile;
    QPointer<QScrollBar> m_page;
    bool m_wheelHandoff;
    int m_lastValue = 0;
    std::optional<ScrollMetrics> m_lastInner;
};

} // namespace tavrolo::home
