/*
 * Checks the conversation value type: creation, message changes, storage and the list preview. Its
 * operations return a changed copy, so the tests keep the original and compare it with the result.
 * A revision number that starts at 0 and rises with message changes runs through most of these
 * checks.
 */
#include "features/agent_chat/chat_conversation.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

// Each addMessage returns a new conversation, so the result must be assigned back. Each one also
// raises the revision by one, which is why three messages give revision 3 below.
AgentConversation withMessages(const std::vector<AgentMessage> &messages)
{
    AgentConversation conversation = AgentConversation::create(QStringLiteral("New Chat"));
    for (const AgentMessage &message : messages)
        conversation = conversation.addMessage(message);
    return conversation;
}

TEST(ChatConversationTest, ANewConversationStartsAtVersionTwoRevisionZero)
{
    const AgentConversation conversation = AgentConversation::create(QStringLiteral("New Chat"));
    EXPECT_FALSE(conversation.id().isEmpty());
    EXPECT_TRUE(std::ranges::all_of(conversation.id(), [](QChar c) { return c.isDigit(); }));
    EXPECT_EQ(conversation.createdAt(), conversation.updatedAt());
    EXPECT_EQ(conversation.schemaVersion(), 2);
    EXPECT_EQ(conversation.conversationRevision(), 0);
    EXPECT_EQ(conversation.toJson().begin().key(), "schemaVersion");
}

// Ids become file names: two conversations made at once must not share one.
TEST(ChatConversationTest, ConversationsMadeInOneMillisecondGetTwoIds)
{
    // The set drops duplicates, so its size reaches 20 only if all the ids differ.
    std::set<QString> ids;
    for (int i = 0; i < 20; ++i)
        ids.insert(AgentConversation::create(QStringLiteral("New Chat")).id());
    EXPECT_EQ(ids.size(), 20U);
}

TEST(ChatConversationTest, MessageChangesRaiseTheRevision)
{
    const AgentMessage first = AgentMessage::user(QStringLiteral("one"));
    const AgentMessage answer = AgentMessage::assistant();
    const AgentMessage second = AgentMessage::user(QStringLiteral("two"));
    const AgentConversation three = withMessages({first, answer, second});
    EXPECT_EQ(three.conversationRevision(), 3);

    // Keeps the named message and drops the two after it. The whole cut counts as one change, from
    // revision 3 to 4.
    const AgentConversation cut = three.removeMessagesAfterPoint(first.id);
    EXPECT_EQ(cut.conversationRevision(), 4);
    EXPECT_EQ(cut.messages().size(), 1U);
    // Cutting after the last message removes nothing but still raises the revision. An unknown id,
    // in contrast, returns an equal conversation with its revision unchanged.
    EXPECT_EQ(three.removeMessagesAfterPoint(second.id).conversationRevision(), 4);
    EXPECT_EQ(three.removeMessagesAfterPoint(QStringLiteral("none")), three);

    // The id of an assistant message does not name a user's turn, so nothing is removed.
    EXPECT_EQ(three.removeUserMessageAndResponse(answer.id), three);
    const AgentConversation withoutTurn = three.removeUserMessageAndResponse(first.id);
    ASSERT_EQ(withoutTurn.messages().size(), 1U);
    EXPECT_EQ(withoutTurn.messages()[0]->id, second.id);

    // With no answer between them, removing the first user message must leave the next one in
    // place.
    const AgentConversation twoUsers = withMessages({first, second});
    EXPECT_EQ(twoUsers.removeUserMessageAndResponse(first.id).messages().size(), 1U);

    // An unknown id replaces and adds nothing, so three messages remain, yet the revision goes up.
    const AgentConversation updated = three.updateMessage(QStringLiteral("none"), first);
    EXPECT_EQ(updated.conversationRevision(), 4);
    EXPECT_EQ(updated.messages().size(), 3U);
}

TEST(ChatConversationTest, WritingAReadConversationGivesTheSameJson)
{
    AgentConversation conversation =
        AgentConversation::create(QStringLiteral("Plans"), Json::parse(R"({"mode":"widget"})"));
    conversation = conversation.addMessage(AgentMessage::user(QStringLiteral("hi")));
    const Json first = conversation.toJson();
    const AgentConversation read = AgentConversation::fromJson(first);
    // Comparing the dumped text covers key order as well as values.
    EXPECT_EQ(read.toJson().dump(), first.dump());
    EXPECT_EQ(read, conversation);
}

TEST(ChatConversationTest, AnOldStoredConversationReadsAsVersionOne)
{
    Json stored =
        withMessages(std::vector<AgentMessage>(5, AgentMessage::user(QStringLiteral("x"))))
            .toJson();
    // Removes the keys that a version 1 record lacks. On reading, the version becomes 1, the
    // revision is taken from the number of messages, 5, and the conversation counts as active.
    stored.erase("schemaVersion");
    stored.erase("conversationRevision");
    stored.erase("isActive");
    const AgentConversation read = AgentConversation::fromJson(stored);
    EXPECT_EQ(read.schemaVersion(), 1);
    EXPECT_EQ(read.conversationRevision(), 5);
    EXPECT_TRUE(read.isActive());
}

TEST(ChatConversationTest, ReopeningMarksInterruptedTurnsOnce)
{
    // The assistant message is still unfinished, as if the app had closed during the answer.
    const AgentConversation stored =
        withMessages({AgentMessage::user(QStringLiteral("q")), AgentMessage::assistant()});
    const AgentConversation marked = stored.markInterruptedTurns();
    EXPECT_EQ(marked.conversationRevision(), stored.conversationRevision() + 1);
    EXPECT_EQ(marked.messages()[1]->status, AgentMessageStatus::cancelled);
    EXPECT_EQ(marked.messages()[0], stored.messages()[0]) << "unchanged messages are shared";
    // A second pass finds nothing left to mark and must not raise the revision again.
    EXPECT_EQ(marked.markInterruptedTurns(), marked);
}

TEST(ChatConversationTest, ThePreviewIsCutAfterAHundredCharacters)
{
    // Returns the preview of a conversation with one user message, or an empty string when there
    // is none.
    const auto previewOf = [](const QString &content) {
        return ConversationMetadata::fromConversation(withMessages({AgentMessage::user(content)}))
            .preview.value_or(QString());
    };
    // 101 characters become 100 plus three dots, hence 103; exactly 100 stay as they are.
    EXPECT_EQ(previewOf(QString(101, u'a')).size(), 103);
    EXPECT_EQ(previewOf(QString(100, u'a')), QString(100, u'a'));
    // An emoji across the cut is left out whole, never split into half a pair.
    const QString emojiAtCut = QString(99, u'a') + QStringLiteral("😀") + QStringLiteral("bc");
    // The emoji fills units 100 and 101, so the cut falls back to 99 letters before the dots.
    const QString preview = previewOf(emojiAtCut);
    EXPECT_EQ(preview, QString(99, u'a') + QStringLiteral("..."));
    // Without messages there is no preview at all, as opposed to an empty one.
    EXPECT_FALSE(ConversationMetadata::fromConversation(AgentConversation::create("x")).preview);
}

} // namespace
} // namespace tavrolo::agent_chat
