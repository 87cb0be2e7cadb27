#pragma once

#include "agent_core/agent_seams.h"
#include "agent_core/llm_messages.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace tavrolo::agent_core {

class LocalAgentToolHost;

struct ToolCallValidationResult
{
    bool isValid = true;
    std::optional<QString> error;

    [[nodiscard]] static ToolCallValidationResult valid() { return {}; }

    [[nodiscard]] static ToolCallValidationResult invalid(QString why)
    {
        return {false, std::move(why)};
    }

    /// "Valid", or "Invalid: " and the error.
    [[nodiscard]] QString toString() const;
};

/// Checks a call the model produced before the loop runs it: the tool exists, its arguments are
/// a JSON object of bounded size with the schema's required fields, and the three tools small
/// models most often get wrong pass their semantic checks. The error is written for the model.
class ToolValidator
{
public:
    static constexpr qsizetype maxArgumentChars = 65536;

    explicit ToolValidator(std::shared_ptr<const LocalAgentToolHost> toolHost);

    [[nodiscard]] ToolCallValidationResult
    validate(const LLMToolCall &toolCall,
             const std::optional<nlohmann::ordered_json> &schema) const;

    /// The repair line the loop sends back to the model for an invalid call.
    [[nodiscard]] static QString
    buildCorrectionMessage(const LLMToolCall &toolCall,
                           const QString &error,
                           const std::optional<nlohmann::ordered_json> &schema);

private:
    std::shared_ptr<const LocalAgentToolHost> m_toolHost;
};

/// "{required: a, b, properties: a, b, c}" for a tool's input schema; the parts present only.
[[nodiscard]] QString describeToolSchema(const nlohmann::ordered_json &schema);

/// The loop's validation seam over ToolValidator.
class ToolValidatorSeam final : public ToolCallValidator
{
public:
    explicit ToolValidatorSeam(std::shared_ptr<const LocalAgentToolHost> toolHost);

    std::optional<QString> validate(const LLMToolCall &call,
                                    const std::optional<nlohmann::ordered_json> &schema) override;
    QString correctionLine(const LLMToolCall &call,
                           const QString &error,
                           const std::optional<nlohmann::ordered_json> &schema) override;

private:
    ToolValidator m_validator;
};

} // namespace tavrolo::agent_core
