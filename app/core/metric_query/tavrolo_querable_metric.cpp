/*
 * Names metric enums, converts catalogue metrics to and from JSON maps, and derives which rollups
 * and display unit a metric has. The name tables serve both directions: the name functions index
 * them by enum value, and fromMap searches the kind and unit tables by text. What toMap leaves
 * out, fromMap restores as a default. Equality and qHash treat the integrations as an unordered
 * set and must be changed together.
 */
#include "core/metric_query/tavrolo_querable_metric.h"

#include "common/json_member.h"
#include "core/metric_query/internal/enum_names.h"

#include <QHashFunctions>
#include <QSet>

#include <array>

namespace tavrolo::metric_query {

namespace {
// Positions follow MetricKind; a new kind needs its name at the same index.
constexpr std::array<const char16_t *, 4> kindNames = {
    u"dimension", u"measure", u"sample", u"composite"};

struct UnitNames
{
    const char16_t *name;
    const char16_t *symbol;
};

// Positions follow MetricUnit. The name goes into maps, the symbol is for display and may be
// empty.
constexpr std::array<UnitNames, 12> unitNames = {{
    {u"seconds", u"s"},
    {u"minutes", u"min"},
    {u"meters", u"m"},
    {u"kilometers", u"km"},
    {u"beatsPerMinute", u"bpm"},
    {u"kcal", u"kcal"},
    {u"kilograms", u"kg"},
    {u"percent", u"%"},
    {u"score", u""},
    {u"count", u""},
    {u"watts", u"W"},
    {u"none", u""},
}};

constexpr std::array<const char16_t *, 6> domainNames = {
    u"training", u"sleep", u"activity", u"sensing", u"stress", u"body"};

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

nlohmann::ordered_json textList(const QStringList &texts)
{
    auto list = nlohmann::ordered_json::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

// A key that presentJsonMember does not find gives an empty list rather than an error. One element
// that is not a text refuses the whole list, so no partial list gets through.
common::Result<QStringList, QuerableMetricMapError> readTextList(const nlohmann::ordered_json &map,
                                                                 const char *key)
{
    QStringList texts;
    const auto *found = common::presentJsonMember(map, key);
    if (!found)
        return texts;
    if (!found->is_array())
        return common::Failure{
            QuerableMetricMapError{QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key))}};
    for (const auto &element : *found) {
        if (!element.is_string())
            return common::Failure{QuerableMetricMapError{
                QStringLiteral("\"%1\" holds a value that is not a text").arg(QLatin1String(key))}};
        texts.append(fromUtf8(element.get<std::string>()));
    }
    return texts;
}

// Used both for an absent key and for a value of the wrong type.
QString missing(const char *key, const char *type)
{
    return QStringLiteral("\"%1\" must be a %2").arg(QLatin1String(key), QLatin1String(type));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

QString metricKindName(MetricKind kind)
{
    return QString::fromUtf16(kindNames.at(static_cast<std::size_t>(kind)));
}

QString metricUnitName(MetricUnit unit)
{
    return QString::fromUtf16(unitNames.at(static_cast<std::size_t>(unit)).name);
}

QString metricUnitSymbol(MetricUnit unit)
{
    return QString::fromUtf16(unitNames.at(static_cast<std::size_t>(unit)).symbol);
}

QString domainTypeName(DomainType domain)
{
    return QString::fromUtf16(domainNames.at(static_cast<std::size_t>(domain)));
}

QString databaseTypeName(DatabaseType database)
{
    return database == DatabaseType::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("duckdb");
}

// childMetrics is left out when empty and unit when None; fromMap gives those same values for the
// absent keys.
nlohmann::ordered_json TavroloQuerableMetric::toMap() const
{
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["variable"] = variable.toStdString();
    map["description"] = description.toStdString();
    map["isIntraDay"] = isIntraDay;
    // Derived from kind, which fromMap prefers; it reads this flag only when no kind is found.
    map["isCategorizable"] = kind == MetricKind::Dimension;
    map["kind"] = metricKindName(kind).toStdString();
    map["supportedIntegrations"] = textList(supportedIntegrations);
    if (!childMetrics.isEmpty())
        map["childMetrics"] = textList(childMetrics);
    map["producedByTavrolo"] = producedByTavrolo;
    if (unit != MetricUnit::None)
        map["unit"] = metricUnitName(unit).toStdString();
    return map;
}

QString TavroloQuerableMetric::toJson() const
{
    return fromUtf8(toMap().dump());
}

common::Result<TavroloQuerableMetric, QuerableMetricMapError>
TavroloQuerableMetric::fromMap(const nlohmann::ordered_json &map)
{
    const auto fail = [](QString message) {
        return common::Failure{QuerableMetricMapError{std::move(message)}};
    };
    if (!map.is_object())
        return fail(QStringLiteral("a queryable metric must be a map"));
    TavroloQuerableMetric metric;
    // The contains test must come first, because operator[] on a const JSON object has undefined
    // behavior for a missing key. The same holds for the two checks below.
    if (!map.contains("variable") || !map["variable"].is_string())
        return fail(missing("variable", "text"));
    if (!map.contains("description") || !map["description"].is_string())
        return fail(missing("description", "text"));
    if (!map.contains("isIntraDay") || !map["isIntraDay"].is_boolean())
        return fail(missing("isIntraDay", "boolean"));
    metric.variable = fromUtf8(map["variable"].get<std::string>());
    metric.description = fromUtf8(map["description"].get<std::string>());
    metric.isIntraDay = map["isIntraDay"].get<bool>();

    const auto *kind = common::presentJsonMember(map, "kind");
    if (kind) {
        // A kind that is not a text is looked up as an empty name. When the lookup finds nothing
        // the metric becomes a Measure instead of being refused, and isCategorizable is not
        // consulted.
        const QString name = kind->is_string() ? fromUtf8(kind->get<std::string>()) : QString();
        metric.kind = internal::enumFromName<MetricKind>(kindNames, name, [](auto n) {
                          return n;
                      }).value_or(MetricKind::Measure);
    } else {
        // The flag can only tell Dimension from Measure, so Sample and Composite need an explicit
        // kind. An absent flag, or one that is not a boolean, means Measure.
        const auto categorizable = map.find("isCategorizable");
        const bool isDimension =
            categorizable != map.end() && categorizable->is_boolean() && categorizable->get<bool>();
        metric.kind = isDimension ? MetricKind::Dimension : MetricKind::Measure;
    }

    auto integrations = readTextList(map, "supportedIntegrations");
    if (!integrations)
        return common::Failure{integrations.error()};
    // Equality compares the list sizes and then the sets, which is exact only without duplicates:
    // [a, a, b] and [a, b, b] would pass both tests yet hash differently. Child metrics keep their
    // order and duplicates.
    integrations->removeDuplicates();
    metric.supportedIntegrations = *integrations;
    auto children = readTextList(map, "childMetrics");
    if (!children)
        return common::Failure{children.error()};
    metric.childMetrics = *children;

    // An absent flag leaves the default false, but one of another type refuses the map.
    const auto *produced = common::presentJsonMember(map, "producedByTavrolo");
    if (produced) {
        if (!produced->is_boolean())
            return fail(missing("producedByTavrolo", "boolean"));
        metric.producedByTavrolo = produced->get<bool>();
    }
    // More lenient than the fields above: a unit that is no text or has no match becomes None.
    // Names are looked up, not symbols, so the text to store is "minutes" and not "min".
    const auto unit = map.find("unit");
    if (unit != map.end() && unit->is_string()) {
        metric.unit = internal::enumFromName<MetricUnit>(unitNames,
                                                         fromUtf8(unit->get<std::string>()),
                                                         [](const UnitNames &n) { return n.name; })
                          .value_or(MetricUnit::None);
    }
    return metric;
}

// Child metrics are not printed, so unequal metrics can give the same text.
QString TavroloQuerableMetric::toString() const
{
    return QStringLiteral("TavroloQuerableData(variable: ") + variable
           + QStringLiteral(", description: ") + description + QStringLiteral(", isIntraDay: ")
           + boolText(isIntraDay) + QStringLiteral(", kind: MetricKind.") + metricKindName(kind)
           + QStringLiteral(", supportedIntegrations: {")
           + supportedIntegrations.join(QStringLiteral(", "))
           + QStringLiteral("}, producedByTavrolo: ") + boolText(producedByTavrolo)
           + QStringLiteral(", unit: MetricUnit.") + metricUnitName(unit) + QLatin1Char(')');
}

// Composite metrics offer no rollup, so callers must handle an empty list. The return after the
// switch is reached only by a value outside the enum.
std::vector<RollupType> TavroloQuerableMetric::validRollupTypes() const
{
    switch (kind) {
    case MetricKind::Dimension:
        return {RollupType::Count};
    case MetricKind::Measure:
        return {
            RollupType::Avg, RollupType::Min, RollupType::Max, RollupType::Sum, RollupType::Count};
    case MetricKind::Sample:
        return {RollupType::Avg, RollupType::Min, RollupType::Max};
    case MetricKind::Composite:
        return {};
    }
    return {};
}

bool TavroloQuerableMetric::operator==(const TavroloQuerableMetric &other) const
{
    const auto asSet = [](const QStringList &list) {
        return QSet<QString>(list.begin(), list.end());
    };
    // The size comparison stands before the set comparison, so lists of different length never
    // cost building two sets.
    return variable == other.variable && description == other.description
           && isIntraDay == other.isIntraDay && kind == other.kind
           && producedByTavrolo == other.producedByTavrolo && unit == other.unit
           && supportedIntegrations.size() == other.supportedIntegrations.size()
           && asSet(supportedIntegrations) == asSet(other.supportedIntegrations)
           && childMetrics == other.childMetrics;
}

std::size_t qHash(const TavroloQuerableMetric &metric, std::size_t seed)
{
    // Integrations are hashed order-free (a sum), matching the set equality.
    std::size_t integrations = 0;
    for (const QString &integration : metric.supportedIntegrations)
        integrations += ::qHash(integration);
    // Child metrics are hashed as a sequence because equality compares them in order. A field that
    // equality ignores must not be added here, or equal metrics could hash differently.
    return qHashMulti(seed,
                      metric.variable,
                      metric.description,
                      metric.isIntraDay,
                      static_cast<int>(metric.kind),
                      metric.producedByTavrolo,
                      static_cast<int>(metric.unit),
                      integrations,
                      metric.childMetrics);
}

// The fixed entry is tested before any inference and ignores the kind, so it gives Seconds even
// for a Dimension. Inference would find no hint in that name and return None.
MetricUnit metricUnitFor(const QString &variable, MetricKind kind)
{
    if (variable == u"training.start_time_utc_offset")
        return MetricUnit::Seconds;
    return inferMetricUnit(variable, kind);
}

// The first matching test wins, so their order matters: "sleep.duration_minutes" gives Minutes
// because the suffix is tested before "duration", while "sleep.total_duration" gives Seconds.
// Dimensions and composites have no unit whatever their name.
MetricUnit inferMetricUnit(const QString &variable, MetricKind kind)
{
    if (kind == MetricKind::Dimension || kind == MetricKind::Composite)
        return MetricUnit::None;
    QString name = variable.toLower();
    const auto dot = name.indexOf(QLatin1Char('.'));
    // Cuts off the domain up to the first dot, so that it cannot trigger a match and the exact
    // names below can: "Training.HR_MAX" becomes "hr_max". A name without a dot is used whole.
    if (dot >= 0)
        name = name.mid(dot + 1);
    // Zone metrics hold something other than a pulse: "heart_rate_zone_2_minutes" skips this test
    // and gets Minutes from its suffix.
    if (!name.contains(u"zone")
        && (name.contains(u"heart_rate") || name == u"hr_average" || name == u"hr_max"
            || name == u"hr_min" || name == u"hr_avg"))
        return MetricUnit::BeatsPerMinute;
    if (name.endsWith(u"_minutes"))
        return MetricUnit::Minutes;
    if (name.endsWith(u"_seconds"))
        return MetricUnit::Seconds;
    if (name.contains(u"duration"))
        return MetricUnit::Seconds;
    if (name.contains(u"distance"))
        return MetricUnit::Meters;
    if (name.contains(u"calorie"))
        return MetricUnit::Kcal;
    if (name.contains(u"steps"))
        return MetricUnit::Count;
    if (name.endsWith(u"_score"))
        return MetricUnit::Score;
    return MetricUnit::None;
}

} // namespace tavrolo::metric_query
