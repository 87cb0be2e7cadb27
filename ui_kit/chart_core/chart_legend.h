#pragma once

#include "core/widget_spec/graph_enums.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"
#include "ui_kit/kit_core/format_utils.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::chart_core {

/// The shared sizes of chart labels: the value pills and the rich legend's statistics, and the
/// axis labels.
struct GraphLabelTheme
{
    static constexpr double pillFontSize = 13.0;
    static constexpr double axisLabelFontSize = 11.0;
};

/// The small symbol that stands for a series in a legend.
enum class LegendGlyph { Line, SmoothLine, Bar, Area, Point, Range };

/// "LegendGlyph.line", "LegendGlyph.smoothLine", …
[[nodiscard]] QString legendGlyphName(LegendGlyph glyph);

/// Stacked bars draw the bar glyph, stacked areas the area glyph.
[[nodiscard]] LegendGlyph legendGlyphFor(widget_spec::GraphType type);

/// The number with 0 decimals from a magnitude of 100, 1 from 10, else 2, grouped by the
/// locale: 1234.5 reads "1,235" and 5 reads "5.00" in English.
[[nodiscard]] QString formatLegendNumber(double value, const QLocale &locale = QLocale());

/// One legend entry per series, a composite series with children standing as one entry per
/// child (with the parent's rows and the child's statistics from the parent).
[[nodiscard]] std::vector<chart_core::TavroloVariableWithData>
flattenLegendSeries(std::span<const chart_core::TavroloVariableWithData> series);

/// The number of entries flattenLegendSeries gives, without building them.
[[nodiscard]] int legendRowCount(std::span<const chart_core::TavroloVariableWithData> series);

/// The series' name, or its metric in words when the name is empty ("wellness.readiness_tsb" →
/// "Readiness TSB"): legends and tooltips never show the catalogue key.
[[nodiscard]] QString legendDisplayName(const widget_spec::TavroloVariable &variable);

/// The statistic columns of the rich legend.
enum class LegendStatistic { Min, Avg, Max };

/// "min", "avg" or "max": the column title and the end of its texts' keys.
[[nodiscard]] QString legendStatisticTitle(LegendStatistic statistic);

/// An entry's statistic: its statistics when it has them, else computed over its processed
/// rows (0 without any number there). Integers in the rows stay integers.
[[nodiscard]] kit_core::VariableValue
legendStatisticValue(const chart_core::TavroloVariableWithData &entry, LegendStatistic statistic);

/// A legend value as the metric's formatter writes it, with plain two-decimal reals rewritten by
/// formatLegendNumber; no value reads "N/A".
[[nodiscard]] QString legendValueText(const QString &metric,
                                      const kit_core::VariableValue &value,
                                      const QLocale &locale = QLocale());

/// The entry's average as a legend value.
[[nodiscard]] QString legendAverageText(const chart_core::TavroloVariableWithData &entry,
                                        const QLocale &locale = QLocale());

/// Heights and widths of the rich legend's rows and columns.
struct RichLegendMetrics
{
    static constexpr double topPadding = 4.0;
    static constexpr double bottomPadding = 8.0;
    static constexpr double headerHeight = 18.0;
    static constexpr double rowHeight = 24.0;
    static constexpr double glyphWidth = 16.0;
    static constexpr double glyphHeight = 12.0;
    static constexpr double glyphGap = 6.0;
    static constexpr double moreIndent = 22.0;
    static constexpr double maxColumnWidth = 68.0;
    /// Below this width only the average is shown.
    static constexpr double allColumnsWidth = 300.0;
    static constexpr double nameReserve = 86.0;
    static constexpr double statisticFontSize = GraphLabelTheme::pillFontSize;
};

/// What the rich legend shows at an available width (none: unbounded).
struct RichLegendLayout
{
    std::vector<LegendStatistic> columns{};
    double columnWidth = 0.0;
    /// Series rows shown from the top.
    int shownRows = 0;
    /// Entries left out, counted by the "more" row (none when 0).
    int hiddenRows = 0;

    /// Paddings, header, series rows and the "more" row.
    [[nodiscard]] double height() const;
};

[[nodiscard]] RichLegendLayout
layoutRichLegend(int entryCount, std::optional<double> availableWidth, std::optional<int> maxRows);

/// The widths of the inline legend's parts.
struct InlineLegendMetrics
{
    static constexpr double height = 20.0;
    static constexpr double glyphWidth = 14.0;
    static constexpr double glyphHeight = 10.0;
    static constexpr double glyphGap = 4.0;
    static constexpr double itemGap = 10.0;
    static constexpr double nameGap = 6.0;
};

/// How many items of several fit one line: each takes its name width + 18, later ones 10 more,
/// and "+k" for the k entries left after an item takes its width + 10. Taken in order while
/// they and the indicator fit; none when not even the first does. No width fits all.
[[nodiscard]] int fitInlineLegendItems(std::span<const double> nameWidths,
                                       const std::function<double(int hidden)> &indicatorWidth,
                                       std::optional<double> availableWidth);

} // namespace tavrolo::chart_core
