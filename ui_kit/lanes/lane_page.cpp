/*
 * Places the lanes of a scrolled page and reports the height they need. arrange stores the widgets
 * and place measures them, lets placeLanePage compute the rectangles and applies them. The same
 * pass runs again when the page is resized or a child asks for layout, and a changed height is
 * passed on through the size hints.
 */
#include "ui_kit/lanes/lane_page.h"

#include "ui_kit/lanes/lane_layout.h"

#include <QEvent>

#include <algorithm>

namespace tavrolo::lanes {

namespace {

constexpr int around = static_cast<int>(LaneMetrics::lanePadding);

int heightAt(QWidget *widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width)
                                       : widget->sizeHint().height();
}

} // namespace

LanePagePlacement placeLanePage(int pageWidth,
                                int laneWidth,
                                const std::vector<std::vector<int>> &laneHeights,
                                std::optional<QSize> addLane,
                                int bottomPadding)
{
    LanePagePlacement placement;
    const int columnWidth = laneWidth + 2 * around;
    const int rowWidth = columnWidth * static_cast<int>(laneHeights.size());
    // Two lanes of 480 on a page of 1200 take 2 · 496 = 992, so the row starts at 104 and the
    // lanes at 112 and 608. A page narrower than the row starts at 0 and the row runs past its
    // right edge.
    const int left = std::max(0, (pageWidth - rowWidth) / 2);
    int rowHeight = 0;
    for (std::size_t column = 0; column < laneHeights.size(); ++column) {
        const int x = left + static_cast<int>(column) * columnWidth + around;
        int y = 0;
        std::vector<QRect> lanes;
        for (const int height : laneHeights[column]) {
            lanes.emplace_back(x, y + around, laneWidth, height);
            // Lanes 100 and 50 high start at 8 and 124, and the column ends at 182; the tallest
            // column sets the row's height.
            y += height + 2 * around;
        }
        rowHeight = std::max(rowHeight, y);
        placement.lanes.push_back(std::move(lanes));
    }
    int height = rowHeight;
    if (addLane) {
        const int width = std::min(addLane->width(), laneWidth);
        placement.addLane =
            QRect((pageWidth - width) / 2, height + around, width, addLane->height());
        height += addLane->height() + 2 * around;
    }
    placement.height = height + std::max(0, bottomPadding);
    return placement;
}

LanePage::LanePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("laneDashboardPage"));
}

void LanePage::arrange(int laneWidth,
                       std::vector<std::vector<QWidget *>> columns,
                       QWidget *addLane,
                       QWidget *emptyState,
                       int bottomPadding)
{
    // The pointers are kept for later passes, so the widgets must stay alive until the next
    // arrange replaces them.
    m_laneWidth = laneWidth;
    m_columns = std::move(columns);
    m_addLane = addLane;
    m_emptyState = emptyState;
    m_bottomPadding = bottomPadding;
    place();
}

void LanePage::place()
{
    // Placing children posts layout requests back to the page; one pass is enough.
    if (m_placing)
        return;
    m_placing = true;
    int height = 0;
    // An empty state takes the whole width and replaces the lane placement; the bottom padding is
    // not added to it.
    if (m_emptyState) {
        height = heightAt(m_emptyState, width());
        m_emptyState->setGeometry(0, 0, width(), height);
    } else {
        std::vector<std::vector<int>> heights;
        for (const auto &column : m_columns) {
            std::vector<int> laneHeights;
            for (QWidget *lane : column)
                laneHeights.push_back(heightAt(lane, m_laneWidth));
            heights.push_back(std::move(laneHeights));
        }
        const LanePagePlacement placement =
            placeLanePage(width(),
                          m_laneWidth,
                          heights,
                          m_addLane ? std::optional(m_addLane->sizeHint()) : std::nullopt,
                          m_bottomPadding);
        // The placement has one rectangle per measured lane, in the same nesting, so both can
        // share indices.
        for (std::size_t column = 0; column < m_columns.size(); ++column) {
            for (std::size_t at = 0; at < m_columns[column].size(); ++at)
                m_columns[column][at]->setGeometry(placement.lanes[column][at]);
        }
        if (m_addLane && placement.addLane)
            m_addLane->setGeometry(*placement.addLane);
        height = placement.height;
    }
    m_placing = false;
    // The size hints return the stored height, so it is set before the parent is told. An
    // unchanged height asks for nothing, which keeps layout passes from triggering one another.
    if (height != m_height) {
        m_height = height;
        updateGeometry();
    }
}

bool LanePage::event(QEvent *event)
{
    // A lane that grew or shrank asks its parent, the page, to place everything again.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void LanePage::resizeEvent(QResizeEvent * /*event*/)
{
    // A resize centres the columns anew, but lane width and column split stay as last given to
    // arrange.
    place();
}

} // namespace tavrolo::lanes
