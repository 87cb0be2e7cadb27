/*
 * Exercises the chat state holder, its delayed saving, the session store that keeps holders by
 * key, the lookup of a chat scope through QObject parents, title making and message change
 * tracking. Most saving tests follow one path: a message changes the holder, the test clock is
 * advanced past the delay, settle() runs the event loop, and stored() reads the conversation back
 * from the history. The clock decides when a save is due and the loop lets it finish, so both
 * steps are needed, in that order. Holders built without a history work in memory alone.
 */
#include "features/agent_chat/agent_chat_provider.h"
#include "features/agent_chat/agent_chat_sessions.h"
#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/chat_history_in_temp_home.h"
#include "features/agent_chat/message_change_tracker.h"
#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/log_capture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using namespace std::chrono_literals;
using tavrolo::testing::awaitTask;

/// Lets queued saves finish: they run on the loop after the timer fired.
void settle()
{
    QElapsedTimer elapsed;
    elapsed.start();
    // This is 100 ms of real time and does not move the test clock: a save that is not yet due
    // stays unwritten however long the loop runs.
    while (elapsed.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ChatSessionTest : public ::testing::Test, protected ChatHistoryInTempHome
{
protected:
    // Gives a holder that runs on the fixture's clock and saves into its history. The history must
    // be set before the first change that a test wants saved, since a holder without one schedules
    // nothing.
    std::shared_ptr<AgentChatStateNotifier> linkedHolder()
    {
        auto holder = std::make_shared<AgentChatStateNotifier>(clock);
        holder->setHistoryProvider(history);
        return holder;
    }

    // Reads through the history and not from a holder's memory, so a value here shows that the
    // conversation was really written.
    std::optional<AgentConversation> stored(const QString &id)
    {
        return awaitTask(history->loadConversation(id));
    }
};

TEST_F(ChatSessionTest, OnlyTheLastUpdateWithinHalfASecondIsWritten)
{
    auto holder = linkedHolder();
    holder->createConversation(QStringLiteral("Plans"));
    const QString id = holder->state().currentConversation->id();
    holder->addMessage(AgentMessage::user(QStringLiteral("first")));
    clock->advance(200ms);
    holder->addMessage(AgentMessage::user(QStringLiteral("second")));
    // The second message, at 200 ms, restarts the wait, so the save is due at 700 ms. The clock
    // now stands at 699, well past the 500 that the first message alone would have given.
    clock->advance(499ms);
    settle();
    EXPECT_FALSE(stored(id).has_value())
        << "written before 500 ms had passed since the last update";

    clock->advance(1ms);
    settle();
    const auto written = stored(id);
    ASSERT_TRUE(written.has_value());
    ASSERT_EQ(written->messages().size(), 2U);
    EXPECT_EQ(written->messages().back()->content, QStringLiteral("second"));
}

TEST_F(ChatSessionTest, ClearingASessionWritesItsPendingSave)
{
    AgentChatSessions sessions(clock);
    auto holder = sessions.getOrCreate(QStringLiteral("agent_chat_widget_add_7"))->notifier;
    holder->setHistoryProvider(history);
    holder->createConversation(QStringLiteral("Widget"));
    const QString id = holder->state().currentConversation->id();
    holder->addMessage(AgentMessage::user(QStringLiteral("a chart of my runs")));

    // The clock is not advanced in this test, so the write has to come from clear() itself. The
    // local shared pointer keeps the holder alive afterwards, which lets the test call it once
    // more below.
    sessions.clear(QStringLiteral("agent_chat_widget_add_7"));
    settle();
    const auto written = stored(id);
    ASSERT_TRUE(written.has_value()) << "the last change before closing was lost";
    EXPECT_EQ(written->messages().size(), 1U);

    // The disposed holder schedules nothing more.
    holder->addMessage(AgentMessage::user(QStringLiteral("late")));
    EXPECT_FALSE(holder->hasPendingSave());
}

TEST_F(ChatSessionTest, EndingTheSessionsWritesEveryPendingSave)
{
    QString id;
    {
        AgentChatSessions sessions(clock);
        // Locals die in reverse order: this pointer is released first and the session store last,
        // so the pending save has to be written as the store goes away, with the clock unmoved.
        auto holder = sessions.getOrCreate(QStringLiteral("ai_side_panel_chat"))->notifier;
        holder->setHistoryProvider(history);
        holder->createConversation(QStringLiteral("Panel"));
        id = holder->state().currentConversation->id();
        holder->addMessage(AgentMessage::user(QStringLiteral("last words")));
    }
    settle();
    const auto written = stored(id);
    ASSERT_TRUE(written.has_value()) << "the change made just before quitting was lost";
    EXPECT_EQ(written->messages().size(), 1U);
}

// A chat's last change still waiting when the user moves to a new chat is written, not dropped
// for the new chat's: both keep their last words.
TEST_F(ChatSessionTest, AChangeWaitingInOneChatIsWrittenWhenAnotherChatChanges)
{
    auto holder = linkedHolder();
    holder->createConversation(QStringLiteral("Rides"));
    const QString firstId = holder->state().currentConversation->id();
    holder->addMessage(AgentMessage::user(QStringLiteral("How often did I ride?")));
    const AgentMessage answer = AgentMessage::assistant();
    holder->addMessage(answer);
    // Lets the first save go out, so that the question and the unfinished answer are stored and
    // the update below is the only change waiting when the chats switch.
    clock->advance(600ms);
    settle();
    // The answer's end: written 500 ms on unless something else is.
    holder->updateMessage(answer.id,
                          answer.copyWith({.content = QStringLiteral("Twice."),
                                           .status = AgentMessageStatus::completed,
                                           .isStreaming = false}));
    clock->advance(100ms);
    holder->createConversation(QStringLiteral("Sleep"));
    const QString secondId = holder->state().currentConversation->id();
    holder->addMessage(AgentMessage::user(QStringLiteral("How did I sleep?")));
    // The update was made at 600 ms and the new chat's message at 700, so at 1200 ms both waits of
    // 500 ms have run out.
    clock->advance(500ms);
    settle();

    const auto first = stored(firstId);
    ASSERT_TRUE(first.has_value()) << "the first chat's last change was dropped";
    ASSERT_EQ(first->messages().size(), 2U);
    // This chat was already stored once, so its mere presence proves little. The new text and the
    // ended streaming show that the later change arrived.
    EXPECT_EQ(first->messages().back()->content, QStringLiteral("Twice."));
    EXPECT_FALSE(first->messages().back()->isStreaming);
    const auto second = stored(secondId);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->messages().size(), 1U);
}

// A conversation deleted while its last change waits to be written stays deleted: neither the
// timer nor the end of the session writes it back.
TEST_F(ChatSessionTest, ADeletedConversationIsNotWrittenBackByItsPendingSave)
{
    QString deletedId;
    QString keptId;
    {
        AgentChatSessions sessions(clock);
        auto holder = sessions.getOrCreate(QStringLiteral("agent_chat_palette"))->notifier;
        holder->setHistoryProvider(history);
        holder->createConversation(QStringLiteral("Kept"));
        keptId = holder->state().currentConversation->id();
        holder->addMessage(AgentMessage::user(QStringLiteral("kept words")));
        awaitTask(holder->persistCurrentConversationNow());
        holder->createConversation(QStringLiteral("Sleep"));
        deletedId = holder->state().currentConversation->id();
        holder->addMessage(AgentMessage::user(QStringLiteral("How did I sleep?")));
        awaitTask(holder->persistCurrentConversationNow());
        // Both chats are stored by now. This message adds a waiting save to a chat that already
        // has a stored copy, so the deletion has to deal with the copy and the save alike.
        holder->addMessage(AgentMessage::user(QStringLiteral("And last week?")));
        ASSERT_TRUE(holder->hasPendingSave());

        awaitTask(holder->deleteConversationFromHistory(deletedId));
        EXPECT_FALSE(holder->hasPendingSave());
        // Twice the 500 ms delay, so a save still waiting for the deleted id would be due.
        clock->advance(1s);
        settle();
        EXPECT_FALSE(stored(deletedId).has_value()) << "the timer wrote the deleted chat back";
    }
    // The session store has just been destroyed, which writes pending saves. This gives such a
    // write time to show up before the check.
    settle();
    EXPECT_FALSE(stored(deletedId).has_value()) << "the session's end wrote the deleted chat back";
    // Deleting one chat must leave the other's stored copy in place.
    EXPECT_TRUE(stored(keptId).has_value());
}

TEST_F(ChatSessionTest, AFailedAutomaticSaveIsLoggedAsAWarning)
{
    tavrolo::testing::LogCapture log;
    // The application folder is a file, so no chats folder can be made under it.
    QFile blocker(appFolder);
    // The folder is made first because opening a file for writing does not create missing folders.
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("documents"))));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto holder = linkedHolder();
    holder->createConversation(QStringLiteral("Plans"));
    holder->addMessage(AgentMessage::user(QStringLiteral("hello")));
    clock->advance(500ms);
    settle();
    const QStringList warnings = log.messages(logging::LogLevel::Warning);
    // Only the start of the message is matched, so the details of the failure after it may vary.
    EXPECT_TRUE(std::ranges::any_of(warnings, [](const QString &message) {
        return message.startsWith(QStringLiteral("Failed to save conversation"));
    })) << warnings.join(u'\n').toStdString();
}

TEST_F(ChatSessionTest, WithoutHistoryNothingIsScheduledOrLoaded)
{
    // No history is set, so the message stays in memory with no save pending, and a load answers
    // false.
    AgentChatStateNotifier holder(clock);
    holder.createConversation(QStringLiteral("Plans"));
    holder.addMessage(AgentMessage::user(QStringLiteral("hello")));
    EXPECT_FALSE(holder.hasPendingSave());
    EXPECT_FALSE(awaitTask(holder.loadConversationFromHistory(QStringLiteral("1"))));
}

// One row of the title table: the title given at creation, the first user message, and the title
// expected after it.
struct TitleCase
{
    const char *title;
    QString text;
    QString expected;
};

TEST(ChatTitleTest, AUserMessageNamesOnlyAPlaceholderConversation)
{
    // A long message is cut at the last space within its first 50 characters. Here that space is
    // at index 44, so 44 characters are kept and "..." follows. The two assertions below guard the
    // sample itself, since a change to its wording would move the space.
    const QString sixty =
        QStringLiteral("Were my long runs this spring much faster in autumnal month?");
    ASSERT_EQ(sixty.size(), 60);
    ASSERT_EQ(sixty.left(50).lastIndexOf(u' '), 44);
    // With no space to cut at, 51 characters become 50 and "...", while the row with exactly 50
    // stays whole.
    const QString fiftyOne(51, u'x');
    // "New Chat" and "New Conversation" count as placeholders, and case matters: "New chat" keeps
    // its title, as the Finnish one does. Spaces around the message are trimmed before it becomes
    // a title.
    const TitleCase cases[] = {
        {"New Chat", sixty, sixty.left(44) + QStringLiteral("...")},
        {"New Conversation",
         QStringLiteral("  short question  "),
         QStringLiteral("short question")},
        {"New Chat", QString(50, u'y'), QString(50, u'y')},
        {"New Chat", fiftyOne, QString(50, u'x') + QStringLiteral("...")},
        {"New chat", QStringLiteral("hello"), QStringLiteral("New chat")},
        {"Uusi keskustelu", QStringLiteral("hei"), QStringLiteral("Uusi keskustelu")},
        {"Intervals", QStringLiteral("hello"), QStringLiteral("Intervals")},
    };
    for (const TitleCase &c : cases) {
        AgentChatStateNotifier holder;
        holder.createConversation(QString::fromUtf8(c.title));
        holder.addMessage(AgentMessage::user(c.text));
        EXPECT_EQ(holder.state().currentConversation->title(), c.expected) << c.title;
    }

    AgentChatStateNotifier holder;
    holder.createConversation(QStringLiteral("New Chat"));
    // An assistant message does not name the chat. The first user message does, and as "first" is
    // no placeholder, the second leaves the title alone.
    holder.addMessage(AgentMessage::assistant());
    EXPECT_EQ(holder.state().currentConversation->title(), QStringLiteral("New Chat"));
    holder.addMessage(AgentMessage::user(QStringLiteral("first")));
    holder.addMessage(AgentMessage::user(QStringLiteral("second")));
    EXPECT_EQ(holder.state().currentConversation->title(), QStringLiteral("first"));
}

TEST(ChatTitleTest, ACutNeverSplitsASurrogatePair)
{
    // The emoji takes two UTF-16 units, at indices 49 and 50, so a plain cut after 50 units would
    // keep only its first half. The title drops the whole character and keeps the 49 letters.
    const QString text = QString(49, u'a') + QStringLiteral("\U0001F3C3") + QStringLiteral("bbb");
    const QString title = titleFromFirstMessage(text);
    EXPECT_EQ(title, QString(49, u'a') + QStringLiteral("..."));
}

TEST(ChatStateTest, OperationsThatChangeNothingNotifyNobody)
{
    AgentChatStateNotifier holder;
    QSignalSpy changes(&holder, &AgentChatStateNotifier::changed);
    holder.initialize();
    holder.setLoading(false);
    // No conversation is open, so the message has nowhere to go and no signal is sent.
    holder.addMessage(AgentMessage::user(QStringLiteral("no conversation")));
    holder.setCurrentProcessingMessageId(std::nullopt);
    EXPECT_EQ(changes.count(), 0);

    holder.setLoading(true);
    // Setting an error also ends loading, within the same signal: the two calls together give a
    // count of 2.
    holder.setError(QStringLiteral("boom"));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(holder.state().isLoading);
    EXPECT_EQ(holder.state().error, QStringLiteral("boom"));

    holder.setCurrentProcessingMessageId(QStringLiteral("m1"));
    EXPECT_EQ(holder.state().currentProcessingMessageId, QStringLiteral("m1"));
    // When a new value and the clear flag are given together, the flag wins: the id becomes
    // neither "m1" nor "m2" but empty.
    const AgentChatState cleared =
        holder.state().copyWith({.currentProcessingMessageId = QStringLiteral("m2"),
                                 .clearCurrentProcessingMessageId = true});
    EXPECT_FALSE(cleared.currentProcessingMessageId.has_value());
}

TEST(ChatStateTest, DeletingTheOpenConversationOpensTheLastAdded)
{
    AgentChatStateNotifier holder;
    holder.createConversation(QStringLiteral("a"));
    holder.createConversation(QStringLiteral("b"));
    holder.createConversation(QStringLiteral("c"));
    // The ids are read while all three chats exist, because the list shrinks with each deletion.
    const QString a = holder.state().conversations[0].id();
    const QString b = holder.state().conversations[1].id();
    // "c" is open, being the latest created. Deleting it opens "b", now the last in the list.
    // Deleting "a", which is not open, leaves "b" open, and deleting "b" leaves nothing to open.
    holder.deleteConversation(holder.state().currentConversation->id());
    ASSERT_EQ(holder.state().conversations.size(), 2U);
    EXPECT_EQ(holder.state().currentConversation->id(), b);

    holder.deleteConversation(a);
    EXPECT_EQ(holder.state().currentConversation->id(), b);
    holder.deleteConversation(b);
    EXPECT_TRUE(holder.state().conversations.empty());
    EXPECT_FALSE(holder.state().currentConversation.has_value());
}

TEST_F(ChatSessionTest, LoadingReplacesAKnownEntryAndStoresInterruptionMarks)
{
    auto holder = linkedHolder();
    holder->createConversation(QStringLiteral("Run"));
    AgentMessage streaming = AgentMessage::assistant();
    holder->addMessage(AgentMessage::user(QStringLiteral("question")));
    holder->addMessage(streaming);
    const QString id = holder->state().currentConversation->id();
    // Stores the chat while its answer is still streaming, as if the program had stopped midway.
    // The two assertions below make sure that this starting point was reached.
    awaitTask(holder->persistCurrentConversationNow());
    ASSERT_TRUE(stored(id).has_value());
    ASSERT_TRUE(stored(id)->messages().back()->isStreaming);

    // The id is already in the holder's list, so the loaded copy takes the place of that entry and
    // the count stays 1. Loading must leave no delayed save behind and automatic saving switched
    // on.
    EXPECT_TRUE(awaitTask(holder->loadConversationFromHistory(id)));
    EXPECT_EQ(holder->state().conversations.size(), 1U);
    EXPECT_FALSE(holder->hasPendingSave());
    EXPECT_TRUE(holder->autoSaveEnabled());
    const auto again = stored(id);
    ASSERT_TRUE(again.has_value());
    // Whatever the load changed in the conversation must be in the store too. The clock has not
    // moved, so the load has to write it without the help of the delayed save.
    EXPECT_EQ(*again, *holder->state().currentConversation)
        << "the interrupted mark was not stored";
    EXPECT_FALSE(awaitTask(holder->loadConversationFromHistory(QStringLiteral("404"))));
}

TEST_F(ChatSessionTest, TheStoreKeepsOneSessionPerKeyUntilCleared)
{
    AgentChatSessions sessions(clock);
    EXPECT_EQ(sessions.primaryNotifier(), nullptr);
    QObject outside;
    // With no scope above the object and no primary session yet, there is nothing to resolve to.
    EXPECT_FALSE(AgentChatProvider::tryResolve(&outside, &sessions).has_value());

    const auto first = sessions.getOrCreate(QStringLiteral("agent_chat"));
    EXPECT_EQ(sessions.getOrCreate(QStringLiteral("agent_chat")), first);
    EXPECT_EQ(sessions.primaryNotifier(), first->notifier);
    first->notifier->createConversation(QStringLiteral("x"));
    sessions.clear(QStringLiteral("agent_chat"));
    // Clearing a key that has no session is harmless.
    sessions.clear(QStringLiteral("unknown"));
    const auto fresh = sessions.getOrCreate(QStringLiteral("agent_chat"));
    // The old session is still held by first, so the new one cannot reuse its address and
    // comparing the pointers is meaningful.
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->notifier->state(), AgentChatState{});

    const QString key = QStringLiteral("session_analysis_1");
    // A text may be sent automatically until that same text is recorded for the key; another text
    // under the key is still allowed. No session has to be created for the key beforehand.
    EXPECT_TRUE(sessions.shouldAutoSendInitialMessage(key, QStringLiteral("Analyse")));
    sessions.recordAutoSentMessage(key, QStringLiteral("Analyse"));
    EXPECT_FALSE(sessions.shouldAutoSendInitialMessage(key, QStringLiteral("Analyse")));
    EXPECT_TRUE(sessions.shouldAutoSendInitialMessage(key, QStringLiteral("Other")));
}

TEST_F(ChatSessionTest, TheScopeIsFoundFromAnyObjectBelowTheChatRoot)
{
    AgentChatSessions sessions(clock);
    QObject root;
    QObject panel(&root);
    QObject button(&panel);
    QObject stranger;
    auto notifier = std::make_shared<AgentChatStateNotifier>(clock);
    RenderedWidgetActionsConfig actions;
    actions.hideEmbeddedWidgets = true;
    auto *scope = new AgentChatProvider(
        notifier, QStringLiteral("ai_side_panel_chat"), nullptr, actions, &root);

    // The lookup climbs the parents from button through panel to root, where the scope is
    // attached. Starting at root itself works as well.
    EXPECT_EQ(AgentChatProvider::maybeOf(&button), scope);
    EXPECT_EQ(&AgentChatProvider::of(&root), scope);
    EXPECT_EQ(AgentChatProvider::tryResolve(&button, &sessions)->notifier, notifier);
    EXPECT_TRUE(AgentChatProvider::widgetActionsConfigOf(&button)->hideEmbeddedWidgets);

    // This object has no parent and no scope. The first two lookups report that with an empty
    // result, while of() throws.
    EXPECT_EQ(AgentChatProvider::maybeOf(&stranger), nullptr);
    EXPECT_FALSE(AgentChatProvider::widgetActionsConfigOf(&stranger).has_value());
    try {
        (void)AgentChatProvider::of(&stranger);
        // Reached only if of() returns, so a missing exception cannot pass unnoticed.
        ADD_FAILURE() << "of() outside a scope returned";
    } catch (const std::logic_error &failure) {
        EXPECT_STREQ(failure.what(),
                     "AgentChatProvider not found in context. Make sure to wrap your widget tree "
                     "with AgentChatProvider.");
    }
    // Without a scope, tryResolve() falls back on the primary session. It is created only now, so
    // the button's lookup above had no such fallback.
    const auto primary = sessions.getOrCreate(QStringLiteral("agent_chat"))->notifier;
    EXPECT_EQ(AgentChatProvider::tryResolve(&stranger, &sessions)->notifier, primary);
}

// Builds an assistant message with a fixed id, so that the tracker's lists hold known, distinct
// messages.
AgentMessage answer(const QString &id)
{
    AgentMessage message = AgentMessage::assistant();
    message.id = id;
    return message;
}

TEST(MessageChangeTrackerTest, TellsChangesThatMatterFromRebuilds)
{
    MessageChangeTracker tracker;
    std::vector<AgentMessage> messages{answer(QStringLiteral("a")), answer(QStringLiteral("b"))};
    // Each call compares the list with the one seen last and then remembers it, so asking changes
    // the tracker: the same list counts as changed the first time and as unchanged the next.
    EXPECT_TRUE(tracker.hasSignificantChanges(messages));
    EXPECT_FALSE(tracker.hasSignificantChanges(messages));

    messages[1].status = AgentMessageStatus::sent;
    EXPECT_TRUE(tracker.hasSignificantChanges(messages)) << "status change";
    EXPECT_FALSE(tracker.hasSignificantChanges(messages));

    // A default-constructed result is enough to count as a change.
    messages[0].toolResults.push_back({});
    EXPECT_TRUE(tracker.hasSignificantChanges(messages)) << "new tool result";

    // The message that remains is unchanged, so looking only at the messages still in the list
    // would miss the removal.
    messages.pop_back();
    EXPECT_TRUE(tracker.hasSignificantChanges(messages)) << "removed message";
    EXPECT_FALSE(tracker.hasSignificantChanges(messages));

    // Forgets what was seen, so the unchanged list counts as new again.
    tracker.clear();
    EXPECT_TRUE(tracker.hasSignificantChanges(messages));
}

} // namespace
} // namespace tavrolo::agent_chat
