/*
 * Converts a chart configuration to and from its map form, makes changed copies of it and hashes
 * it. Reading goes through one field reader that gathers failures until the end, and writing uses
 * the current key names only. Equality is defaulted in the struct, so a new field is compared at
 * once, but it has to be added by hand to the reading, writing, copying and hashing code here.
 */
#include "ui_kit/chart_core/graph_configuration.h"

#include "core/widget_spec/json_lists.h"
#include "ui_kit/chart_core/internal/map_field_reader.h"

namespace tavrolo::chart_core {

using widget_spec::Json;

namespace {

// Enums are stored by name, so renumbering their values leaves written maps readable, while
// changing a name does not.
template<typename E>
Json enumJson(E value)
{
    return std::string(widget_spec::enumName(value));
}

// None is written as an explicit null, so the key stays in the map; reading treats null like a
// missing key.
Json optionalTextJson(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Json textListJson(const QStringList &texts)
{
    // Starting from an array matters for an empty list, which would otherwise be written as null
    // instead of [].
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

// The current key when present, else the older one.
std::string_view
presentKey(const internal::MapFieldReader &reader, std::string_view key, std::string_view olderKey)
{
    // When both keys exist the current one wins and nothing is merged. When neither does, the
    // older key is returned and the reader finds nothing under it.
    return reader.find(key) != nullptr ? key : olderKey;
}

// An unset change means "keep", not "clear". A change that holds false, 0 or an empty list is set
// and does replace the field.
template<typename T>
void replaceWhenSet(T &field, const std::optional<T> &change)
{
    if (change)
        field = *change;
}

} // namespace

widget_spec::ReadResult<GraphConfiguration> GraphConfiguration::fromMap(const Json &map)
{
    // Checked before the reader is built, since the fields are looked up by key.
    if (!map.is_object())
        return common::Failure{widget_spec::ModelReadError{{}, QStringLiteral("Expected a map")}};
    internal::MapFieldReader reader(map);
    GraphConfiguration config;
    config.id = reader.text("id").value_or(QString());
    // The enum reads pass the struct's own initial value as the fallback, so those defaults live
    // in the header alone. The booleans and the position repeat theirs in value_or, and the two
    // places must agree: showLegend, for example, is true in both.
    config.baseGraphType = reader.enumeration("baseGraphType", config.baseGraphType);
    config.coordinatesType = reader.enumeration("coordinatesType", config.coordinatesType);
    config.metrics =
        reader.mapList<widget_spec::TavroloVariable>(presentKey(reader, "metrics", "variables"),
                                                     &widget_spec::TavroloVariable::fromMap,
                                                     maxSeriesCount);
    config.xAxisType = reader.enumeration("xAxisType", config.xAxisType);
    config.xAxis = reader.text("xAxis");
    config.stackedColumn = reader.text("stackedColumn");
    config.startYAxisFromZero = reader.boolean("startYAxisFromZero").value_or(true);
    config.position = reader.integer("position").value_or(0);
    config.showLegend = reader.boolean("showLegend").value_or(true);
    config.legendStyle = reader.enumeration("legendStyle", config.legendStyle);
    config.showYLabels = reader.boolean("showYLabels").value_or(true);
    config.showXLabels = reader.boolean("showXLabels").value_or(true);
    config.filters = reader.mapList<widget_spec::TavroloFilter>(
        "filters", &widget_spec::TavroloFilter::fromMap, widget_spec::maxFilterCount);
    config.timeRange = reader.map<widget_spec::TavroloTimeRange>(
        presentKey(reader, "timeRange", "datetimerange"), &widget_spec::TavroloTimeRange::fromMap);
    config.periodOverPeriodComparison =
        reader.boolean("periodOverPeriodComparison").value_or(false);
    config.fillBetweenPeriodOverPeriod =
        reader.boolean("fillBetweenPeriodOverPeriod").value_or(false);
    config.differenceSeriesKeys = reader.textList("differenceSeriesKeys");
    config.showCorrelations = reader.boolean("showCorrelations").value_or(false);
    config.correlationMode = reader.enumeration("correlationMode", config.correlationMode);
    config.selectedCorrelationMetrics = reader.textList("selectedCorrelationMetrics");
    config.showTags = reader.boolean("showTags").value_or(false);
    config.showMissingPoints = reader.boolean("showMissingPoints").value_or(false);
    // The reads above do not stop at a bad value; trouble shows only in reader.failure(). This
    // check therefore has to follow the last read, or a bad field would pass as a valid
    // configuration.
    if (reader.failure())
        return common::Failure{*reader.failure()};
    return config;
}

Json GraphConfiguration::toMap() const
{
    // Every key is written even when its value is a default. Since baseGraphType is left out, a
    // configuration read back from this map has the default there, whatever it held before.
    return Json{
        {"id", id.toStdString()},
        {"coordinatesType", enumJson(coordinatesType)},
        {"metrics", widget_spec::toMapList(metrics)},
        {"xAxisType", enumJson(xAxisType)},
        {"xAxis", optionalTextJson(xAxis)},
        {"stackedColumn", optionalTextJson(stackedColumn)},
        {"startYAxisFromZero", startYAxisFromZero},
        {"position", position},
        {"showLegend", showLegend},
        {"legendStyle", enumJson(legendStyle)},
        {"showYLabels", showYLabels},
        {"showXLabels", showXLabels},
        {"filters", widget_spec::toMapList(filters)},
        {"timeRange", timeRange ? timeRange->toMap() : Json(nullptr)},
        {"periodOverPeriodComparison", periodOverPeriodComparison},
        {"fillBetweenPeriodOverPeriod", fillBetweenPeriodOverPeriod},
        {"differenceSeriesKeys", textListJson(differenceSeriesKeys)},
        {"showCorrelations", showCorrelations},
        {"correlationMode", enumJson(correlationMode)},
        {"selectedCorrelationMetrics", textListJson(selectedCorrelationMetrics)},
        {"showTags", showTags},
        {"showMissingPoints", showMissingPoints},
    };
}

QString GraphConfiguration::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

GraphConfiguration GraphConfiguration::copyWith(const GraphConfigurationChange &change) const
{
    // Copying everything first is what carries over the fields a change cannot name, such as
    // stackedColumn, legendStyle and coordinatesType.
    GraphConfiguration copy = *this;
    replaceWhenSet(copy.id, change.id);
    replaceWhenSet(copy.metrics, change.metrics);
    replaceWhenSet(copy.xAxisType, change.xAxisType);
    // The field is itself optional, so the template cannot deduce one type for both arguments and
    // the optional is assigned directly. An unset change keeps the old axis, so copyWith can set
    // an axis but not remove one; timeRange below works the same way.
    if (change.xAxis)
        copy.xAxis = change.xAxis;
    replaceWhenSet(copy.startYAxisFromZero, change.startYAxisFromZero);
    replaceWhenSet(copy.position, change.position);
    replaceWhenSet(copy.showLegend, change.showLegend);
    replaceWhenSet(copy.filters, change.filters);
    if (change.timeRange)
        copy.timeRange = change.timeRange;
    replaceWhenSet(copy.periodOverPeriodComparison, change.periodOverPeriodComparison);
    replaceWhenSet(copy.fillBetweenPeriodOverPeriod, change.fillBetweenPeriodOverPeriod);
    replaceWhenSet(copy.differenceSeriesKeys, change.differenceSeriesKeys);
    replaceWhenSet(copy.showCorrelations, change.showCorrelations);
    replaceWhenSet(copy.correlationMode, change.correlationMode);
    replaceWhenSet(copy.selectedCorrelationMetrics, change.selectedCorrelationMetrics);
    replaceWhenSet(copy.showTags, change.showTags);
    replaceWhenSet(copy.showMissingPoints, change.showMissingPoints);
    return copy;
}

QString GraphConfiguration::toString() const
{
    // Gives the number of series, not their contents.
    return QStringLiteral("GraphConfiguration(id: %1, metrics: %2, position: %3)")
        .arg(id)
        .arg(metrics.size())
        .arg(position);
}

namespace {

// The shifted seed makes the order of the parts count, so the same series in another order will
// normally hash differently, in line with equality, which compares the lists in order.
std::size_t combineConfigurationHash(std::size_t seed, std::size_t value)
{
    // The boost mixing step.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// None adds a fixed constant, so two configurations without the text still feed equal parts into
// the mix.
std::size_t optionalTextHash(const std::optional<QString> &text)
{
    return text ? qHash(*text) : std::size_t(0x5f);
}

} // namespace

// Equal configurations must give equal hashes, so each part comes from a field that equality
// compares. The caller's seed is the starting value, and each part is folded into the result of
// the one before.
std::size_t qHash(const GraphConfiguration &c, std::size_t seed)
{
    // For the series and the filters only the counts go in here; their elements follow in the
    // loops below. The counts mark where one list ends and the next begins in the sequence of
    // parts.
    for (const std::size_t part : {qHash(c.id),
                                   std::size_t(c.baseGraphType),
                                   std::size_t(c.coordinatesType),
                                   c.metrics.size(),
                                   std::size_t(c.xAxisType),
                                   optionalTextHash(c.xAxis),
                                   optionalTextHash(c.stackedColumn),
                                   std::size_t(c.startYAxisFromZero),
                                   std::size_t(c.position),
                                   std::size_t(c.showLegend),
                                   std::size_t(c.legendStyle),
                                   std::size_t(c.showYLabels),
                                   std::size_t(c.showXLabels),
                                   c.filters.size(),
                                   c.timeRange ? qHash(*c.timeRange) : std::size_t(0x7e),
                                   std::size_t(c.periodOverPeriodComparison),
                                   std::size_t(c.fillBetweenPeriodOverPeriod),
                                   qHash(c.differenceSeriesKeys),
                                   std::size_t(c.showCorrelations),
                                   std::size_t(c.correlationMode),
                                   qHash(c.selectedCorrelationMetrics),
                                   std::size_t(c.showTags),
                                   std::size_t(c.showMissingPoints)})
        seed = combineConfigurationHash(seed, part);
    for (const widget_spec::TavroloVariable &series : c.metrics)
        seed = combineConfigurationHash(seed, widget_spec::qHash(series));
    for (const widget_spec::TavroloFilter &filter : c.filters)
        seed = combineConfigurationHash(seed, widget_spec::qHash(filter));
    return seed;
}

} // namespace tavrolo::chart_core
