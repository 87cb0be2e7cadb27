#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::query_widgets {

/// One labelled bar of a TavroloBarRowList.
struct TavroloBarRow
{
    QString label{};
    QString value{};
    /// Shown after the value, muted.
    std::optional<QString> valueSuffix{};
    /// Bar fill, expected 0 .. 1 (clamped when drawn).
    double fraction = 0.0;
    QColor color{};
    QString hoverTitle{};
    std::optional<QString> hoverDetail{};
    /// Bold texts and a fully opaque bar.
    bool highlight = false;

    bool operator==(const TavroloBarRow &) const = default;
};

/// The vertical measures of one row.
struct BarRowMetrics
{
    double rowHeight = 0.0;
    double verticalPadding = 0.0;
    double barThickness = 0.0;
};

/// Row height = height / n; padding 18 % of it within 3 .. 9; bar = the rest within 6 .. 18.
[[nodiscard]] BarRowMetrics barRowMetrics(double height, int rowCount);

struct BarColumnWidths
{
    double label = 0.0;
    double value = 0.0;
};

/// 20 % of the width each: the label within 56 .. 116, the value within 64 .. 120.
[[nodiscard]] BarColumnWidths barColumnWidths(double width);

/// Where the parts of one row stand, in the list's coordinates.
struct BarRowGeometry
{
    QRectF row;
    QRectF label;
    QRectF track;
    QRectF fill;
    QRectF value;
};

inline constexpr double barRowHorizontalPadding = 4.0;
inline constexpr double barRowGap = 10.0;

/// Row `index` (in display order) of `rowCount` in a list of the size; the fill covers the
/// clamped fraction of the track.
[[nodiscard]] BarRowGeometry
barRowGeometry(double width, double height, int rowCount, int index, double fraction);

/// The display position under a y, or none outside the rows.
[[nodiscard]] std::optional<int> barRowAt(double y, double height, int rowCount);

/// The rows in display order: as given, or last first.
[[nodiscard]] std::vector<TavroloBarRow> barRowsInDisplayOrder(std::vector<TavroloBarRow> rows,
                                                               bool reverse);

/// A tap toggles the pill: tapping the hovered row hides it, another row moves it there.
[[nodiscard]] std::optional<int> hoveredAfterTap(std::optional<int> hovered, int tapped);

} // namespace tavrolo::query_widgets
