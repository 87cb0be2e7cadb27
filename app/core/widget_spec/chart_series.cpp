/*
 * Reads, writes and hashes chart series and their child series. Children go through their table
 * alone, while a series takes two steps on reading: the table fills the independent fields, then
 * fromMap() resolves the two keys whose meaning depends on others. Both steps share one reader,
 * which gathers failures until the end. Writing needs no second step, as the table covers those
 * two keys too.
 */
#include "core/widget_spec/chart_series.h"

#include "core/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using internal::field;
using internal::FieldUse;

// Shared by reading, writing and hashing of children, so a member missing here would still be
// compared by operator== but be lost on a round trip.
constexpr std::tuple childFields{
    field("key", &ChartSeriesChild::key),
    field("color", &ChartSeriesChild::color),
    field("position", &ChartSeriesChild::position),
    field("overrideThemeColor", &ChartSeriesChild::overrideThemeColor),
};

// "valueLabelMode" and "children" depend on other keys and are read by ChartSeries::fromMap.
constexpr std::tuple seriesFields{
    field("key", &ChartSeries::key),
    field("graphType", &ChartSeries::graphType),
    field("color", &ChartSeries::color),
    field("yAxisSide", &ChartSeries::yAxisSide),
    field("xAxisSide", &ChartSeries::xAxisSide),
    field("position", &ChartSeries::position),
    field("showAverage", &ChartSeries::showAverage),
    field("showLinearTrend", &ChartSeries::showLinearTrend),
    field("showMovingAverage", &ChartSeries::showMovingAverage),
    field("showLabel", &ChartSeries::showLabel),
    field("showMin", &ChartSeries::showMin),
    field("showMax", &ChartSeries::showMax),
    field("valueLabelMode", &ChartSeries::valueLabelMode, FieldUse::WriteOnly),
    field("overrideThemeColor", &ChartSeries::overrideThemeColor),
    field("limits", &ChartSeries::limits),
    field("children", &ChartSeries::children, FieldUse::WriteOnly),
};

} // namespace

ReadResult<ChartSeriesChild> ChartSeriesChild::fromMap(const Json &map)
{
    return internal::readModel<ChartSeriesChild>(map, childFields);
}

Json ChartSeriesChild::toMap() const
{
    Json map = Json::object();
    internal::writeFields(childFields, *this, map);
    return map;
}

std::size_t qHash(const ChartSeriesChild &child, std::size_t seed)
{
    return internal::hashFields(childFields, child, seed);
}

ReadResult<ChartSeries> ChartSeries::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader reader(map);
    ChartSeries series;
    // This must run before the label default is worked out, because showLabel is filled here. The
    // WriteOnly entries are left for the code below.
    internal::readFields(reader, seriesFields, series);
    const GraphValueLabelMode labelDefault =
        series.showLabel ? GraphValueLabelMode::All : GraphValueLabelMode::Off;
    const Json *labelMode = reader.find("valueLabelMode");
    // A missing mode and an unreadable one both fall back to the showLabel default: showLabel true
    // without a mode gives All, showLabel false gives Off, and "extremes" gives Extremes in either
    // case. Passing the fallback is what lets the result be dereferenced.
    series.valueLabelMode = labelMode == nullptr
                                ? labelDefault
                                : *attemptToParseEnum(*labelMode, std::optional(labelDefault));
    // "children" wins when both keys are found, and "rangeMetrics" is then not looked at. toMap()
    // writes "children" only, so an older document changes to the newer key once it is saved.
    const std::string_view childrenKey =
        reader.find("children") != nullptr ? "children" : "rangeMetrics";
    series.children = reader.mapList<ChartSeriesChild>(childrenKey, ChartSeriesChild::fromMap);
    // One check covers the table fields and the children; on failure the partly filled series is
    // dropped.
    if (reader.failure())
        return common::Failure{*reader.failure()};
    return series;
}

Json ChartSeries::toMap() const
{
    Json map = Json::object();
    internal::writeFields(seriesFields, *this, map);
    return map;
}

std::size_t qHash(const ChartSeries &series, std::size_t seed)
{
    return internal::hashFields(seriesFields, series, seed);
}

} // namespace tavrolo::widget_spec
