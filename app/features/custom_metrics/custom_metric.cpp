/*
 * Reads a custom metric from a JSON map, writes it back and gives its text forms. The readers in
 * the unnamed namespace each check one member and return either a value or a message that names
 * the key; fromMap runs them in turn and stops at the first failure, so a caller gets a whole
 * metric or one message. The type is the exception: a value it doesn't know becomes a calculation
 * instead of a failure. The map form uses the prefixed type text, and the same function also
 * matches bare case names when asked to.
 */
#include "features/custom_metrics/custom_metric.h"

#include "common/json_array_of.h"
#include "common/json_member.h"
#include "common/uuid.h"
#include "core/usecases/versionable.h"
#include "features/custom_metrics/custom_metric_name_utils.h"

#include <array>

namespace tavrolo::custom_metrics {

namespace {

using Json = nlohmann::ordered_json;
template<typename T>
using ReadResult = common::Result<T, QString>;
using ReadFailure = common::Failure<QString>;

// Indexed by the enum's value without a bounds check, so the order must match CustomMetricType and
// a new case needs its entry here.
constexpr std::array caseNames{"calculation", "manualInput", "script"};

QString wrongType(const char *key, const char *expected)
{
    return QString::fromLatin1(key) + QStringLiteral(": expected ") + QString::fromLatin1(expected);
}

// A missing member is a success holding none; only a member that is there but isn't a string
// fails, which lets the caller choose the default.
ReadResult<std::optional<QString>> readOptionalText(const Json &map, const char *key)
{
    const Json *value = common::presentJsonMember(map, key);
    if (value == nullptr)
        return std::optional<QString>();
    if (!value->is_string())
        return ReadFailure{wrongType(key, "a text")};
    return std::optional<QString>(QString::fromStdString(value->get<std::string>()));
}

ReadResult<std::vector<widget_spec::TavroloFilter>> readFilters(const Json &map)
{
    std::vector<widget_spec::TavroloFilter> filters;
    const Json *list = common::presentJsonMember(map, "filters");
    if (list == nullptr)
        return filters;
    if (!list->is_array())
        return ReadFailure{wrongType("filters", "a list of maps")};
    filters.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json &element = (*list)[i];
        // The index goes into the message, so a number as the second element gives "filters[1]:
        // expected a map".
        const QString key = QStringLiteral("filters[%1]").arg(i);
        if (!element.is_object())
            return ReadFailure{key + QStringLiteral(": expected a map")};
        auto filter = widget_spec::TavroloFilter::fromMap(element);
        if (!filter)
            return ReadFailure{key + QStringLiteral(": ") + filter.error().toString()};
        filters.push_back(std::move(*filter));
    }
    return filters;
}

ReadResult<std::optional<QStringList>> readVariables(const Json &map)
{
    const Json *list = common::presentJsonMember(map, "variables");
    // None and an empty list stay apart here: a missing member gives none, a list without elements
    // gives an empty one.
    if (list == nullptr)
        return std::optional<QStringList>();
    if (!list->is_array())
        return ReadFailure{wrongType("variables", "a list of texts")};
    QStringList variables;
    variables.reserve(static_cast<qsizetype>(list->size()));
    for (const Json &element : *list) {
        if (!element.is_string())
            return ReadFailure{wrongType("variables", "a list of texts")};
        variables << QString::fromStdString(element.get<std::string>());
    }
    return std::optional<QStringList>(std::move(variables));
}

QString orNull(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

} // namespace

QString customMetricTypeCaseName(CustomMetricType type)
{
    return QString::fromLatin1(caseNames[static_cast<std::size_t>(type)]);
}

QString customMetricTypeText(CustomMetricType type)
{
    return QStringLiteral("CustomMetricType.") + customMetricTypeCaseName(type);
}

CustomMetricType customMetricTypeFrom(const QString &text, bool caseNames)
{
    // The cases are listed by hand: one left out here would be read back as a calculation. With
    // "script", caseNames true gives Script, while false gives Calculation because only
    // "CustomMetricType.script" matches.
    for (const CustomMetricType type :
         {CustomMetricType::Calculation, CustomMetricType::ManualInput, CustomMetricType::Script}) {
        if (text == (caseNames ? customMetricTypeCaseName(type) : customMetricTypeText(type)))
            return type;
    }
    return CustomMetricType::Calculation;
}

common::Result<CustomMetric, QString> CustomMetric::fromMap(const Json &map)
{
    if (!map.is_object())
        return ReadFailure{QStringLiteral("expected a map")};
    auto version = usecases::parseVersion(map);
    if (!version)
        return ReadFailure{version.error()};
    CustomMetric metric;
    metric.fileVersion = version->fileVersion;
    metric.updatedAt = version->updatedAt;
    metric.createdAt = version->createdAt;

    auto id = readOptionalText(map, "id");
    if (!id)
        return ReadFailure{id.error()};
    // The outer value is the read's result, the inner one the optional text. A map without an id
    // gets a different id on every read, so the caller has to store the metric to keep it; an id
    // that is an empty text is kept.
    metric.id = *id ? **id : common::generateUuidV4();
    // Pairs each key with the field it fills; both fields are plain texts, so a missing member
    // leaves them empty.
    for (const auto &[key, field] :
         {std::pair{"name", &metric.name}, std::pair{"expression", &metric.expression}}) {
        auto text = readOptionalText(map, key);
        if (!text)
            return ReadFailure{text.error()};
        *field = text->value_or(QString());
    }
    auto filters = readFilters(map);
    if (!filters)
        return ReadFailure{filters.error()};
    metric.filters = std::move(*filters);
    auto variables = readVariables(map);
    if (!variables)
        return ReadFailure{variables.error()};
    metric.variables = std::move(*variables);
    // Any other value than one of the three texts, a bare case name included, is a
    // calculation.
    if (const Json *type = common::presentJsonMember(map, "type"); type && type->is_string())
        metric.type = customMetricTypeFrom(QString::fromStdString(type->get<std::string>()), false);
    // Unlike name and expression, these keep the difference between a missing member and an empty
    // text.
    for (const auto &[key, field] :
         {std::pair{"valueType", &metric.valueType}, std::pair{"scriptId", &metric.scriptId}}) {
        auto text = readOptionalText(map, key);
        if (!text)
            return ReadFailure{text.error()};
        *field = std::move(*text);
    }
    return metric;
}

Json CustomMetric::toMap() const
{
    // An ordered object keeps its keys in the order they are first assigned, so the order of the
    // lines below is the order in the written text.
    Json map = Json::object();
    map["id"] = id.toStdString();
    map["name"] = name.toStdString();
    map["expression"] = expression.toStdString();
    map["filters"] = common::jsonArrayOf<Json>(filters, &widget_spec::TavroloFilter::toMap);
    // None and an empty list are both written as [], so the map doesn't tell them apart.
    map["variables"] =
        common::jsonArrayOf<Json>(variables.value_or(QStringList()), &QString::toStdString);
    // Has to be the prefixed form, the one fromMap looks for; a bare case name would be read as a
    // calculation.
    map["type"] = customMetricTypeText(type).toStdString();
    // A default-made Json is null, so this key and the next are written even when there is no
    // value.
    map["valueType"] = valueType ? Json(valueType->toStdString()) : Json();
    map["scriptId"] = scriptId ? Json(scriptId->toStdString()) : Json();
    // Named: a range over items() of a temporary would outlive the temporary.
    const auto version = usecases::versionToMap(*this);
    for (const auto &[key, value] : version.items())
        map[key] = value;
    return map;
}

QString CustomMetric::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

CustomMetric CustomMetric::copyWith(std::optional<QString> newId,
                                    std::optional<QString> newName) const
{
    CustomMetric copy = *this;
    // None means keep the current value, while an empty text counts as given and replaces it.
    if (newId)
        copy.id = std::move(*newId);
    if (newName)
        copy.name = std::move(*newName);
    return copy;
}

QString CustomMetric::displayName() const
{
    return CustomMetricNameUtils::withoutPrefix(name);
}

QString CustomMetric::toString() const
{
    QStringList filterTexts;
    for (const auto &filter : filters)
        filterTexts << filter.toString();
    // Leaves out the type, variables, value type and version fields, so two metrics that differ
    // only in those give the same text.
    return QStringLiteral("CustomMetric(id: ") + id + QStringLiteral(", name: ") + name
           + QStringLiteral(", expression: ") + expression + QStringLiteral(", filters: [")
           + filterTexts.join(QStringLiteral(", ")) + QStringLiteral("], scriptId: ")
           + orNull(scriptId) + QStringLiteral(")");
}

} // namespace tavrolo::custom_metrics
