#pragma once

#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"

#include <optional>
#include <vector>

namespace tavrolo::graph {

/// The rules of the narrow window's series row and its edit-metric sheet, without widgets.

/// The row's text: "Stacked bar (3 child metrics)" for a composite parent with children, else
/// the name, else the metric in words.
[[nodiscard]] QString mobileRowTitle(const TavroloVariable &series, bool isSubRangeVariable);

/// The calculations the sheet offers: the row's types that are the current one or that the
/// metric's rollups allow; all of the row's types without rollups or when none is allowed.
[[nodiscard]] std::vector<CalculationType>
sheetCalculationOptions(const std::vector<CalculationType> &rowTypes,
                        const std::optional<TavroloQuerableMetric> &entry,
                        CalculationType current);

/// How "Calculate" shows the options: segments with an optional "Running total" box, or a
/// dropdown over all of them.
struct CalculateField
{
    bool segmented = false;
    std::vector<CalculationType> choices{}; ///< the segments, or the dropdown's items
    CalculationType shown = CalculationType::Average;
    bool runningTotal = false;
    bool runningTotalTicked = false;

    bool operator==(const CalculateField &) const = default;
};

[[nodiscard]] CalculateField calculateField(const std::vector<CalculationType> &options,
                                            CalculationType current);

/// "Avg", "Min", "Max", "Sum", "Cumulative" (Finnish when active).
[[nodiscard]] QString sheetCalculationLabel(CalculationType type);

/// The metric tile's title: "Choose a metric" without a metric, a custom metric's variable, a
/// short catalogue description, else the readable last part of the variable.
[[nodiscard]] QString sheetMetricName(const std::optional<TavroloQuerableMetric> &entry,
                                      const QString &metric);
/// "Training · km"; none without a catalogue entry, for a custom metric or a one-part metric.
[[nodiscard]] std::optional<QString>
sheetMetricSubtitle(const std::optional<TavroloQuerableMetric> &entry, const QString &metric);

/// Same red, green and blue; alpha is ignored.
[[nodiscard]] bool sameColor(ArgbColor a, ArgbColor b);
/// Red, orange, yellow, green, blue and violet.
[[nodiscard]] const std::vector<ArgbColor> &sheetPalette();
/// The colour swatches: the palette, after the current colour when the palette lacks it.
[[nodiscard]] std::vector<ArgbColor> swatchColors(ArgbColor current);

/// Which parts of the sheet a series shows.
struct SheetFields
{
    bool metricTile = false;
    bool displayName = false;
    bool calculate = false;
    bool style = false;
    bool axis = false;
    bool color = false;
    bool xAxisSide = false;
    bool showValues = false;
    bool trends = false;
    bool extraVisualizations = false;
    bool metricSpecific = false;

    [[nodiscard]] bool appearance() const { return calculate || style || axis || color; }

    [[nodiscard]] bool advanced() const { return xAxisSide || showValues; }

    bool operator==(const SheetFields &) const = default;
};

[[nodiscard]] SheetFields
sheetFields(const TavroloVariable &series, widget_spec::CoordinatesType coordinates, bool isChild);

/// "Style" is the Line / Bar / Dots segments for those types until more styles are asked for.
[[nodiscard]] bool styleIsSegmented(GraphType type, bool moreStylesShown);

/// The sheet's texts that have a Finnish form, as the active language picks them.
namespace sheet_texts {
[[nodiscard]] QString title();
[[nodiscard]] QString done();
[[nodiscard]] QString removeMetric();
[[nodiscard]] QString chooseMetric();
[[nodiscard]] QString displayName();
[[nodiscard]] QString customNamePlaceholder();
[[nodiscard]] QString appearance();
[[nodiscard]] QString calculate();
[[nodiscard]] QString runningTotal();
[[nodiscard]] QString style();
[[nodiscard]] QString moreStyles();
[[nodiscard]] QString axis();
[[nodiscard]] QString color();
[[nodiscard]] QString moreColors();
[[nodiscard]] QString cancel();
[[nodiscard]] QString save();
[[nodiscard]] QString advanced();
[[nodiscard]] QString xAxisSide();
[[nodiscard]] QString styleSegment(GraphType type);
[[nodiscard]] QString yAxisSide(widget_spec::YAxisSide side);
[[nodiscard]] QString xAxisSideValue(widget_spec::XAxisSide side);
} // namespace sheet_texts

} // namespace tavrolo::graph
