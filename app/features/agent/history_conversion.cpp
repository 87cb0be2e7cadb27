/*
 * Turns stored chat entries, which are loose JSON, into the typed messages a model provider takes.
 * A plain entry becomes one message; an assistant entry with usable tool results goes through
 * toolTurnOf, which pairs calls with their results, and then appendToolTurn, which writes the
 * messages. No state is kept between calls, and the output follows the order of the history.
 * Damage costs as little as possible: a bad tool result loses only itself, while a bad role,
 * content or tool result list loses the entry.
 */
#include "features/agent/history_conversion.h"

#include "common/json_member.h"
#include "logging/log_manager.h"

#include <utility>

namespace tavrolo::agent {

namespace {

using agent_core::LLMMessage;
using agent_core::LLMRole;
using agent_core::LLMToolCall;

struct RoleRow
{
    const char *name;
    LLMRole role;
};

constexpr RoleRow roleRows[] = {
    {"user", LLMRole::user},
    {"assistant", LLMRole::assistant},
    {"system", LLMRole::system},
    {"tool", LLMRole::tool},
};

// The match is exact and an unknown name counts as user, so the entry's text still reaches the
// model: "Assistant" with a capital is sent as a user message.
LLMRole roleOf(const QString &name)
{
    for (const RoleRow &row : roleRows) {
        if (name == QLatin1String(row.name))
            return row.role;
    }
    return LLMRole::user;
}

/// A stored value as the model reads it: "{}" for none, a text as it is, else compact JSON.
QString valueText(const Json *value)
{
    if (!value || value->is_null())
        return QStringLiteral("{}");
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
    // would throw and end the whole conversion.
    return QString::fromStdString(value->dump(-1, ' ', false, Json::error_handler_t::replace));
}

/// The text under key: fallback when it is missing or null, none when it is not a text.
std::optional<QString> textEntry(const Json &map, const char *key, const QString &fallback)
{
    const Json *value = common::jsonMember(map, key);
    if (!value || value->is_null())
        return fallback;
    // A wrong type gives none instead of the fallback, so that callers can tell a damaged entry
    // from one that merely lacks the key.
    if (!value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

void warnSkipped(std::size_t index, const char *why)
{
    logging::getLogger().warning(QStringLiteral("Skipped chat history entry ")
                                 + QString::number(index) + QStringLiteral(": ")
                                 + QLatin1String(why));
}

/// The tool results of an assistant entry that name a call, each with its call.
struct ToolTurn
{
    std::vector<LLMToolCall> calls;
    // Parallel to calls: results[i] answers calls[i]. The pointers lead into the caller's history,
    // which must stay alive and unchanged while the turn is in use.
    std::vector<const Json *> results;
};

ToolTurn toolTurnOf(const Json &toolResults, std::size_t index)
{
    ToolTurn turn;
    for (const Json &result : toolResults) {
        if (!result.is_object()) {
            warnSkipped(index, "a tool result is not a map");
            continue;
        }
        const std::optional<QString> id = textEntry(result, "toolCallId", QString());
        const std::optional<QString> name = textEntry(result, "toolName", QString());
        if (!id || !name) {
            warnSkipped(index, "a tool result's call id or tool name is not a text");
            continue;
        }
        // A missing id or name arrives here as the empty fallback. Such a result is dropped
        // without a warning, since a tool message needs both to be tied to its call.
        if (id->isEmpty() || name->isEmpty())
            continue;
        turn.calls.push_back({*id, *name, valueText(common::jsonMember(result, "arguments"))});
        turn.results.push_back(&result);
    }
    return turn;
}

// A missing or null flag counts as success, as does true. False and any non-boolean, such as the
// text "true", count as failure, and the caller then reads "error" instead of "result".
bool succeeded(const Json &result)
{
    const Json *success = common::jsonMember(result, "success");
    return !success || success->is_null() || (success->is_boolean() && success->get<bool>());
}

void appendToolTurn(std::vector<LLMMessage> &out, const QString &content, ToolTurn turn)
{
    // The calls are copied into this message, not moved, because the loop below still takes their
    // ids and names.
    out.push_back({.role = LLMRole::assistant,
                   .content = content.isEmpty() ? std::nullopt : std::optional<QString>(content),
                   .toolCalls = turn.calls,
                   .toolCallId = std::nullopt,
                   .toolName = std::nullopt});
    for (std::size_t i = 0; i < turn.calls.size(); ++i) {
        const Json &result = *turn.results[i];
        const Json *answer = common::jsonMember(result, succeeded(result) ? "result" : "error");
        // If the chosen member is missing, the content is "{}", so each call announced above still
        // gets its answer.
        out.push_back({.role = LLMRole::tool,
                       .content = valueText(answer),
                       .toolCalls = std::nullopt,
                       .toolCallId = std::move(turn.calls[i].id),
                       .toolName = std::move(turn.calls[i].name)});
    }
}

} // namespace

std::vector<LLMMessage> convertHistory(const ChatHistory &history)
{
    std::vector<LLMMessage> out;
    // Only a starting size: an assistant entry with three usable results grows into four messages.
    out.reserve(history.size());
    for (std::size_t index = 0; index < history.size(); ++index) {
        const Json &entry = history[index];
        if (!entry.is_object()) {
            warnSkipped(index, "not a map");
            continue;
        }
        const std::optional<QString> role = textEntry(entry, "role", QStringLiteral("user"));
        const std::optional<QString> content = textEntry(entry, "content", QString());
        if (!role || !content) {
            warnSkipped(index, "its role or content is not a text");
            continue;
        }
        const Json *toolResults = common::jsonMember(entry, "toolResults");
        if (*role == QLatin1String("assistant") && toolResults && !toolResults->is_null()) {
            if (!toolResults->is_array()) {
                warnSkipped(index, "its tool results are not a list");
                continue;
            }
            ToolTurn turn = toolTurnOf(*toolResults, index);
            // When no result names a call, the entry falls through and is sent below as plain
            // assistant text.
            if (!turn.calls.empty()) {
                appendToolTurn(out, *content, std::move(turn));
                continue;
            }
        }
        out.push_back({.role = roleOf(*role),
                       .content = *content,
                       .toolCalls = std::nullopt,
                       .toolCallId = std::nullopt,
                       .toolName = std::nullopt});
    }
    return out;
}

} // namespace tavrolo::agent
