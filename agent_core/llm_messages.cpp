/*
 * Turns chat messages into the JSON of the OpenAI and Anthropic chat APIs. The OpenAI form maps
 * each message to one object, with fields of its own for tool calls and results; the Anthropic
 * form carries these as content blocks, results inside user messages. A whole history should go
 * through toAnthropicMessages, which joins neighbouring tool results that toAnthropic alone would
 * leave apart. System messages must be taken out before the Anthropic path, which throws on them.
 */
#include "agent_core/llm_messages.h"

#include "agent_core/model_json.h"

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

ordered_json toolResultBlock(const LLMMessage &message)
{
    // The id has to repeat that of the tool_use block being answered. A missing id or content is
    // sent as empty text, so the keys are always there.
    return ordered_json{{"type", "tool_result"},
                        {"tool_use_id", utf8(message.toolCallId.value_or(QString()))},
                        {"content", utf8(message.content.value_or(QString()))}};
}

} // namespace

QString roleWireName(LLMRole role)
{
    switch (role) {
    case LLMRole::system:
        return QStringLiteral("system");
    case LLMRole::user:
        return QStringLiteral("user");
    case LLMRole::assistant:
        return QStringLiteral("assistant");
    case LLMRole::tool:
        return QStringLiteral("tool");
    }
    // Reached only for a value outside the enum; with no default label, compilers can warn when a
    // new role is not handled.
    return QStringLiteral("user");
}

ordered_json LLMToolCall::parsedArguments() const
{
    return decodeModelObject(arguments);
}

QString LLMToolCall::toString() const
{
    // The arguments are left out of this text.
    return QStringLiteral("LLMToolCall(id: ") + id + QStringLiteral(", name: ") + name
           + QStringLiteral(")");
}

SystemMessageError::SystemMessageError()
    : std::logic_error("System messages must be extracted before calling toAnthropic(). The "
                       "Anthropic provider passes them as the top-level `system` parameter.")
{}

ordered_json LLMMessage::toOpenAI() const
{
    ordered_json out = ordered_json::object();
    out["role"] = utf8(roleWireName(role));
    // Without content, an assistant message with tool calls sends null and a tool message sends
    // empty text; the others get no content key at all.
    if (content)
        out["content"] = utf8(*content);
    else if (role == LLMRole::assistant && toolCalls)
        out["content"] = nullptr;
    else if (role == LLMRole::tool)
        out["content"] = "";
    if (role == LLMRole::assistant && toolCalls) {
        ordered_json calls = ordered_json::array();
        for (const LLMToolCall &call : *toolCalls) {
            // The arguments go out as the stored text, not as a JSON object; toAnthropic decodes
            // them instead.
            calls.push_back(ordered_json{
                {"id", utf8(call.id)},
                {"type", "function"},
                {"function", {{"name", utf8(call.name)}, {"arguments", utf8(call.arguments)}}}});
        }
        out["tool_calls"] = std::move(calls);
    }
    if (role == LLMRole::tool)
        out["tool_call_id"] = utf8(toolCallId.value_or(QString()));
    return out;
}

ordered_json LLMMessage::toAnthropic() const
{
    if (role == LLMRole::system)
        throw SystemMessageError();
    if (role == LLMRole::tool)
        return ordered_json{{"role", "user"},
                            {"content", ordered_json::array({toolResultBlock(*this)})}};
    // An empty list of calls falls through to the plain text form below.
    if (role == LLMRole::assistant && toolCalls && !toolCalls->empty()) {
        ordered_json blocks = ordered_json::array();
        // Empty text is skipped because the Anthropic API refuses empty text blocks.
        if (content && !content->isEmpty())
            blocks.push_back(ordered_json{{"type", "text"}, {"text", utf8(*content)}});
        for (const LLMToolCall &call : *toolCalls) {
            blocks.push_back(ordered_json{{"type", "tool_use"},
                                          {"id", utf8(call.id)},
                                          {"name", utf8(call.name)},
                                          {"input", call.parsedArguments()}});
        }
        return ordered_json{{"role", "assistant"}, {"content", std::move(blocks)}};
    }
    return ordered_json{{"role", utf8(roleWireName(role))},
                        {"content", utf8(content.value_or(QString()))}};
}

QString LLMMessage::toString() const
{
    // Gives the length of the content, not the content itself.
    return QStringLiteral("LLMMessage(role: LLMRole.") + roleWireName(role)
           + QStringLiteral(", content: ") + QString::number(content ? content->size() : 0)
           + QStringLiteral(" chars, toolCalls: ")
           + QString::number(toolCalls ? toolCalls->size() : 0) + QStringLiteral(")");
}

ordered_json toAnthropicMessages(const std::vector<LLMMessage> &messages)
{
    ordered_json out = ordered_json::array();
    // The step is left to the body, since a run of tool results uses up several messages. An
    // assistant message with two calls, its two results and a user message become three entries:
    // the assistant's, one user entry with two blocks, and the user's.
    for (std::size_t i = 0; i < messages.size();) {
        if (messages[i].role != LLMRole::tool) {
            out.push_back(messages[i].toAnthropic());
            ++i;
            continue;
        }
        ordered_json blocks = ordered_json::array();
        // The Anthropic API expects the results for one assistant message together in the next
        // user message.
        for (; i < messages.size() && messages[i].role == LLMRole::tool; ++i)
            blocks.push_back(toolResultBlock(messages[i]));
        out.push_back(ordered_json{{"role", "user"}, {"content", std::move(blocks)}});
    }
    return out;
}

std::optional<QString> openAiToolChoiceWire(bool toolsSent, LLMToolChoice choice)
{
    // No value tells the caller to leave the field out: the OpenAI API rejects a tool choice sent
    // without tools.
    if (!toolsSent)
        return std::nullopt;
    switch (choice) {
    case LLMToolChoice::automatic:
        return QStringLiteral("auto");
    case LLMToolChoice::required:
        return QStringLiteral("required");
    case LLMToolChoice::none:
        return QStringLiteral("none");
    }
    return QStringLiteral("auto");
}

} // namespace tavrolo::agent_core
