#include "features/custom_scripting/custom_script_map.h"

#include "common/json_array_of.h"
#include "common/json_member.h"
#include "common/json_text.h"
#include "core/usecases/versionable.h"

namespace tavrolo::custom_scripting {

using training::CustomTavroloScript;
using training::ScriptType;
using Json = nlohmann::ordered_json;

namespace {

struct EntryError
{
    QString message;
};

QString typeError(const char *key, const Json &value, const char *expected)
{
    return QStringLiteral("type '%1' is not a subtype of type '%2' of '%3'")
        .arg(QString::fromStdString(std::string(value.type_name())),
             QString::fromLatin1(expected),
             QString::fromLatin1(key));
}

QString textOrEmpty(const Json &map, const char *key)
{
    const Json *value = common::presentJsonMember(map, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        throw EntryError{typeError(key, *value, "String?")};
    }
    return QString::fromStdString(value->get<std::string>());
}

QString requiredName(const Json &map)
{
    const Json *value = common::presentJsonMember(map, "name");
    if (value != nullptr && !value->is_string()) {
        throw EntryError{typeError("name", *value, "String?")};
    }
    const QString name =
        value == nullptr ? QString() : QString::fromStdString(value->get<std::string>());
    if (name.isEmpty()) {
        throw EntryError{QStringLiteral("Invalid argument (name): Script name cannot be null or "
                                        "empty: ")
                         + (value == nullptr ? QStringLiteral("null") : QStringLiteral("\"\""))};
    }
    return name;
}

QStringList textList(const Json &map, const char *key)
{
    const Json *value = common::presentJsonMember(map, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_array()) {
        throw EntryError{typeError(key, *value, "List<dynamic>?")};
    }
    QStringList texts;
    for (const Json &element : *value) {
        if (!element.is_string()) {
            throw EntryError{typeError(key, element, "String")};
        }
        texts << QString::fromStdString(element.get<std::string>());
    }
    return texts;
}

std::vector<metric_query::TavroloQuerableMetric> resultVariables(const Json &map)
{
    const Json *value = common::presentJsonMember(map, "resultQuerableVariables");
    if (value == nullptr) {
        return {};
    }
    if (!value->is_array()) {
        throw EntryError{typeError("resultQuerableVariables", *value, "List<dynamic>?")};
    }
    std::vector<metric_query::TavroloQuerableMetric> variables;
    for (const Json &element : *value) {
        auto metric = metric_query::TavroloQuerableMetric::fromMap(element);
        if (!metric) {
            throw EntryError{metric.error().message};
        }
        variables.push_back(std::move(metric).value());
    }
    return variables;
}

std::chrono::seconds timeLimit(const Json &map)
{
    const Json *value = common::presentJsonMember(map, "executionTimeoutSeconds");
    if (value == nullptr) {
        return CustomTavroloScript::defaultExecutionTimeout;
    }
    if (!value->is_number_integer()) {
        throw EntryError{typeError("executionTimeoutSeconds", *value, "int?")};
    }
    return std::chrono::seconds(value->get<std::int64_t>());
}

ScriptType scriptTypeOf(const Json &map)
{
    const Json *value = common::presentJsonMember(map, "scriptType");
    if (value != nullptr && value->is_string() && value->get<std::string>() == "date") {
        return ScriptType::Date;
    }
    return ScriptType::Session;
}

} // namespace

QString scriptTypeCaseName(ScriptType type)
{
    return type == ScriptType::Date ? QStringLiteral("date") : QStringLiteral("session");
}

QString scriptTypeText(ScriptType type)
{
    return QStringLiteral("ScriptType.") + scriptTypeCaseName(type);
}

Json customScriptToMap(const CustomTavroloScript &script)
{
    Json used = common::jsonArrayOf<Json>(script.usedMetrics, &QString::toStdString);
    Json results = common::jsonArrayOf<Json>(script.resultQuerableVariables,
                                             &metric_query::TavroloQuerableMetric::toMap);
    Json map = {{"id", script.id.toStdString()},
                {"name", script.name.toStdString()},
                {"script", script.source.toStdString()},
                {"scriptType", scriptTypeCaseName(script.type).toStdString()},
                {"usedMetrics", std::move(used)},
                {"resultQuerableVariables", std::move(results)},
                {"executionTimeoutSeconds", script.executionTimeout.count()}};
    const Json version = usecases::versionToMap(script);
    for (const auto &[key, value] : version.items()) {
        map[key] = value;
    }
    return map;
}

common::Result<CustomTavroloScript, QString> customScriptFromMap(const Json &map)
{
    if (!map.is_object()) {
        return common::Failure<QString>{QStringLiteral("An entry must be a map, not ")
                                        + common::jsonValueText(map)};
    }
    try {
        CustomTavroloScript script{.id = {}, .name = requiredName(map)};
        script.id = textOrEmpty(map, "id");
        script.source = textOrEmpty(map, "script");
        script.type = scriptTypeOf(map);
        script.usedMetrics = textList(map, "usedMetrics");
        script.resultQuerableVariables = resultVariables(map);
        script.executionTimeout = timeLimit(map);
        auto version = usecases::parseVersion(map);
        if (!version) {
            return common::Failure<QString>{version.error()};
        }
        script.fileVersion = version.value().fileVersion;
        script.updatedAt = version.value().updatedAt;
        script.createdAt = version.value().createdAt;
        return common::Success{std::move(script)};
    } catch (const EntryError &error) {
        return common::Failure<QString>{error.message};
    }
}

} // namespace tavrolo::custom_scripting
