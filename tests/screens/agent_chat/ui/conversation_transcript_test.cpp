/*
 * Checks the plain-text export of a conversation and the filter that strips log keys from tool
 * JSON. A helper builds each message, a second one puts them into a conversation with a fixed
 * title and update time, and the exported text is compared with a literal as a whole. The creation
 * time is not fixed, so the expected header reads it back from the conversation under test; header
 * and export must therefore come from the same object.
 */
#include "screens/agent_chat/ui/conversation_transcript.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using common::DateTime;

// The content doubles as the id, so two messages with the same text would also share an id.
SharedMessage message(AgentMessageType type,
                      const QString &content,
                      const DateTime &timestamp,
                      std::vector<AgentToolResult> toolResults = {},
                      std::vector<AgentAttachment> attachments = {})
{
    AgentMessage made;
    made.id = content;
    made.type = type;
    made.content = content;
    made.timestamp = timestamp;
    made.toolResults = std::move(toolResults);
    made.attachments = std::move(attachments);
    return std::make_shared<const AgentMessage>(std::move(made));
}

AgentConversation conversationOf(std::vector<SharedMessage> messages)
{
    // Setting the update time makes the "Updated" line a constant; its 250 milliseconds show up as
    // ".250Z".
    return AgentConversation::create(QStringLiteral("Weekly plan"))
        .copyWith({.messages = std::move(messages),
                   .updatedAt = DateTime::utc(2024, 4, 1, 9, 15, 0, 250)});
}

// Ends without a line break, so it can stand alone as the full text of a conversation with nothing
// to print, or be continued by a literal that opens with one.
QString header(const AgentConversation &conversation)
{
    return QStringLiteral("Conversation: Weekly plan\nCreated: ")
           + conversation.createdAt().toIso8601String()
           + QStringLiteral("\nUpdated: 2024-04-01T09:15:00.250Z");
}

TEST(ConversationTranscriptTest, WritesUserAndAssistantMessagesWithAttachmentsAndToolCalls)
{
    const DateTime asked = DateTime::utc(2024, 4, 1, 9, 0);
    const DateTime answered = DateTime::utc(2024, 4, 1, 9, 1);
    AgentToolResult failed;
    failed.toolName = QStringLiteral("query");
    // A result next to an error: the expected block prints the error and leaves the result out.
    failed.result = Json{{"ignored", true}};
    failed.error = QStringLiteral("No table");
    AgentToolResult succeeded;
    succeeded.toolName = QStringLiteral("sleep");
    succeeded.success = true;
    // The "app_logs" entry must vanish on export, leaving "hours" alone in the expected result.
    succeeded.result = Json{{"hours", 7.5}, {"app_logs", {"x"}}};
    succeeded.arguments = Json{{"days", 7}};
    AgentToolResult nullResult;
    nullResult.toolName = QStringLiteral("noop");
    nullResult.success = true;
    // Null arguments count as none: the expected block has neither an "arguments" nor a "result"
    // key.
    nullResult.arguments = Json(nullptr);
    // The system and error messages must leave no trace, while the blank assistant message still
    // gets its heading, "(empty)" and its three tool calls.
    const AgentConversation conversation = conversationOf({
        message(AgentMessageType::user,
                QStringLiteral("How did I sleep?"),
                asked,
                {},
                {TrainingSessionTemplateAttachment{.templateId = QStringLiteral("t"),
                                                   .templateName = QStringLiteral("Tempo")}}),
        message(AgentMessageType::system, QStringLiteral("hidden"), asked),
        message(AgentMessageType::assistant,
                QStringLiteral("   "),
                answered,
                {failed, succeeded, nullResult}),
        message(AgentMessageType::error, QStringLiteral("hidden too"), answered),
    });

    const QString expected = header(conversation) + QStringLiteral(R"(

User (2024-04-01T09:00:00.000Z)
How did I sleep?

Attachments:
- Template: Tempo

Assistant (2024-04-01T09:01:00.000Z)
(empty)

Tool calls:
{
  "tool": "query",
  "success": false,
  "error": "No table"
}
{
  "tool": "sleep",
  "arguments": {
    "days": 7
  },
  "success": true,
  "result": {
    "hours": 7.5
  }
}
{
  "tool": "noop",
  "success": true
})");
    EXPECT_EQ(conversationToPlainText(conversation), expected);
}

TEST(ConversationTranscriptTest, HasNoTrailingWhiteSpaceAndSkipsOtherMessageKinds)
{
    // With no printable message the text stops right after the header, without a blank line.
    const AgentConversation onlySystem = conversationOf(
        {message(AgentMessageType::system, QStringLiteral("setup"), DateTime::utc(2024, 4, 1))});
    EXPECT_EQ(conversationToPlainText(onlySystem), header(onlySystem));

    // The space and both line breaks after "Hi" have to go.
    const AgentConversation trailing = conversationOf(
        {message(AgentMessageType::user, QStringLiteral("Hi \n\n"), DateTime::utc(2024, 4, 1))});
    const QString text = conversationToPlainText(trailing);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nHi"))) << text.toStdString();
}

TEST(ConversationTranscriptTest, RemovesAppLogKeysAtAnyDepthAndKeepsLookalikes)
{
    // Case, spaces, hyphens and underscores make no difference to a match, but the whole key has
    // to match: "log" and "logsCount" stay. The nested rows show that lists inside lists are
    // searched too.
    const Json value = Json::parse(R"({
        "app_logs": [1],
        "App Logs": "x",
        "DEBUG-LOGS": {},
        "consoleLogs": 1,
        "logs": 2,
        "application_logs": 3,
        "log": "kept",
        "logsCount": 4,
        "rows": [{"Logs": 1, "value": 2}, [{"debug_logs": 1, "n": {"console-logs": 0, "m": 1}}]],
        "plain": [1, "two", null]
    })");
    const Json expected = Json::parse(R"({
        "log": "kept",
        "logsCount": 4,
        "rows": [{"value": 2}, [{"n": {"m": 1}}]],
        "plain": [1, "two", null]
    })");
    EXPECT_EQ(removeAppLogs(value), expected);
    // A bare string that reads like a log key is a value, so it is kept.
    EXPECT_EQ(removeAppLogs(Json("logs")), Json("logs"));
}

} // namespace
} // namespace tavrolo::agent_chat
