/*
 * Reads chart series trees from JSON, writes them back, and compares, hashes and prints them.
 * Reading goes through readVariable, which calls itself for children with a growing depth and
 * gathers field errors in one FieldReader per map, checked before the series is returned. Equality
 * and hashing walk the tree to the same fixed depth, each with one helper for a series' own fields
 * and one for its children. The two walks must agree on what they cover, since hash containers
 * need equal values to have equal hashes.
 */
#include "core/widget_spec/tavrolo_variable.h"

#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"
#include "core/widget_spec/json_lists.h"

#include <QHashFunctions>

#include <algorithm>

namespace tavrolo::widget_spec {

namespace {

// Equality looks this many levels of children deep, then only counts the next level.
constexpr int equalityDepth = 2;

// Gives fallback when find yields no value; otherwise the parser gets the value together with the
// same fallback. The dereference relies on the parser returning a value whenever it is given a
// fallback.
template<typename E>
E readEnum(const internal::FieldReader &fields, std::string_view key, E fallback)
{
    const Json *value = fields.find(key);
    return value == nullptr ? fallback : *attemptToParseEnum(*value, std::optional(fallback));
}

// Depth is 0 for the series passed to fromMap and grows by one per generation. With maxChildDepth
// at 4, great-great-grandchildren (depth 4) are still read, and a child of theirs (depth 5) fails.
ReadResult<TavroloVariable> readVariable(const Json &map, int depth)
{
    // Tested before the map is looked at, which bounds the recursion whatever the input holds.
    if (depth > TavroloVariable::maxChildDepth)
        return common::Failure{
            ModelReadError{QString(),
                           QStringLiteral("Child series nest deeper than %1 levels")
                               .arg(TavroloVariable::maxChildDepth)}};
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader fields(map);
    // Read ahead of the other fields because it also picks the default of valueLabelMode: a map
    // with showLabel true and no valueLabelMode gets All, one with neither gets Off.
    const bool showLabel = fields.boolean("showLabel").value_or(false);
    // The older rangeMetrics key counts only when children is not found; the two lists are never
    // merged. The metric and variable keys below work the same way.
    const std::string_view childrenKey = fields.find("children") ? "children" : "rangeMetrics";
    const auto readChild = [depth](const Json &child) { return readVariable(child, depth + 1); };
    TavroloVariable variable{
        .key = fields.text("key").value_or(QString()),
        .metric = fields.text(fields.find("metric") ? "metric" : "variable").value_or(QString()),
        .name = fields.text("name").value_or(QString()),
        .color = fields.color("color").value_or(ArgbColor{}),
        .type = readEnum(fields, "type", GraphType::Line),
        .calculationType = readEnum(fields, "calculationType", CalculationType::Sum),
        .stackedColumn = fields.text("stackedColumn").value_or(QString()),
        .position = fields.integer("position").value_or(0),
        .limits = fields.mapList<GraphLimit>("limits", GraphLimit::fromMap),
        .showAverage = fields.boolean("showAverage").value_or(false),
        .showLinearTrend = fields.boolean("showLinearTrend").value_or(false),
        .showMovingAverage = fields.boolean("showMovingAverage").value_or(false),
        .showLabel = showLabel,
        .showMin = fields.boolean("showMin").value_or(false),
        .showMax = fields.boolean("showMax").value_or(false),
        .valueLabelMode = readEnum(fields,
                                   "valueLabelMode",
                                   showLabel ? GraphValueLabelMode::All : GraphValueLabelMode::Off),
        .yAxisSide = readEnum(fields, "yAxisSide", YAxisSide::Left),
        .xAxisSide = readEnum(fields, "xAxisSide", XAxisSide::Bottom),
        .children = fields.mapList<TavroloVariable>(childrenKey, readChild),
        .filters = fields.mapList<TavroloFilter>("filters", TavroloFilter::fromMap, maxFilterCount),
        .timeRange = fields.map<TavroloTimeRange>("timeRange", TavroloTimeRange::fromMap),
        .overrideThemeColor = fields.boolean("overrideThemeColor").value_or(false),
    };
    // Defaults from value_or can stand in for fields that failed to read, so the reader has to be
    // asked for a failure before the series is handed out.
    if (fields.failure())
        return common::Failure{*fields.failure()};
    return variable;
}

// Covers every field except children, which equalToDepth handles. A new field belongs here as well
// as in ownFieldsHash; adding it to the hash alone would let equal series hash differently.
bool ownFieldsEqual(const TavroloVariable &a, const TavroloVariable &b)
{
    return a.key == b.key && a.metric == b.metric && a.name == b.name && a.color == b.color
           && a.type == b.type && a.calculationType == b.calculationType
           && a.stackedColumn == b.stackedColumn && a.position == b.position && a.limits == b.limits
           && a.showAverage == b.showAverage && a.showLinearTrend == b.showLinearTrend
           && a.showMovingAverage == b.showMovingAverage && a.showLabel == b.showLabel
           && a.showMin == b.showMin && a.showMax == b.showMax
           && a.valueLabelMode == b.valueLabelMode && a.yAxisSide == b.yAxisSide
           && a.xAxisSide == b.xAxisSide && a.filters == b.filters && a.timeRange == b.timeRange
           && a.overrideThemeColor == b.overrideThemeColor;
}

// Started with depth 2, this compares the own fields of the series (2), its children (1) and its
// grandchildren (0). At 0 the child counts must still match, so two trees that differ only in a
// great-grandchild's name are equal.
bool equalToDepth(const TavroloVariable &a, const TavroloVariable &b, int depth)
{
    // The size test has to come first: std::equal below gets no end for b's children and would
    // read past them if b had fewer.
    if (!ownFieldsEqual(a, b) || a.children.size() != b.children.size())
        return false;
    if (depth <= 0)
        return true;
    return std::equal(a.children.begin(),
                      a.children.end(),
                      b.children.begin(),
                      [depth](const TavroloVariable &x, const TavroloVariable &y) {
                          return equalToDepth(x, y, depth - 1);
                      });
}

std::size_t ownFieldsHash(const TavroloVariable &v)
{
    using internal::hashCombine;
    std::size_t seed = qHash(v.key);
    // The casts give the braced list a single element type. An absent time range adds a fixed
    // number, so the parts after it keep their place in the sequence.
    for (const std::size_t part : {qHash(v.metric),
                                   qHash(v.name),
                                   std::size_t(v.color.argb),
                                   std::size_t(v.type),
                                   std::size_t(v.calculationType),
                                   qHash(v.stackedColumn),
                                   std::size_t(v.position),
                                   std::size_t(v.showAverage),
                                   std::size_t(v.showLinearTrend),
                                   std::size_t(v.showMovingAverage),
                                   std::size_t(v.showLabel),
                                   std::size_t(v.showMin),
                                   std::size_t(v.showMax),
                                   std::size_t(v.valueLabelMode),
                                   std::size_t(v.yAxisSide),
                                   std::size_t(v.xAxisSide),
                                   v.timeRange ? qHash(*v.timeRange) : std::size_t(0x7e),
                                   std::size_t(v.overrideThemeColor)})
        seed = hashCombine(seed, part);
    // Limits and filters are folded in list order, as the vector comparison in ownFieldsEqual
    // depends on order too.
    for (const GraphLimit &limit : v.limits)
        seed = hashCombine(seed, qHash(limit));
    for (const TavroloFilter &filter : v.filters)
        seed = hashCombine(seed, qHash(filter));
    return seed;
}

// Mirrors equalToDepth, so that equal series always hash equally.
std::size_t hashToDepth(const TavroloVariable &v, int depth)
{
    // The child count is mixed in even at depth 0, where equalToDepth still compares it but goes
    // no further.
    std::size_t seed = internal::hashCombine(ownFieldsHash(v), v.children.size());
    if (depth <= 0)
        return seed;
    for (const TavroloVariable &child : v.children)
        seed = internal::hashCombine(seed, hashToDepth(child, depth - 1));
    return seed;
}

} // namespace

ReadResult<TavroloVariable> TavroloVariable::fromMap(const Json &map)
{
    return readVariable(map, 0);
}

// Fields that hold their defaults are written too, so the set of keys does not depend on which
// ones the input had.
Json TavroloVariable::toMap() const
{
    Json map = Json::object();
    map["key"] = key.toStdString();
    map["metric"] = metric.toStdString();
    map["name"] = name.toStdString();
    map["color"] = color.argb;
    map["position"] = position;
    map["type"] = std::string(enumName(type));
    map["calculationType"] = std::string(enumName(calculationType));
    map["showAverage"] = showAverage;
    map["stackedColumn"] = stackedColumn.toStdString();
    map["showLabel"] = showLabel;
    map["showMin"] = showMin;
    map["showMax"] = showMax;
    map["valueLabelMode"] = std::string(enumName(valueLabelMode));
    map["showMovingAverage"] = showMovingAverage;
    map["limits"] = toMapList(limits);
    map["showLinearTrend"] = showLinearTrend;
    map["yAxisSide"] = std::string(enumName(yAxisSide));
    map["xAxisSide"] = std::string(enumName(xAxisSide));
    map["children"] = toMapList(children);
    map["filters"] = toMapList(filters);
    // An absent range is written as null rather than left out, which keeps the key in every map.
    map["timeRange"] = timeRange ? timeRange->toMap() : Json(nullptr);
    map["overrideThemeColor"] = overrideThemeColor;
    return map;
}

// Without an indent argument, dump gives compact JSON on a single line.
QString TavroloVariable::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString TavroloVariable::toString() const
{
    // An arg call fills the lowest numbered markers left, so the calls must stay in marker order:
    // key, metric and name take %1 to %3, then the colour takes %4. The colour is padded to eight
    // hex digits, so 0xff00 prints as 0x0000ff00.
    return QStringLiteral("TavroloVariable(key: %1, metric: %2, name: %3, color: 0x%4, type: %5, "
                          "calculationType: %6, position: %7, limits: %8, children: %9, "
                          "filters: %10, timeRange: %11)")
        .arg(key, metric, name)
        .arg(color.argb, 8, 16, QLatin1Char('0'))
        .arg(enumTextForm(type), enumTextForm(calculationType))
        .arg(position)
        .arg(limits.size())
        .arg(children.size())
        .arg(filters.size())
        .arg(timeRange ? timeRange->toString() : QStringLiteral("null"));
}

bool TavroloVariable::operator==(const TavroloVariable &other) const
{
    return equalToDepth(*this, other, equalityDepth);
}

// Uses the same depth as operator==. A deeper walk here would give different hashes to series that
// compare equal, and lookups in hash containers would miss them.
std::size_t qHash(const TavroloVariable &variable, std::size_t seed)
{
    return internal::hashCombine(seed, hashToDepth(variable, equalityDepth));
}

} // namespace tavrolo::widget_spec
