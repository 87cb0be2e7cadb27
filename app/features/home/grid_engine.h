#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::home {

/// A tile's place on a grid dashboard, in slots.
struct GridPlacement
{
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;

    [[nodiscard]] bool overlaps(const GridPlacement &other) const;

    bool operator==(const GridPlacement &) const = default;
};

struct GridItem
{
    QString id;
    GridPlacement place;

    bool operator==(const GridItem &) const = default;
};

/// Pixels of the grid at one width: slots, 8 px gaps and padding, the bottom inset.
struct GridGeometry
{
    static constexpr double gap = 8.0;
    static constexpr double padding = 8.0;

    double width = 0;
    int columns = 1;
    double slotHeight = 75;
    double bottomInset = 0;

    [[nodiscard]] double slotWidth() const;
    [[nodiscard]] QRectF rectOf(const GridPlacement &place) const;
    /// The height of the content holding every item, padding included.
    [[nodiscard]] double contentHeight(const std::vector<GridItem> &items) const;
    /// The slot whose cell (with its share of the gaps) holds the point, kept inside the
    /// columns and at row 0 or below.
    [[nodiscard]] QPoint slotAt(QPointF point) const;
};

/// What a drag that starts at a point of an item does: move it, or resize it from the edges
/// within 20 px of the point.
struct GridDragMode
{
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;

    [[nodiscard]] bool isMove() const { return !left && !right && !top && !bottom; }

    bool operator==(const GridDragMode &) const = default;
};

inline constexpr double gridResizeEdge = 20.0;

[[nodiscard]] GridDragMode gridDragModeAt(const QRectF &itemRect, QPointF point);

/// The placement a drag asks for: start moved, or its dragged edges pushed, by the pointer's
/// travel rounded to whole slots; at least 1 × 1.
[[nodiscard]] GridPlacement draggedPlacement(const GridPlacement &start,
                                             GridDragMode mode,
                                             QPointF travel,
                                             const GridGeometry &geometry);

/// The layout rules of a grid dashboard: columns by width with a 20 px hysteresis, slot
/// height by the widgets' views, the items built from the widgets' layouts and the positions
/// the grid reported, drops that shrink to fit and never move the other items.
class GridEngine
{
public:
    /// At least 850 px: floor(width / 110), at least 8; below: floor(width / 100), at least 6.
    [[nodiscard]] static int calculateGridColumns(double width);
    /// 110, 90 or 75 px by the tallest view kind; at 500 px or less 220, 170 or 120, × 0.95
    /// beyond 4 widgets, kept within 140..300.
    [[nodiscard]] static double
    calculateSlotHeight(const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets, double width);
    /// Width within 1..columns, x within 0..columns − width, y and height at least 0 and 1.
    [[nodiscard]] static GridPlacement validatePosition(GridPlacement place, int columns);

    /// The columns for the width: recomputed on the first call and whenever the width moved
    /// more than 20 px from the width of the last computation.
    int columnsForWidth(double width);

    [[nodiscard]] std::optional<double> lastWidth() const { return m_lastWidth; }

    /// Builds the items again unless columns and widgets equal those of the last build;
    /// true when it built. A tile that would share a cell with one built before it goes to the
    /// free place of its own row nearest its own column, else straight down (its right edge
    /// under that of the neighbour it was pushed onto when it was pushed left to fit the columns).
    bool syncItems(const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets, int columns);

    [[nodiscard]] const std::vector<GridItem> &items() const { return m_items; }

    [[nodiscard]] int columns() const { return m_builtColumns.value_or(1); }

    /// A position the grid reports for an item: remembered; in edit mode also the widget to
    /// write back (the widget with that layout), none otherwise or when it left the dashboard.
    std::optional<widget_spec::TavroloWidgetSpecV2>
    positionChanged(const QString &id,
                    const GridPlacement &place,
                    const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets,
                    bool isEditing);

    /// Where the item lands when dropped at target: inside the columns, shrunk until it
    /// overlaps no other item; none when not even one slot is free there.
    [[nodiscard]] std::optional<GridPlacement> fitPlacement(const QString &id,
                                                            GridPlacement target) const;

    /// Applies a drop: the item takes its fitted place and it is reported as a position
    /// change. None when the drop does not fit or changes nothing.
    std::optional<GridPlacement> drop(const QString &id, const GridPlacement &target);

    /// The items whose rectangles come within margin of the visible band.
    [[nodiscard]] std::vector<GridItem> itemsNear(const GridGeometry &geometry,
                                                  double viewTop,
                                                  double viewHeight,
                                                  double margin = 500) const;

    [[nodiscard]] const std::map<QString, GridPlacement> &rememberedPositions() const
    {
        return m_remembered;
    }

    /// Drops the items and the remembered positions.
    void clear();

private:
    void forgetAbsent(const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets);

    std::optional<double> m_lastWidth;
    int m_columns = 1;
    std::vector<GridItem> m_items;
    std::optional<int> m_builtColumns;
    std::vector<widget_spec::TavroloWidgetSpecV2> m_builtWidgets;
    std::map<QString, GridPlacement> m_remembered;
};

} // namespace tavrolo::home
