#include "agent_core/validation/tool_validator.h"

#include "agent_core/model_json.h"
#include "agent_core/tool_host.h"
#include "agent_core/validation/semantic_checks.h"

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

const QString mcpPrefix = QStringLiteral("mcp.");

QStringList textsOf(const ordered_json &list)
{
    QStringList out;
    for (const ordered_json &item : list)
        out.append(
            QString::fromStdString(item.is_string() ? item.get<std::string>() : item.dump()));
    return out;
}

// Decoded through the capped reader, so nesting past its depth is refused like a syntax error.
std::variant<ordered_json, QString> decodeArgumentObject(const QString &arguments)
{
    auto parsed = readModelJson(arguments);
    if (!parsed)
        return parsed.error();
    ordered_json value = std::move(parsed).value();
    if (!value.is_object())
        return QStringLiteral("expected a JSON object, got %1")
            .arg(QString::fromLatin1(value.type_name()));
    return value;
}

SemanticValidationResult semanticCheck(const QString &toolName, const ordered_json &args)
{
    const QString name = toolName.startsWith(mcpPrefix) ? toolName.mid(mcpPrefix.size()) : toolName;
    if (name == QStringLiteral("tavrolo_query"))
        return checkMetricQueryArguments(args);
    if (name == QStringLiteral("create_or_update_dashboard_widget"))
        return checkWidgetArguments(args);
    if (name == QStringLiteral("run_code"))
        return checkRunCodeArguments(args);
    return {};
}

} // namespace

QString ToolCallValidationResult::toString() const
{
    return isValid ? QStringLiteral("Valid")
                   : QStringLiteral("Invalid: ") + error.value_or(QString());
}

QString describeToolSchema(const ordered_json &schema)
{
    QStringList parts;
    const auto required = schema.find("required");
    if (required != schema.end() && required->is_array() && !required->empty())
        parts.append(QStringLiteral("required: ") + textsOf(*required).join(QStringLiteral(", ")));
    const auto properties = schema.find("properties");
    if (properties != schema.end() && properties->is_object() && !properties->empty()) {
        QStringList names;
        for (const auto &[key, _] : properties->items())
            names.append(QString::fromStdString(key));
        parts.append(QStringLiteral("properties: ") + names.join(QStringLiteral(", ")));
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

ToolValidator::ToolValidator(std::shared_ptr<const LocalAgentToolHost> toolHost)
    : m_toolHost(std::move(toolHost))
{}

ToolCallValidationResult ToolValidator::validate(const LLMToolCall &toolCall,
                                                 const std::optional<ordered_json> &schema) const
{
    if (!m_toolHost->isToolRegistered(toolCall.name)
        && !m_toolHost->isToolRegistered(mcpPrefix + toolCall.name)) {
        return ToolCallValidationResult::invalid(
            QStringLiteral("Unknown tool: ") + toolCall.name + QStringLiteral(". Available tools: ")
            + m_toolHost->registeredToolNames().join(QStringLiteral(", ")));
    }
    if (toolCall.arguments.size() > maxArgumentChars) {
        return ToolCallValidationResult::invalid(
            QStringLiteral("Arguments too large (%1 chars, max %2)")
                .arg(toolCall.arguments.size())
                .arg(maxArgumentChars));
    }
    auto decoded = decodeArgumentObject(toolCall.arguments);
    if (const auto *why = std::get_if<QString>(&decoded)) {
        return ToolCallValidationResult::invalid(QStringLiteral("Invalid JSON in arguments for ")
                                                 + toolCall.name + QStringLiteral(": ") + *why);
    }
    const ordered_json &args = std::get<ordered_json>(decoded);
    if (schema && schema->is_object()) {
        const auto required = schema->find("required");
        if (required != schema->end() && required->is_array()) {
            for (const QString &field : textsOf(*required)) {
                if (!args.contains(field.toStdString()))
                    return ToolCallValidationResult::invalid(
                        QStringLiteral("Missing required field: ") + field);
            }
        }
    }
    const SemanticValidationResult semantic = semanticCheck(toolCall.name, args);
    if (!semantic.isValid())
        return ToolCallValidationResult::invalid(semantic.formatForModel());
    return ToolCallValidationResult::valid();
}

QString ToolValidator::buildCorrectionMessage(const LLMToolCall &toolCall,
                                              const QString &error,
                                              const std::optional<ordered_json> &schema)
{
    const QString summary = schema ? describeToolSchema(*schema) : QStringLiteral("unknown");
    return QStringLiteral("Invalid arguments for ") + toolCall.name + QStringLiteral(": ") + error
           + QStringLiteral(". Expected schema: ") + summary
           + QStringLiteral(". Please try again with correct arguments.");
}

ToolValidatorSeam::ToolValidatorSeam(std::shared_ptr<const LocalAgentToolHost> toolHost)
    : m_validator(std::move(toolHost))
{}

std::optional<QString> ToolValidatorSeam::validate(const LLMToolCall &call,
                                                   const std::optional<ordered_json> &schema)
{
    ToolCallValidationResult result = m_validator.validate(call, schema);
    if (result.isValid)
        return std::nullopt;
    return result.error.value_or(QString());
}

QString ToolValidatorSeam::correctionLine(const LLMToolCall &call,
                                          const QString &error,
                                          const std::optional<ordered_json> &schema)
{
    return ToolValidator::buildCorrectionMessage(call, error, schema);
}

} // namespace tavrolo::agent_core
