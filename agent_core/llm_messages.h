#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrolo::agent_core {

enum class LLMRole { system, user, assistant, tool };
enum class LLMToolChoice { automatic, required, none };

[[nodiscard]] QString roleWireName(LLMRole role);

/// A tool call in a model reply; the arguments are kept as the model wrote them.
struct LLMToolCall
{
    QString id;
    QString name;
    QString arguments;

    /// The arguments as an object; empty when they are not valid JSON or not an object.
    [[nodiscard]] nlohmann::ordered_json parsedArguments() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const LLMToolCall &) const = default;
};

/// A system message reached a conversion that cannot carry it.
class SystemMessageError final : public std::logic_error
{
public:
    SystemMessageError();
};

/// One message of a conversation, in the same form for every provider.
struct LLMMessage
{
    LLMRole role = LLMRole::user;
    std::optional<QString> content;
    std::optional<std::vector<LLMToolCall>> toolCalls;
    std::optional<QString> toolCallId;
    std::optional<QString> toolName;

    [[nodiscard]] nlohmann::ordered_json toOpenAI() const;
    /// Throws SystemMessageError for a system message.
    [[nodiscard]] nlohmann::ordered_json toAnthropic() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const LLMMessage &) const = default;
};

/// A tool offered to the model.
struct LLMToolDefinition
{
    QString name;
    QString description;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
};

/// The Anthropic form of a conversation: a run of tool results becomes one user message.
/// Throws SystemMessageError when a system message is left in the list.
[[nodiscard]] nlohmann::ordered_json toAnthropicMessages(const std::vector<LLMMessage> &messages);

/// The OpenAI "tool_choice" value, or none when no tools are sent (the key is left out).
[[nodiscard]] std::optional<QString> openAiToolChoiceWire(bool toolsSent, LLMToolChoice choice);

} // namespace tavrolo::agent_core
