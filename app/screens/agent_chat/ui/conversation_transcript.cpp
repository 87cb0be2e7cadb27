/*
 * Builds a plain text copy of a conversation. conversationToPlainText starts a list of lines with
 * the header and hands it to appendMessage for one message after another; that adds the text, the
 * attachment names and an indented JSON block per tool call, made by toolCallJson. Arguments and
 * results pass through removeAppLogs first, so log entries under the known keys don't reach the
 * text. The lines are joined at the end, and nothing here changes the conversation.
 */
#include "screens/agent_chat/ui/conversation_transcript.h"

#include "features/agent_chat/agent_message_copy_text.h"

#include <QStringList>

#include <array>

namespace tavrolo::agent_chat {
namespace {

// The whole folded key has to match, not a part of it: "App_Logs" and "app-logs" both fold to
// "applogs" and are dropped, while "logsCount" folds to "logscount" and stays.
bool isAppLogKey(const std::string &key)
{
    static constexpr std::array<std::string_view, 5> appLogKeys{
        "logs", "applogs", "applicationlogs", "debuglogs", "consolelogs"};
    QString folded = QString::fromStdString(key).toLower();
    folded.removeIf([](QChar c) { return c.isSpace() || c == u'_' || c == u'-'; });
    const std::string normalized = folded.toStdString();
    return std::ranges::find(appLogKeys, normalized) != appLogKeys.end();
}

// Null arguments and null results are left out rather than written as null. A call carries a
// result only on success and an error only on failure, never both.
Json toolCallJson(const AgentToolResult &toolResult)
{
    Json call = Json::object();
    call["tool"] = toolResult.toolName.toStdString();
    if (toolResult.arguments && !toolResult.arguments->is_null())
        call["arguments"] = removeAppLogs(*toolResult.arguments);
    call["success"] = toolResult.success;
    if (toolResult.success && !toolResult.result.is_null())
        call["result"] = removeAppLogs(toolResult.result);
    if (!toolResult.success && toolResult.error)
        call["error"] = toolResult.error->toStdString();
    return call;
}

void appendMessage(QStringList &lines, const AgentMessage &message)
{
    // The empty line sets the message apart from the header or from the message before it.
    lines << QString();
    lines << (message.type == AgentMessageType::user ? QStringLiteral("User")
                                                     : QStringLiteral("Assistant"))
                 + QStringLiteral(" (") + message.timestamp.toIso8601String() + u')';
    const QString text = AgentMessageCopyText::messageToCopyText(message);
    // Trimming serves only the test for emptiness; text that has something in it is copied with
    // its own white space.
    lines << (text.trimmed().isEmpty() ? QStringLiteral("(empty)") : text);
    if (!message.attachments.empty()) {
        lines << QString() << QStringLiteral("Attachments:");
        for (const AgentAttachment &attachment : message.attachments)
            lines << QStringLiteral("- ") + attachment.getDisplayName();
    }
    if (!message.toolResults.empty()) {
        lines << QString() << QStringLiteral("Tool calls:");
        for (const AgentToolResult &toolResult : message.toolResults)
            lines << QString::fromStdString(toolCallJson(toolResult).dump(2));
    }
}

} // namespace

// Builds a new value from the bottom up and leaves the input as it was. A matching key goes with
// everything under it, but its container stays even when emptied: {"a": {"logs": [1]}} becomes
// {"a": {}}.
Json removeAppLogs(const Json &value)
{
    if (value.is_array()) {
        Json cleaned = Json::array();
        for (const Json &element : value)
            cleaned.push_back(removeAppLogs(element));
        return cleaned;
    }
    if (value.is_object()) {
        Json cleaned = Json::object();
        for (const auto &[key, entry] : value.items()) {
            if (!isAppLogKey(key))
                cleaned[key] = removeAppLogs(entry);
        }
        return cleaned;
    }
    return value;
}

QString conversationToPlainText(const AgentConversation &conversation)
{
    QStringList lines{
        QStringLiteral("Conversation: ") + conversation.title(),
        QStringLiteral("Created: ") + conversation.createdAt().toIso8601String(),
        QStringLiteral("Updated: ") + conversation.updatedAt().toIso8601String(),
    };
    for (const SharedMessage &message : conversation.messages()) {
        if (message->type == AgentMessageType::user || message->type == AgentMessageType::assistant)
            appendMessage(lines, *message);
    }
    QString text = lines.join(u'\n');
    qsizetype end = text.size();
    // Only the end is trimmed, for example when the last message closes with line breaks. The test
    // for end > 0 comes first, so the index never falls below zero.
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

} // namespace tavrolo::agent_chat
