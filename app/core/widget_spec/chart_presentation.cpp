/*
 * Converts a chart presentation to and from its JSON map and hashes it, with one field table that
 * pairs each key with a member and, where needed, with a use or a count limit.
 */
#include "core/widget_spec/chart_presentation.h"

#include "core/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using internal::field;
using internal::FieldUse;

// baseGraphType is ReadOnly, so an old document's value is taken in but not written back: a chart
// read with "stackedBar" and sent through toMap() and fromMap() again returns as Basic and no
// longer equals the first.
constexpr std::tuple chartFields{
    field("baseGraphType", &ChartPresentation::baseGraphType, FieldUse::ReadOnly),
    field("coordinatesType", &ChartPresentation::coordinatesType),
    field("xAxisType", &ChartPresentation::xAxisType),
    field("xAxis", &ChartPresentation::xAxis),
    field("stackedColumn", &ChartPresentation::stackedColumn),
    field("startYAxisFromZero", &ChartPresentation::startYAxisFromZero),
    field("showLegend", &ChartPresentation::showLegend),
    field("legendStyle", &ChartPresentation::legendStyle),
    field("showYLabels", &ChartPresentation::showYLabels),
    field("showXLabels", &ChartPresentation::showXLabels),
    field("periodOverPeriodComparison", &ChartPresentation::periodOverPeriodComparison),
    field("fillBetweenPeriodOverPeriod", &ChartPresentation::fillBetweenPeriodOverPeriod),
    field("differenceSeriesKeys", &ChartPresentation::differenceSeriesKeys),
    field("showCorrelations", &ChartPresentation::showCorrelations),
    field("correlationMode", &ChartPresentation::correlationMode),
    field("selectedCorrelationMetrics", &ChartPresentation::selectedCorrelationMetrics),
    field("showTags", &ChartPresentation::showTags),
    field("showMissingPoints", &ChartPresentation::showMissingPoints),
    field("series",
          &ChartPresentation::series,
          FieldUse::ReadWrite,
          ChartPresentation::maxSeriesCount),
};

} // namespace

ReadResult<ChartPresentation> ChartPresentation::fromMap(const Json &map)
{
    // The limit in the "series" entry takes effect here: 64 series are accepted, while 65 fail the
    // whole read instead of being cut to 64.
    return internal::readModel<ChartPresentation>(map, chartFields);
}

Json ChartPresentation::toMap() const
{
    return internal::presentationMap(enumName(view), chartFields, *this);
}

std::size_t qHash(const ChartPresentation &presentation, std::size_t seed)
{
    // Hashing must depend on nothing that operator== ignores, or equal charts could hash
    // differently; the table names compared members only.
    return internal::hashFields(chartFields, presentation, seed);
}

} // namespace tavrolo::widget_spec
