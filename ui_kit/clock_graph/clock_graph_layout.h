#pragma once

#include "ui_kit/clock_graph/clock_graph_configuration.h"
#include "ui_kit/clock_graph/clock_graph_data.h"
#include "ui_kit/clock_graph/clock_graph_legend_item.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace tavrolo::clock_graph {

/// The clock beside its legend when the space is at least 1.1 times as wide as high.
[[nodiscard]] bool isRowLayout(double width, double height);

/// The clock's height in a column of unbounded height: min(width, 320), 280 without a usable
/// width.
[[nodiscard]] double unboundedClockHeight(double width);

/// The side of the clock's square; unusable sizes count as 300.
[[nodiscard]] double clockSide(double width, double height);

/// The circular pill: "12:05" on the 12-hour dial, "00:05" on the 24-hour one.
[[nodiscard]] QString formatHoverTime(const common::DateTime &time, ClockFormat format);

/// The strip's pill: always "HH:MM".
[[nodiscard]] QString formatStripHoverTime(const common::DateTime &time);

/// The pill's top-left corner: 40 left of and 35 above the pointer.
[[nodiscard]] QPointF pillTopLeft(QPointF pointer);

/// The items followed, when asked, by their average markers.
[[nodiscard]] std::vector<ClockGraphItem> withAverages(const std::vector<ClockGraphItem> &items,
                                                       bool showAverages);

/// The first average marker whose variable or label is the name.
[[nodiscard]] std::optional<ClockGraphAverageIndicator>
averageIndicatorFor(const std::vector<ClockGraphItem> &items, const QString &name);

/// The series emphasised from the legend: previewed under the pointer, or pinned by a tap.
struct LegendEmphasis
{
    std::optional<QString> label{};
    std::optional<widget_spec::ArgbColor> color{};
    std::optional<double> angle{};
    std::optional<common::DateTime> time{};
    bool pinned = false;

    bool operator==(const LegendEmphasis &) const = default;
};

/// Emphasises an entry, pinned or previewed; the average marker (if any) gives the mark.
[[nodiscard]] LegendEmphasis emphasise(const ClockGraphLegendItem &item,
                                       const std::optional<ClockGraphAverageIndicator> &average,
                                       ClockFormat format,
                                       bool pinned);

/// A tap: clears the emphasis of the pinned entry, else pins the entry.
[[nodiscard]] LegendEmphasis
toggleEmphasis(const LegendEmphasis &current,
               const ClockGraphLegendItem &item,
               const std::optional<ClockGraphAverageIndicator> &average,
               ClockFormat format);

/// Ends a preview; a pinned emphasis stays.
[[nodiscard]] LegendEmphasis clearUnpinned(const LegendEmphasis &current);

/// Where the clock and its legend go in the widget.
struct ClockGraphFrame
{
    bool row = false;
    QRectF clock{};
    /// Empty without legend entries.
    QRectF legend{};
    /// The drawing: the clock's centred square less 8 on every side.
    QRectF drawing{};
};

/// Lays the clock and a legend of entries of the given sizes out in the space: a row when it is
/// wide enough (the legend at most 280 and 0.55 of the width, 12 right of the clock, centred
/// vertically), else a column (the legend left-aligned 8 below the clock).
[[nodiscard]] ClockGraphFrame clockGraphFrame(QSizeF space,
                                              const std::vector<QSizeF> &legendEntries);

} // namespace tavrolo::clock_graph
