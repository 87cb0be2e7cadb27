/*
 * Maps a chart's settings to and from JSON and hashes them, with one table of keys and member
 * pointers behind fromMap, toMap and qHash, so that a new setting needs a single new entry here.
 */
#include "tavrolo_ui_library/widget_spec/chart_presentation.h"

#include "tavrolo_ui_library/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using P = ChartPresentation;
using internal::field;
using internal::FieldUse;

// baseGraphType is marked ReadOnly: old documents may still hold it, while stacking is now chosen
// per series. The series entry names ReadWrite because P::maxSeriesCount, its limit, comes after
// that argument.
constexpr std::tuple fields{
    field("baseGraphType", &P::baseGraphType, FieldUse::ReadOnly),
    field("coordinatesType", &P::coordinatesType),
    field("xAxisType", &P::xAxisType),
    field("xAxis", &P::xAxis),
    field("stackedColumn", &P::stackedColumn),
    field("startYAxisFromZero", &P::startYAxisFromZero),
    field("showLegend", &P::showLegend),
    field("legendStyle", &P::legendStyle),
    field("showYLabels", &P::showYLabels),
    field("showXLabels", &P::showXLabels),
    field("periodOverPeriodComparison", &P::periodOverPeriodComparison),
    field("fillBetweenPeriodOverPeriod", &P::fillBetweenPeriodOverPeriod),
    field("differenceSeriesKeys", &P::differenceSeriesKeys),
    field("showCorrelations", &P::showCorrelations),
    field("correlationMode", &P::correlationMode),
    field("selectedCorrelationMetrics", &P::selectedCorrelationMetrics),
    field("showTags", &P::showTags),
    field("showMissingPoints", &P::showMissingPoints),
    field("series", &P::series, FieldUse::ReadWrite, P::maxSeriesCount),
};

} // namespace

ReadResult<P> P::fromMap(const Json &map)
{
    return internal::readModel<P>(map, fields);
}

Json P::toMap() const
{
    return internal::presentationMap(enumName(view), fields, *this);
}

// Stands in the namespace of the type, where Qt's hash containers find it by argument-dependent
// lookup.
std::size_t qHash(const P &presentation, std::size_t seed)
{
    return internal::hashFields(fields, presentation, seed);
}

} // namespace tavrolo::widget_spec
