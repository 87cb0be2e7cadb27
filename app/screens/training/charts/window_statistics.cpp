/*
 * Turns a window of chart rows into labelled, formatted statistics. Each selected variable is
 * reduced to one summary, and a constant table then decides which measures of it are shown, with
 * what text format and unit. Adding a statistic for a known variable therefore takes a table line,
 * as long as its measure and text kind exist. The duration is not computed from the rows but
 * formatted from the caller's value.
 */
#include "screens/training/charts/window_statistics.h"

#include "screens/training/charts/session_chart_texts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavrolo::training_charts {

namespace {

// Holds the figures of one variable over the window. First and last follow row order, so they
// depend on the rows being sorted by time.
struct SampleSummary
{
    double mean = 0.0;
    double min = 0.0;
    double max = 0.0;
    double first = 0.0;
    double last = 0.0;
};

// Span is last minus first, not max minus min, which suits a running total such as distance.
enum class Measure { Mean, Min, Max, Span };
enum class TextKind { Rounded, OneDecimal, Pace, Kilometres };

// Links a variable to one displayed figure. The position in the table is the display order, and
// the strings must stay Latin-1 because they are converted with fromLatin1.
struct StatisticRow
{
    ChartVariable variable;
    const char *label;
    Measure measure;
    TextKind text;
    const char *unit;
};

// In display order per variable.
constexpr StatisticRow statisticRows[] = {
    {ChartVariable::Hr, "Avg HR", Measure::Mean, TextKind::Rounded, "bpm"},
    {ChartVariable::Hr, "Max HR", Measure::Max, TextKind::Rounded, "bpm"},
    {ChartVariable::Hr, "Min HR", Measure::Min, TextKind::Rounded, "bpm"},
    {ChartVariable::Speed, "Avg Speed", Measure::Mean, TextKind::OneDecimal, "km/h"},
    {ChartVariable::Speed, "Max Speed", Measure::Max, TextKind::OneDecimal, "km/h"},
    {ChartVariable::Pace, "Avg Pace", Measure::Mean, TextKind::Pace, "min/km"},
    {ChartVariable::Pace, "Best Pace", Measure::Min, TextKind::Pace, "min/km"},
    {ChartVariable::Power, "Avg Power", Measure::Mean, TextKind::Rounded, "W"},
    {ChartVariable::Power, "Max Power", Measure::Max, TextKind::Rounded, "W"},
    {ChartVariable::Cadence, "Avg Cadence", Measure::Mean, TextKind::Rounded, "rpm"},
    {ChartVariable::Cadence, "Max Cadence", Measure::Max, TextKind::Rounded, "rpm"},
    {ChartVariable::Distance, "Distance", Measure::Span, TextKind::Kilometres, "km"},
    {ChartVariable::Altitude, "Avg Altitude", Measure::Mean, TextKind::Rounded, "m"},
    {ChartVariable::Altitude, "Max Altitude", Measure::Max, TextKind::Rounded, "m"},
    {ChartVariable::Altitude, "Min Altitude", Measure::Min, TextKind::Rounded, "m"},
};

// Gathers the finite values first and then derives the figures from them, so a gap affects neither
// the sum nor the divisor. The mean weighs samples equally, whatever the time between them: 100,
// 110 and 150 give 120. Returns nothing when no usable value exists.
std::optional<SampleSummary> summarize(std::span<const ChartRow> rows, ChartVariable variable)
{
    std::vector<double> values;
    values.reserve(rows.size());
    for (const ChartRow &row : rows) {
        const auto &value = row.value(variable);
        if (value && std::isfinite(*value)) {
            values.push_back(*value);
        }
    }
    // This check has to come before the summary: an empty vector would mean dividing by zero,
    // dereferencing end iterators and reading front and back of nothing.
    if (values.empty()) {
        return std::nullopt;
    }
    const auto [min, max] = std::ranges::minmax_element(values);
    return SampleSummary{std::accumulate(values.begin(), values.end(), 0.0)
                             / static_cast<double>(values.size()),
                         *min,
                         *max,
                         values.front(),
                         values.back()};
}

double measured(const SampleSummary &summary, Measure measure)
{
    switch (measure) {
    case Measure::Mean:
        return summary.mean;
    case Measure::Min:
        return summary.min;
    case Measure::Max:
        return summary.max;
    case Measure::Span:
        return summary.last - summary.first;
    }
    return 0.0;
}

QString valueText(double value, TextKind kind)
{
    switch (kind) {
    case TextKind::Rounded:
        return roundedInteger(value);
    case TextKind::OneDecimal:
        return fixedDecimals(value, 1);
    case TextKind::Pace:
        return formatPace(value);
    case TextKind::Kilometres:
        // Distance arrives in metres, so a span of 5000 is formatted as 5 km with two decimals.
        return fixedDecimals(value / 1000, 2);
    }
    return {};
}

} // namespace

std::vector<WindowStatistic> windowStatistics(std::span<const ChartRow> rows,
                                              const QStringList &selectedVariables,
                                              double durationMs)
{
    std::vector<WindowStatistic> result;
    if (rows.empty()) {
        return result;
    }
    // Entries follow the order of the selected keys, then the table order within a variable. A key
    // that names no known variable, or one without usable values, adds nothing and does not stop
    // the others.
    for (const QString &key : selectedVariables) {
        const auto variable = chartVariableFromKey(key);
        if (!variable) {
            continue;
        }
        const auto summary = summarize(rows, *variable);
        if (!summary) {
            continue;
        }
        for (const StatisticRow &row : statisticRows) {
            if (row.variable == *variable) {
                result.push_back({QString::fromLatin1(row.label),
                                  valueText(measured(*summary, row.measure), row.text),
                                  QString::fromLatin1(row.unit)});
            }
        }
    }
    result.push_back({QStringLiteral("Duration"), formatWindowDuration(durationMs), QString()});
    return result;
}

} // namespace tavrolo::training_charts
