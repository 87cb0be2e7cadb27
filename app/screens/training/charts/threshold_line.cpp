/*
 * Converts the user's threshold lines into the forms used elsewhere: display names, a JSON object
 * and chart lines. buildThresholdHorizontalLines does the work for drawing and gets each line's
 * dashes from thresholdDashPattern.
 */
#include "screens/training/charts/threshold_line.h"

namespace tavrolo::training_charts {

QString lineStyleLabel(LineStyle style)
{
    switch (style) {
    case LineStyle::Solid:
        return QStringLiteral("Solid");
    case LineStyle::Dashed:
        return QStringLiteral("Dashed");
    case LineStyle::Dotted:
        return QStringLiteral("Dotted");
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return {};
}

QString toString(ChartDisplayMode /*mode*/)
{
    return QStringLiteral("ChartDisplayMode.singleSession");
}

nlohmann::ordered_json ThresholdLine::toMap() const
{
    // The list of pairs that start with a string becomes a JSON object, and ordered_json keeps the
    // keys in this order. The style is written by position (Solid 0, Dashed 1, Dotted 2), so
    // reordering the enumerators would change the meaning of maps already written.
    return {
        {"id", id.toStdString()},
        {"label", label.toStdString()},
        {"value", value},
        {"color", color.argb},
        {"variable", variable.toStdString()},
        {"isAlertEnabled", isAlertEnabled},
        {"lineStyle", static_cast<int>(lineStyle)},
    };
}

std::vector<double> thresholdDashPattern(LineStyle style)
{
    switch (style) {
    case LineStyle::Solid:
        return {};
    case LineStyle::Dashed:
        return {5, 5};
    case LineStyle::Dotted:
        return {2, 2};
    }
    return {};
}

std::vector<chart_core::ChartHorizontalLine>
buildThresholdHorizontalLines(std::span<const ThresholdLine> lines)
{
    std::vector<chart_core::ChartHorizontalLine> result;
    result.reserve(lines.size());
    // Neither the variable nor the alert flag is looked at here, so every line passed in is drawn;
    // the caller has to pass only those that belong on the chart.
    for (const ThresholdLine &line : lines) {
        chart_core::ChartHorizontalLine chartLine{.y = line.value,
                                                  .color = line.color,
                                                  .width = 2.0,
                                                  .dashPattern =
                                                      thresholdDashPattern(line.lineStyle),
                                                  .flatCap = true};
        // An empty text leaves the label unset, so the line is drawn without one.
        if (!line.label.isEmpty()) {
            chartLine.label = chart_core::ChartLineLabel{.text = line.label,
                                                         .color = line.color,
                                                         .fontSize = 10,
                                                         .fontWeight = 500,
                                                         .monospace = true,
                                                         .padding = QMarginsF(0, 0, 4, 2)};
        }
        result.push_back(std::move(chartLine));
    }
    return result;
}

} // namespace tavrolo::training_charts
