/*
 * Places tiles on a slot grid, converts between slots and pixels, and decides where a dragged tile
 * may land. A width gives the column count, syncItems builds tiles from remembered positions or
 * stored layouts, and the geometry turns them into rectangles. A drag runs the other way: the
 * grabbed edges pick a mode, pointer travel becomes a wished placement, and drop shrinks that to
 * the free space. Drops work on the tiles of the last build, so syncItems must have run first.
 * Positions given to positionChanged outlive a build and override the stored layouts in the next.
 */
#include "features/home/grid_engine.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::home {

namespace {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

constexpr double columnHysteresis = 20.0;

bool anyView(const std::vector<TavroloWidgetSpecV2> &widgets,
             std::initializer_list<WidgetView> views)
{
    return std::any_of(widgets.begin(), widgets.end(), [&](const TavroloWidgetSpecV2 &widget) {
        return std::find(views.begin(), views.end(), widget.view()) != views.end();
    });
}

bool contains(const std::vector<TavroloWidgetSpecV2> &widgets, const QString &id)
{
    return std::any_of(widgets.begin(), widgets.end(), [&](const TavroloWidgetSpecV2 &widget) {
        return widget.id() == id;
    });
}

// Tiles that the stored layouts put on the same cells (the premade dashboards do, and a tile
// pushed left to fit fewer columns can meet its neighbour) stand apart: a tile that meets one
// placed before it takes the free place of its own row nearest its own column, else it goes
// straight down. Only in its own row does it move sideways, so that tiles below do not drift
// into the other column's space; a tile pushed left onto a neighbour goes down with its right
// edge lined up under that neighbour's, rather than one column off it.
GridPlacement clearOfPlaced(GridPlacement place,
                            bool pushedLeft,
                            const std::vector<GridItem> &placed,
                            int columns)
{
    const auto firstMet = [&](const GridPlacement &candidate) {
        return std::find_if(placed.begin(), placed.end(), [&](const GridItem &item) {
            return candidate.overlaps(item.place);
        });
    };
    const auto met = firstMet(place);
    if (met == placed.end())
        return place;
    // The rightmost column at which the tile still fits; the search and the clamp below both stay
    // within it.
    const int lastColumn = std::max(0, columns - place.width);
    const auto freeAt = [&](int column) -> std::optional<GridPlacement> {
        const GridPlacement candidate{column, place.y, place.width, place.height};
        if (column < 0 || column > lastColumn || firstMet(candidate) != placed.end())
            return std::nullopt;
        return candidate;
    };
    // The left side is tried first at each distance, so it wins a tie.
    for (int distance = 1; distance <= lastColumn; ++distance) {
        if (const auto left = freeAt(place.x - distance))
            return *left;
        if (const auto right = freeAt(place.x + distance))
            return *right;
    }
    // With 8 columns, a tile of width 4 stored at x 8 is first pushed to x 4. If it meets a tile
    // at x 2 of width 5, no column from 0 to 4 is free in that row, so x becomes 2 + 5 - 4 = 3 and
    // both right edges end at 7.
    if (pushedLeft)
        place.x = std::clamp(met->place.x + met->place.width - place.width, 0, lastColumn);
    // Each step clears the tile met, so the rows only grow until nothing is in the way.
    for (auto blocking = firstMet(place); blocking != placed.end(); blocking = firstMet(place))
        place.y = blocking->place.y + blocking->place.height;
    return place;
}

// Rounds to the nearest slot, with halves going away from zero: half a step right gives 1, half a
// step left gives -1.
int slotsOf(double pixels, double step)
{
    return static_cast<int>(std::lround(pixels / step));
}

} // namespace

// The comparisons are strict, so tiles that only share an edge do not overlap: x 0 with width 2
// leaves x 2 free.
bool GridPlacement::overlaps(const GridPlacement &other) const
{
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height
           && other.y < y + height;
}

// Takes the padding and the gaps between columns off before dividing. A width of 880 with 8
// columns leaves 880 - 16 - 56 = 808, or 101 px a slot. The lower bound of 1 keeps the result
// positive for a width too small to hold the gaps, and slotAt divides by it.
double GridGeometry::slotWidth() const
{
    const double inner = width - 2 * padding - (columns - 1) * gap;
    return std::max(1.0, inner / std::max(1, columns));
}

// A tile also covers the gaps between its own slots: with 100 px slots, x 1 and width 2 give a
// left edge of 116 and a width of 208.
QRectF GridGeometry::rectOf(const GridPlacement &place) const
{
    const double slot = slotWidth();
    return {padding + place.x * (slot + gap),
            padding + place.y * (slotHeight + gap),
            place.width * slot + (place.width - 1) * gap,
            place.height * slotHeight + (place.height - 1) * gap};
}

double GridGeometry::contentHeight(const std::vector<GridItem> &items) const
{
    int rows = 0;
    for (const GridItem &item : items)
        rows = std::max(rows, item.place.y + item.place.height);
    // No rows means no gaps either; without the test an empty grid would get a negative gap.
    const double span = rows > 0 ? rows * slotHeight + (rows - 1) * gap : 0.0;
    return span + 2 * padding + bottomInset;
}

// Half a gap is added so that the border between two cells lies mid-gap. With 101 px slots the
// first gap runs from 109 to 117, and column 1 starts at 113. The clamp needs columns to be at
// least 1.
QPoint GridGeometry::slotAt(QPointF point) const
{
    const int column =
        static_cast<int>(std::floor((point.x() - padding + gap / 2) / (slotWidth() + gap)));
    const int row =
        static_cast<int>(std::floor((point.y() - padding + gap / 2) / (slotHeight + gap)));
    return {std::clamp(column, 0, columns - 1), std::max(0, row)};
}

// Two neighbouring edges can be set together, which makes a corner drag. On a tile under 40 px
// wide or high, opposite edges can both be set as well; draggedPlacement then follows left and
// top.
GridDragMode gridDragModeAt(const QRectF &itemRect, QPointF point)
{
    return {
        .left = point.x() - itemRect.left() < gridResizeEdge,
        .right = itemRect.right() - point.x() < gridResizeEdge,
        .top = point.y() - itemRect.top() < gridResizeEdge,
        .bottom = itemRect.bottom() - point.y() < gridResizeEdge,
    };
}

// Works from the placement at the start of the drag and the total travel, not from the previous
// step, so rounding does not add up. The result may lie outside the columns or over other tiles;
// fitPlacement deals with both.
GridPlacement draggedPlacement(const GridPlacement &start,
                               GridDragMode mode,
                               QPointF travel,
                               const GridGeometry &geometry)
{
    const int dx = slotsOf(travel.x(), geometry.slotWidth() + GridGeometry::gap);
    const int dy = slotsOf(travel.y(), geometry.slotHeight + GridGeometry::gap);
    GridPlacement place = start;
    if (mode.isMove()) {
        place.x += dx;
        place.y += dy;
        return place;
    }
    // A pushed edge stops one slot short of the opposite one.
    if (mode.left) {
        // The opposite edge stays put because x and width change by the same amount. With width 3
        // and dx 5, moved is 2, so x grows by 2 and width ends at 1.
        const int moved = std::min(dx, start.width - 1);
        place.x += moved;
        place.width -= moved;
    } else if (mode.right) {
        place.width = std::max(1, start.width + dx);
    }
    if (mode.top) {
        const int moved = std::min(dy, start.height - 1);
        place.y += moved;
        place.height -= moved;
    } else if (mode.bottom) {
        place.height = std::max(1, start.height + dy);
    }
    return place;
}

// The lower bounds smooth the switch at 850: 849 gives 8 columns, and 850 would give 7 by division
// but is raised to 8.
int GridEngine::calculateGridColumns(double width)
{
    if (width >= 850)
        return std::max(static_cast<int>(std::floor(width / 110)), 8);
    return std::max(static_cast<int>(std::floor(width / 100)), 6);
}

double GridEngine::calculateSlotHeight(const std::vector<TavroloWidgetSpecV2> &widgets,
                                       double width)
{
    const bool hasChart = anyView(widgets, {WidgetView::Chart, WidgetView::PerformanceManagement});
    const bool hasTall = anyView(
        widgets, {WidgetView::ClockGraph, WidgetView::SessionMap, WidgetView::ProgressCalendar});
    if (width > 500) {
        // A chart outranks the other tall views, so a mix of both gets the chart height.
        const double height = hasChart ? 110 : hasTall ? 90 : 75;
        return std::clamp(height, 60.0, 125.0);
    }
    double height = hasChart ? 220 : hasTall ? 170 : 120;
    if (widgets.size() > 4)
        height *= 0.95;
    // The clamp decides the plain case: 120 is raised to 140 with any number of widgets. Charts
    // with more than 4 widgets get 209.
    return std::clamp(height, 140.0, 300.0);
}

// The order matters: width is limited first because the range of x depends on it, and columns is
// raised to at least 1 so that neither clamp gets an inverted range.
GridPlacement GridEngine::validatePosition(GridPlacement place, int columns)
{
    columns = std::max(1, columns);
    place.width = std::clamp(place.width, 1, columns);
    place.x = std::clamp(place.x, 0, columns - place.width);
    place.y = std::max(0, place.y);
    place.height = std::max(1, place.height);
    return place;
}

int GridEngine::columnsForWidth(double width)
{
    // The stored width moves only with a recomputation, so small steps add up until they count.
    // After a computation at 985 (8 columns), 1000 keeps 8, though division gives 9, and 1006 is
    // 21 px away and switches to 9.
    if (!m_lastWidth || std::abs(width - *m_lastWidth) > columnHysteresis) {
        m_lastWidth = width;
        m_columns = calculateGridColumns(width);
    }
    return m_columns;
}

// Widget order decides who yields: each tile is checked only against those built before it, so
// earlier tiles keep their places. When nothing changed the items stay as they are, including
// places set by drop since the last build.
bool GridEngine::syncItems(const std::vector<TavroloWidgetSpecV2> &widgets, int columns)
{
    if (m_builtColumns == columns && m_builtWidgets == widgets)
        return false;
    m_items.clear();
    m_items.reserve(widgets.size());
    for (const TavroloWidgetSpecV2 &widget : widgets) {
        GridPlacement place;
        // A remembered position wins over the stored layout for as long as the widget is on the
        // dashboard.
        if (const auto remembered = m_remembered.find(widget.id());
            remembered != m_remembered.end()) {
            place = remembered->second;
        } else {
            const auto &layout = widget.layout();
            place = {layout.x,
                     layout.y,
                     std::clamp(layout.width, 1, std::max(1, columns)),
                     layout.height};
        }
        const GridPlacement valid = validatePosition(place, columns);
        // A smaller x after validation means that the tile was pushed left to fit, which changes
        // how it moves down on a collision.
        m_items.push_back({widget.id(), clearOfPlaced(valid, valid.x < place.x, m_items, columns)});
    }
    m_builtColumns = columns;
    m_builtWidgets = widgets;
    forgetAbsent(widgets);
    return true;
}

// Remembers the place in either mode, but the built items are left as they are until the next
// build. The returned widget is a copy; storing it is up to the caller.
std::optional<TavroloWidgetSpecV2>
GridEngine::positionChanged(const QString &id,
                            const GridPlacement &place,
                            const std::vector<TavroloWidgetSpecV2> &widgets,
                            bool isEditing)
{
    forgetAbsent(widgets);
    const auto widget = std::find_if(
        widgets.begin(), widgets.end(), [&](const auto &each) { return each.id() == id; });
    if (widget == widgets.end()) {
        m_remembered.erase(id);
        return std::nullopt;
    }
    m_remembered[id] = place;
    if (!isEditing)
        return std::nullopt;
    return widget->copyWithLayout([&](widget_spec::WidgetLayout &layout) {
        layout.x = place.x;
        layout.y = place.y;
        layout.width = place.width;
        layout.height = place.height;
    });
}

// The tile's own present place is ignored, so it may land partly over where it was. The top left
// corner stays at the validated target; only width and height shrink.
std::optional<GridPlacement> GridEngine::fitPlacement(const QString &id, GridPlacement target) const
{
    target = validatePosition(target, columns());
    std::vector<GridPlacement> others;
    for (const GridItem &item : m_items) {
        if (item.id != id)
            others.push_back(item.place);
    }
    const auto isFree = [&](const GridPlacement &place) {
        return std::none_of(others.begin(), others.end(), [&](const GridPlacement &other) {
            return place.overlaps(other);
        });
    };
    // The largest free rectangle that keeps the dropped corner, widest first among equals.
    std::optional<GridPlacement> best;
    // Heights run from tall to short, and a later candidate must be strictly larger to replace the
    // best. For a 3 by 2 target whose lower right slot is taken, width 2 at height 2 gives area 4,
    // and the full row of 3 does not beat it.
    for (int height = target.height; height >= 1; --height) {
        for (int width = target.width; width >= 1; --width) {
            if (best && width * height <= best->width * best->height)
                break;
            const GridPlacement candidate{target.x, target.y, width, height};
            if (isFree(candidate)) {
                best = candidate;
                break;
            }
        }
        // Lower heights can reach at most the full target width times their height, so once the
        // best covers that for this height, the search can stop.
        if (best && best->width * best->height >= target.width * height)
            break;
    }
    return best;
}

// Changes only the built item. The remembered positions are written by positionChanged, and a
// later build reads those.
std::optional<GridPlacement> GridEngine::drop(const QString &id, const GridPlacement &target)
{
    const auto item = std::find_if(
        m_items.begin(), m_items.end(), [&](const GridItem &each) { return each.id == id; });
    if (item == m_items.end())
        return std::nullopt;
    const auto fitted = fitPlacement(id, target);
    if (!fitted || *fitted == item->place)
        return std::nullopt;
    item->place = *fitted;
    return fitted;
}

std::vector<GridItem> GridEngine::itemsNear(const GridGeometry &geometry,
                                            double viewTop,
                                            double viewHeight,
                                            double margin) const
{
    const double top = viewTop - margin;
    const double bottom = viewTop + viewHeight + margin;
    std::vector<GridItem> near;
    for (const GridItem &item : m_items) {
        const QRectF rect = geometry.rectOf(item.place);
        // Tiles that just touch the widened band are included. The result holds copies in build
        // order.
        if (rect.bottom() >= top && rect.top() <= bottom)
            near.push_back(item);
    }
    return near;
}

// Resetting the built columns forces the next syncItems to build, even for an empty widget list.
// The last width and its column count are kept.
void GridEngine::clear()
{
    m_items.clear();
    m_builtColumns.reset();
    m_builtWidgets.clear();
    m_remembered.clear();
}

// Keeps the map from growing with removed widgets; one that comes back later starts again from its
// stored layout.
void GridEngine::forgetAbsent(const std::vector<TavroloWidgetSpecV2> &widgets)
{
    std::erase_if(m_remembered, [&](const auto &entry) { return !contains(widgets, entry.first); });
}

} // namespace tavrolo::home
