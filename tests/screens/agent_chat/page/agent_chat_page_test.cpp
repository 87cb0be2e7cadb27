/*
 * Runs whole agent chats against a scripted fake agent and checks the page, the session state
 * behind it and the calls that reach the agent. ChatPageTest puts fakes into a registry of its own
 * and opens chats from options; chats with the same session key share one session through the
 * store. A test queues the agent's turns before it sends, then waits on the notifier's state,
 * since sending and drawing go on in the event loop. MessageListTest and the theme test at the end
 * work on the message list alone, without an agent or a session.
 */
#include "screens/agent_chat/page/agent_chat_page.h"

#include "features/agent/cloud_ai_consent.h"
#include "features/agent/tool_override_scope.h"
#include "features/agent_chat/agent_chat_sessions.h"
#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/service/agent_chat_service.h"
#include "features/settings/settings_notifier.h"
#include "features/settings/settings_repository.h"
#include "navigation/command_entry_points.h"
#include "platform/preferences_store.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#include "screens/agent_chat/page/agent_chat_app.h"
#include "screens/agent_chat/page/chat_message_list.h"
#include "screens/agent_chat/ui/agent_chat_app_bar_actions.h"
#include "screens/agent_chat/ui/agent_chat_input_widget.h"
#include "screens/agent_chat/ui/composer_text_field.h"
#include "support/await_task.h"
#include "support/fake_agent.h"
#include "support/recording_navigation_context.h"
#include "support/screenshots.h"
#include "support/widget_clicks.h"
#include "support/window_shots.h"
#include "tests/features/agent_chat_service/chat_turn_fixture.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using agent::SSEEvent;
using agent::SSEEventType;

// The shortest complete turn: a start, the whole text as a single delta, and the end.
std::vector<SSEEvent> answer(const QString &text)
{
    return {startEvent(), deltaEvent(text), doneEvent()};
}

WidgetAttachment widget(const QString &id, const QString &name = QStringLiteral("Widget"))
{
    WidgetAttachment attachment;
    attachment.widgetId = id;
    attachment.widgetName = name;
    return attachment;
}

// The chat service tests' wait: runs the loop until the condition holds, five seconds at most.
struct ChatWaits : ChatTurnTest
{
    using ChatTurnTest::waitFor;
};

// ChatWaits exists only to make the fixture's waitFor reachable from this free function. A wait
// that runs out of time shows in the returned value, so callers that depend on the condition wrap
// the call in ASSERT_TRUE.
bool waitFor(const std::function<bool()> &condition)
{
    return ChatWaits::waitFor(condition);
}

// Lets the after-frame steps of a new chat run.
void settle()
{
    // Runs for the full 200 ms of real time whatever happens. That suits checks that something did
    // not happen, for which there is no condition to wait for; a ManualClock in the chat does not
    // move meanwhile.
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

/// Chats over a scripted assistant with the cloud relay as provider, signed in unless a test
/// signs out; the disclosure was accepted unless a test takes it back.
class ChatPageTest : public ::testing::Test
{
protected:
    ChatPageTest()
    {
        // This is the fixture's own registry, not the process-wide instance. All entries have to
        // be in place before open(), which hands the registry to the chat.
        registry.put<agent::Agent>(fakeAgent);
        registry.put(settingsNotifier);
        registry.put<agent::AgentToolOverrideScope>(
            std::make_shared<agent::OwnerScopedToolOverrides>());
        registry.put<common::NavigationContext>(
            std::make_shared<tavrolo::testing::RecordingNavigationContext>());
        registry.put<platform::PreferencesStore>(preferences);
        registry.put<AgentChatSessionStore>(sessions);
        // Counts each question and answers with the value that accept has at that moment. A test
        // can therefore refuse one send and accept the next on the same page.
        registry.put(std::make_shared<agent::CloudAiConsentPrompt>(agent::CloudAiConsentPrompt{
            [prompts = prompts](QPointer<QObject>) -> QCoro::Task<bool> {
                ++prompts->asked;
                co_return prompts->accept;
            }}));
        // With the current version stored, a send goes out without a question. A test that wants
        // the question removes this key.
        preferences->setValue(QString::fromLatin1(agent::cloudAiConsentKey),
                              agent::currentCloudAiConsentVersion);
        host.resize(1280, 800);
    }

    // The chats go first, while the host they were given as parent and the registry they point to
    // still exist.
    ~ChatPageTest() override { chats.clear(); }

    // The returned reference stays good while more chats are opened, since the vector holds
    // pointers and only those move. It ends with chats.clear().
    AgentChatApp &open(EmbeddedAgentChatOptions options)
    {
        // The access callback reads the shared value at each call, so assigning to *access also
        // changes the answer an already open page gets. The clock is copied here, so a test that
        // swaps it must do so before open().
        AgentChatPageServices services{
            .registry = &registry, .clock = clock, .access = [state = access] { return *state; }};
        chats.push_back(
            std::make_unique<AgentChatApp>(std::move(options), registry, &host, services));
        // The host has no layout, so the chat's size is set by hand. For the same reason tests
        // that resize the host later resize the chat's widget too.
        chats.back()->widget()->resize(host.size());
        return *chats.back();
    }

    // The key picks the session in the store: opening the same key again returns to the same
    // conversations. The widget mode "embed" is what the context test later expects to find.
    static EmbeddedAgentChatOptions keyed(const QString &key)
    {
        EmbeddedAgentChatOptions options;
        options.sessionKey = key;
        options.widgetMode = QStringLiteral("embed");
        return options;
    }

    /// The chat's shown widget of that name; views being replaced are hidden first.
    [[nodiscard]] static QWidget *shownChild(AgentChatApp &chat, const QString &name)
    {
        // isVisible() is true only when all parents are shown as well, so without host.show() this
        // finds nothing.
        for (QWidget *child : chat.widget()->findChildren<QWidget *>(name))
            if (child->isVisible())
                return child;
        return nullptr;
    }

    // Needs a current conversation. The result refers into the chat's own state, so tests ask for
    // it afresh after each wait instead of keeping it.
    [[nodiscard]] static const std::vector<SharedMessage> &messagesOf(AgentChatApp &chat)
    {
        return chat.notifier()->state().currentConversation->messages();
    }

    // Held by shared pointer in both the fixture and the registered prompt, so that the test and
    // the coroutine see the same count and answer.
    struct Prompts
    {
        int asked = 0;
        bool accept = true;
    };

    runtime::ServiceRegistry registry;
    std::shared_ptr<tavrolo::testing::FakeAgent> fakeAgent =
        std::make_shared<tavrolo::testing::FakeAgent>();
    std::shared_ptr<settings::SettingsNotifier> settingsNotifier = defaultSettingsNotifier();
    std::shared_ptr<platform::InMemoryPreferencesStore> preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<AgentChatSessions> sessions = std::make_shared<AgentChatSessions>();
    std::shared_ptr<Prompts> prompts = std::make_shared<Prompts>();
    std::shared_ptr<agent::AssistantAccess> access =
        std::make_shared<agent::AssistantAccess>(agent::AssistantAccess::chat);
    // The real clock by default. The test of the sliding composer puts a manual one here to decide
    // itself how far the animation gets.
    std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared();
    QWidget host;
    std::vector<std::unique_ptr<AgentChatApp>> chats;
};

TEST_F(ChatPageTest, TappingASuggestionSendsItAndTheListShowsTheStreamedAnswer)
{
    fakeAgent->turns.push_back({answer(QStringLiteral("Here is your chart."))});
    EmbeddedAgentChatOptions options = keyed(QStringLiteral("agent_chat"));
    options.showSuggestionChips = true;
    AgentChatApp &chat = open(options);
    host.show();
    auto *suggestion =
        chat.widget()->findChild<QLabel *>(QStringLiteral("agent_chat_suggestion_1"));
    ASSERT_NE(suggestion, nullptr);
    EXPECT_EQ(suggestion->text(), QStringLiteral("Create a chart of my heart rate trends"));
    ASSERT_TRUE(suggestion->isVisible());

    // The events go straight to the label, so no real pointer is involved. The press lists the
    // left button as held; the release names it as the button that changed and lists none as held.
    const QPoint centre = suggestion->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress,
                      centre,
                      suggestion->mapToGlobal(centre),
                      Qt::LeftButton,
                      Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease,
                        centre,
                        suggestion->mapToGlobal(centre),
                        Qt::LeftButton,
                        Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(suggestion, &press);
    QApplication::sendEvent(suggestion, &release);

    // Both halves are needed. Before the turn starts nothing is loading either, and the second
    // message can exist while its answer is still streaming in.
    ASSERT_TRUE(waitFor(
        [&chat] { return !chat.notifier()->state().isLoading && messagesOf(chat).size() == 2; }));
    ASSERT_EQ(fakeAgent->turnCalls().size(), 1U);
    EXPECT_EQ(fakeAgent->turnCalls()[0].message,
              QStringLiteral("Create a chart of my heart rate trends"));
    EXPECT_EQ(messagesOf(chat).back()->content, QStringLiteral("Here is your chart."));
    EXPECT_TRUE(chat.page()->suggestionsDismissed());
    EXPECT_EQ(chat.page()->messageList()->messageCount(), 2);
    EXPECT_TRUE(chat.page()->messageList()->isVisible());
    // The label is still there after its suggestion was used; it is hidden, not deleted, so the
    // pointer found earlier can be asked.
    EXPECT_FALSE(suggestion->isVisible());
}

TEST_F(ChatPageTest, ARefusedDisclosureSendsNothingAndKeepsTheAttachments)
{
    // Takes back the consent stored by the fixture, so that the send has to ask.
    preferences->remove(QString::fromLatin1(agent::cloudAiConsentKey));
    prompts->accept = false;
    AgentChatApp &chat = open(keyed(QStringLiteral("agent_chat")));
    chat.setAttachments({widget(QStringLiteral("w1"), QStringLiteral("Weekly load"))});

    EXPECT_FALSE(
        tavrolo::testing::awaitTask(chat.page()->sendMessageAfterConsent(QStringLiteral("Hi"))));
    EXPECT_EQ(prompts->asked, 1);
    EXPECT_TRUE(fakeAgent->turnCalls().empty());
    EXPECT_TRUE(messagesOf(chat).empty());
    ASSERT_EQ(chat.page()->pendingAttachments().size(), 1U);

    // Accepted, the message goes with its attachment and the attachments are cleared.
    prompts->accept = true;
    // Queued only now, since the refused send before it must not have used up a turn.
    fakeAgent->turns.push_back({answer(QStringLiteral("Done."))});
    EXPECT_TRUE(
        tavrolo::testing::awaitTask(chat.page()->sendMessageAfterConsent(QStringLiteral("Hi"))));
    ASSERT_TRUE(waitFor(
        [&chat] { return !chat.notifier()->state().isLoading && messagesOf(chat).size() == 2; }));
    // The attachment left the pending list by moving onto the user's message, which is the first
    // of the two.
    EXPECT_EQ(messagesOf(chat).front()->attachments.size(), 1U);
    EXPECT_TRUE(chat.page()->pendingAttachments().empty());
}

// Mend: before a chat service there is nothing to send with; the send says so and keeps the
// attachments for the next try.
TEST_F(ChatPageTest, ASendWithoutAChatServiceAnswersFalseAndKeepsTheAttachments)
{
    // The page is built directly under a plain widget, without an AgentChatApp around it that
    // would bring a chat service.
    QWidget noScope;
    AgentChatPage page(
        {},
        {.registry = &registry, .access = [] { return agent::AssistantAccess::chat; }},
        &noScope);
    page.mergeIncomingAttachments({widget(QStringLiteral("w1"))});
    // The stored consent is current and the prompt would accept, so the false answer does not come
    // from a refusal.
    EXPECT_FALSE(tavrolo::testing::awaitTask(page.sendMessageAfterConsent(QStringLiteral("Hi"))));
    EXPECT_EQ(page.pendingAttachments().size(), 1U);
}

TEST_F(ChatPageTest, IncomingAttachmentsAddOnlyIdsNotPendingYet)
{
    AgentChatApp &chat = open(keyed(QStringLiteral("agent_chat")));
    chat.setAttachments({widget(QStringLiteral("w1"))});
    // Despite its name, setAttachments adds to what is pending. With w1 there already, the call
    // with w1 and w2 adds only w2, which gives two entries with w2 at index 1.
    chat.setAttachments({widget(QStringLiteral("w1")), widget(QStringLiteral("w2"))});
    ASSERT_EQ(chat.page()->pendingAttachments().size(), 2U);
    EXPECT_EQ(chat.page()->pendingAttachments()[1].id(), QStringLiteral("w2"));
}

TEST_F(ChatPageTest, PendingAttachmentsShowInTheComposerAndGoWhenItRemovesThem)
{
    AgentChatApp &chat = open(keyed(QStringLiteral("agent_chat")));
    host.show();
    chat.setAttachments({widget(QStringLiteral("w1")), widget(QStringLiteral("w2"))});
    // The chips are counted in the widget tree, which may follow the page's own list a few events
    // later.
    ASSERT_TRUE(waitFor([&chat] {
        return chat.widget()
                   ->findChildren<QWidget *>(QStringLiteral("agent_chat_attachment_chip"))
                   .size()
               == 2;
    }));
    // Uses the callback the page gave to the composer instead of clicking a chip, so this checks
    // the page's side of the removal. The assertion comes first because calling an empty
    // std::function throws.
    const auto &remove = chat.page()->composer()->options().onRemoveAttachment;
    ASSERT_TRUE(remove);
    remove(QStringLiteral("w1"));
    ASSERT_EQ(chat.page()->pendingAttachments().size(), 1U);
    EXPECT_EQ(chat.page()->pendingAttachments()[0].id(), QStringLiteral("w2"));
}

// Mend: a failed answer's retry sends again the user message it answered.
TEST_F(ChatPageTest, RetryOnAnErrorMessageRetriesTheUserMessageBeforeIt)
{
    AgentChatApp &chat = open(keyed(QStringLiteral("agent_chat")));
    // Both messages are put straight into the state and the agent has not run. Its first call can
    // therefore only come from the retry.
    chat.notifier()->addMessage(AgentMessage::user(QStringLiteral("How far did I run?")));
    const AgentMessage failure = AgentMessage::error(QStringLiteral("The service is down."));
    chat.notifier()->addMessage(failure);
    host.show();
    fakeAgent->turns.push_back({answer(QStringLiteral("12 km."))});

    // The button's name carries the id of the failed answer, so this is the retry on the error and
    // not one on the user's message.
    auto *retry =
        chat.widget()->findChild<QWidget *>(QStringLiteral("message_retry_") + failure.id);
    ASSERT_NE(retry, nullptr);
    // Calls click by its name through Qt's meta-object system, so the test needs no knowledge of
    // the button's class. It returns false if the widget has no such invokable method.
    ASSERT_TRUE(QMetaObject::invokeMethod(retry, "click"));
    ASSERT_TRUE(waitFor([this] { return !fakeAgent->turnCalls().empty(); }));
    EXPECT_EQ(fakeAgent->turnCalls()[0].message, QStringLiteral("How far did I run?"));
}

// Mend: while a turn runs no message offers retry or delete, which would hit the running answer.
TEST_F(ChatPageTest, RetryAndDeleteAreOfferedOnlyWhileNoTurnRuns)
{
    AgentChatApp &chat = open(keyed(QStringLiteral("agent_chat")));
    host.show();
    // With the second value given, the fake holds the turn open until release() is called, which
    // leaves a running turn to look at.
    fakeAgent->turns.push_back({answer(QStringLiteral("Sure.")), 1});
    EXPECT_TRUE(
        tavrolo::testing::awaitTask(chat.page()->sendMessageAfterConsent(QStringLiteral("Hi"))));
    ASSERT_TRUE(waitFor([this] { return fakeAgent->isHolding(); }));
    const QString userId = messagesOf(chat).front()->id;
    // The copy button is the proof that the message's row has been built. Without this wait,
    // missing retry and delete buttons could just mean that nothing was drawn yet.
    ASSERT_TRUE(waitFor([&chat, &userId] {
        return shownChild(chat, QStringLiteral("message_copy_") + userId) != nullptr;
    }));
    EXPECT_EQ(shownChild(chat, QStringLiteral("message_retry_") + userId), nullptr);
    EXPECT_EQ(shownChild(chat, QStringLiteral("message_delete_") + userId), nullptr);

    fakeAgent->release();
    ASSERT_TRUE(waitFor([&chat] { return !chat.notifier()->state().isLoading; }));
    // The state can stop loading before the row is drawn again, so the buttons get a wait of their
    // own.
    EXPECT_TRUE(waitFor([&chat, &userId] {
        return shownChild(chat, QStringLiteral("message_retry_") + userId) != nullptr;
    }));
    EXPECT_NE(shownChild(chat, QStringLiteral("message_delete_") + userId), nullptr);
}

TEST_F(ChatPageTest, SignedOutThePageShowsTheSignInPromptInsteadOfTheChat)
{
    *access = agent::AssistantAccess::signIn;
    AgentChatApp &chat = open(keyed(QStringLiteral("agent_chat")));
    host.show();
    auto *title = chat.widget()->findChild<QLabel *>(QStringLiteral("agent_chat_sign_in_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("Sign in to use Tavrolo AI"));
    // The composer exists while signed out as well; it is hidden, not left out, which is why it
    // can be asked here.
    EXPECT_FALSE(chat.page()->composer()->isVisible());
}

// A task that is finished at once, for a command entry point that must return one but has nothing
// to do.
QCoro::Task<void> noWork()
{
    co_return;
}

// Without a model to answer, the page shows the line and "Set up a model" in place of both the
// chat and the sign-in prompt; the button opens the AI settings' provider form, and once a model
// is set up the chat shows and the message that waited goes.
TEST_F(ChatPageTest, WithoutAModelThePageOffersToSetOneUpAndTheChatOpensOnceOneIs)
{
    *access = agent::AssistantAccess::setUpModel;
    // Shared with the callback because the callback stays in the fixture's registry after the test
    // body has ended.
    auto opened = std::make_shared<int>(0);
    // The entry point is registered under a name, and the button's click has to reach it through
    // that same name.
    registry.put(std::make_shared<navigation::CommandEntryPoint>(
                     navigation::CommandEntryPoint{[opened](QWidget *, QStringList) {
                         ++*opened;
                         return noWork();
                     }}),
                 QString::fromLatin1(navigation::entry_points::aiProviderSettings));
    runtime::RxNotifier settingsChanges;
    EmbeddedAgentChatOptions options = keyed(QStringLiteral("agent_chat_palette"));
    options.initialMessage = QStringLiteral("What was my longest ride?");
    options.autoSendInitialMessage = true;
    fakeAgent->turns.push_back({answer(QStringLiteral("42 km."))});
    // Built by hand because open() passes no followAccess, and this test needs the page to hear
    // that the access has changed.
    chats.push_back(std::make_unique<AgentChatApp>(
        std::move(options),
        registry,
        &host,
        AgentChatPageServices{.registry = &registry,
                              .clock = clock,
                              .access = [state = access] { return *state; },
                              .followAccess =
                                  [&settingsChanges](QObject *context, std::function<void()> then) {
                                      // The context is the receiver of the connection, so Qt drops
                                      // the connection when that object is destroyed and the
                                      // page's callback is not run afterwards.
                                      QObject::connect(&settingsChanges,
                                                       &runtime::RxNotifier::changed,
                                                       context,
                                                       std::move(then));
                                  }}));
    AgentChatApp &chat = *chats.back();
    host.show();
    // A fixed wait, since the checks below include that the waiting message was not sent although
    // its turn is already queued.
    settle();
    auto *line = qobject_cast<QLabel *>(shownChild(chat, QStringLiteral("model_set_up_text")));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(),
              QStringLiteral("The assistant needs a model to answer: connect your own model "
                             "server."));
    EXPECT_EQ(shownChild(chat, QStringLiteral("agent_chat_sign_in_title")), nullptr);
    EXPECT_FALSE(chat.page()->composer()->isVisible());
    EXPECT_TRUE(fakeAgent->turnCalls().empty());
    QWidget *button = shownChild(chat, QStringLiteral("model_set_up_button"));
    ASSERT_NE(button, nullptr);
    tavrolo::testing::clickCentre(button);
    ASSERT_TRUE(waitFor([&opened] { return *opened == 1; }));

    *access = agent::AssistantAccess::chat;
    // Assigning the new access tells nobody. This signal runs the callback the page gave to
    // followAccess, and after that the chat shows and the message goes.
    emit settingsChanges.changed();
    ASSERT_TRUE(waitFor(
        [&chat] { return !chat.notifier()->state().isLoading && messagesOf(chat).size() == 2; }));
    EXPECT_EQ(fakeAgent->turnCalls()[0].message, QStringLiteral("What was my longest ride?"));
    EXPECT_TRUE(chat.page()->composer()->isVisible());
    EXPECT_EQ(shownChild(chat, QStringLiteral("model_set_up_prompt")), nullptr);
}

TEST_F(ChatPageTest, AnAutoSentInitialMessageGoesOncePerSessionAndText)
{
    const QString prompt = QStringLiteral("Analyze this night's sleep");
    EmbeddedAgentChatOptions options = keyed(QStringLiteral("sleep_analysis_n1"));
    options.initialMessage = prompt;
    options.autoSendInitialMessage = true;
    // Rewrites only what the agent receives: the prompt goes out with " +skill" at its end while
    // the conversation keeps the text as typed.
    options.messageDecorator = [](const QString &text) -> QString {
        return text + QStringLiteral(" +skill");
    };
    fakeAgent->turns.push_back({answer(QStringLiteral("Fine."))});
    {
        AgentChatApp &first = open(options);
        ASSERT_TRUE(waitFor([&first] {
            return !first.notifier()->state().isLoading && messagesOf(first).size() == 2;
        }));
        // The chat shows the prompt as typed; the agent got it rewritten.
        EXPECT_EQ(messagesOf(first).front()->content, prompt);
        // Closes the first chat but leaves its session in the store, where the second one finds
        // it. The block ends here because the reference to the first chat is no longer valid.
        chats.clear();
    }
    AgentChatApp &again = open(options);
    // Gives a second automatic send the time to happen, so that the count of one call below means
    // something.
    settle();
    ASSERT_EQ(fakeAgent->turnCalls().size(), 1U);
    EXPECT_EQ(fakeAgent->turnCalls()[0].message, prompt + QStringLiteral(" +skill"));
    // The question and the answer of the first chat, found again in the kept session; the second
    // opening added nothing.
    EXPECT_EQ(messagesOf(again).size(), 2U);
}

// Signed out the page shows its prompt and sends nothing; the message goes once the user signs in.
TEST_F(ChatPageTest, AnAutoSentInitialMessageWaitsForTheSignIn)
{
    *access = agent::AssistantAccess::signIn;
    // The chat outlives this local notifier, since the fixture clears the chats after the test
    // body. Qt removes a connection when its sender goes, so nothing is left pointing at it.
    runtime::RxNotifier signInChanges;
    EmbeddedAgentChatOptions options = keyed(QStringLiteral("agent_chat_palette"));
    options.initialMessage = QStringLiteral("How was my week?");
    options.autoSendInitialMessage = true;
    fakeAgent->turns.push_back({answer(QStringLiteral("Steady."))});
    chats.push_back(std::make_unique<AgentChatApp>(
        std::move(options),
        registry,
        &host,
        AgentChatPageServices{.registry = &registry,
                              .clock = clock,
                              .access = [state = access] { return *state; },
                              .followAccess =
                                  [&signInChanges](QObject *context, std::function<void()> then) {
                                      QObject::connect(&signInChanges,
                                                       &runtime::RxNotifier::changed,
                                                       context,
                                                       std::move(then));
                                  }}));
    AgentChatApp &chat = *chats.back();
    // Long enough for the after-frame steps in which an automatic send would otherwise go out.
    settle();
    EXPECT_TRUE(fakeAgent->turnCalls().empty());
    EXPECT_EQ(prompts->asked, 0);

    *access = agent::AssistantAccess::chat;
    emit signInChanges.changed();
    ASSERT_TRUE(waitFor(
        [&chat] { return !chat.notifier()->state().isLoading && messagesOf(chat).size() == 2; }));
    // Exactly one call: the access change sends the waiting message once and does not repeat it.
    ASSERT_EQ(fakeAgent->turnCalls().size(), 1U);
    EXPECT_EQ(fakeAgent->turnCalls()[0].message, QStringLiteral("How was my week?"));
}

TEST_F(ChatPageTest, WithoutAutoSendTheInitialMessageBecomesTheDraft)
{
    EmbeddedAgentChatOptions options = keyed(QStringLiteral("agent_chat"));
    options.initialMessage = QStringLiteral("Compare my weeks");
    AgentChatApp &chat = open(options);
    // The draft is waited for because it need not be in the composer yet when open() returns.
    ASSERT_TRUE(waitFor([&chat] {
        return chat.page()->composer()->draft() == QStringLiteral("Compare my weeks");
    }));
    EXPECT_TRUE(fakeAgent->turnCalls().empty());
}

TEST_F(ChatPageTest, TheFirstFrameReportsHasMessagesAndLaterOnlyChanges)
{
    std::vector<bool> reported;
    EmbeddedAgentChatOptions options = keyed(QStringLiteral("agent_chat"));
    options.onHasMessagesChanged = [&reported](bool has) { reported.push_back(has); };
    AgentChatApp &chat = open(options);
    // The first report, false for the empty chat, comes from the event loop after open() has
    // returned, so it is awaited before messages are added.
    ASSERT_TRUE(waitFor([&reported] { return reported.size() == 1; }));
    chat.notifier()->addMessage(AgentMessage::user(QStringLiteral("Hi")));
    // The second message changes nothing about there being messages, so the reports stay at
    // {false, true} and do not become three.
    chat.notifier()->addMessage(AgentMessage::user(QStringLiteral("Again")));
    ASSERT_TRUE(waitFor([&reported] { return reported.size() == 2; }));
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST_F(ChatPageTest, TheContextEndsWithTheChatsWidgetModeAndAnUnkeptSessionGoesWithTheChat)
{
    EmbeddedAgentChatOptions options = keyed(QStringLiteral("agent_chat_widget_add_w1"));
    options.keepSession = false;
    options.startNewConversation = true;
    // The context names "dashboard" as widget mode while the chat's own mode is "embed". The
    // chat's value must win, and the modules entry must come through unchanged.
    options.conversationContext = {{"modules", {"dashboard"}}, {"widget_mode", "dashboard"}};
    AgentChatApp &chat = open(options);
    const auto &context = chat.notifier()->state().currentConversation->context();
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ((*context)["widget_mode"], "embed");
    EXPECT_EQ((*context)["modules"], Json::array({"dashboard"}));
    const auto notifier = chat.notifier();
    chats.clear();
    // Asking the store for the same key again makes a new session with another notifier, which
    // shows that the old one was dropped on closing.
    EXPECT_NE(sessions->getOrCreate(QStringLiteral("agent_chat_widget_add_w1"))->notifier,
              notifier);
}

// A chat whose session goes with it stops the turn it leaves running (and with the turn its code
// runs); a kept chat's turn goes on.
TEST_F(ChatPageTest, ClosingAnUnkeptChatStopsItsRunningTurnAndClosingAKeptOneDoesNot)
{
    // The two passes use different keys, so the kept session of the first does not turn up in the
    // second.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        EmbeddedAgentChatOptions options =
            keyed(keep ? QStringLiteral("agent_chat") : QStringLiteral("agent_chat_widget_add_w1"));
        options.keepSession = keep;
        AgentChatApp &chat = open(options);
        host.show();
        fakeAgent->turns.push_back({answer(QStringLiteral("Sure.")), 1});
        EXPECT_TRUE(tavrolo::testing::awaitTask(
            chat.page()->sendMessageAfterConsent(QStringLiteral("Hi"))));
        ASSERT_TRUE(waitFor([this] { return fakeAgent->isHolding(); }));
        // The fake counts cancels over both passes, so only the difference made by closing this
        // chat is compared: 0 for the kept one, 1 for the other.
        const int cancelsBefore = fakeAgent->cancelCount();
        chats.clear();
        EXPECT_EQ(fakeAgent->cancelCount() - cancelsBefore, keep ? 0 : 1);
        // Both passes share the fake. Releasing it and waiting until it no longer holds keeps the
        // first turn from being taken for the second one's.
        fakeAgent->release();
        ASSERT_TRUE(waitFor([this] { return !fakeAgent->isHolding(); }));
    }
}

TEST_F(ChatPageTest, AKeptChatReopensItsConversationAndANewChatAddsOne)
{
    // The id is copied out before the chat is closed, and the lambda keeps the reference to the
    // closed chat out of the rest of the test.
    const QString conversation = [this] {
        AgentChatApp &chat = open(keyed(QStringLiteral("agent_chat")));
        const QString id = chat.notifier()->state().currentConversation->id();
        chats.clear();
        return id;
    }();
    AgentChatApp &reopened = open(keyed(QStringLiteral("agent_chat")));
    EXPECT_EQ(reopened.notifier()->state().currentConversation->id(), conversation);
    // Still one conversation: reopening a kept chat goes back to the one it had and does not add
    // an empty one.
    EXPECT_EQ(reopened.notifier()->state().conversations.size(), 1U);

    EmbeddedAgentChatOptions fresh = keyed(QStringLiteral("agent_chat"));
    fresh.startNewConversation = true;
    AgentChatApp &pushed = open(fresh);
    // Chats under one key share the notifier, and so the list of conversations, but each has its
    // own service, as the last check shows.
    EXPECT_EQ(pushed.notifier(), reopened.notifier());
    EXPECT_EQ(pushed.notifier()->state().conversations.size(), 2U);
    EXPECT_NE(pushed.service(), reopened.service());
}

// The palette's chat is made before it has a window, then placed in a detail window of the main
// window: its top bar takes the layout of the window's width, and follows it.
TEST_F(ChatPageTest, TheTopBarTakesTheLayoutOfTheWindowThePageIsPlacedIn)
{
    struct Case
    {
        int width;
        bool mobile;
    };

    host.show();
    for (const Case &placed : {Case{1280, false}, Case{600, true}}) {
        SCOPED_TRACE(placed.width);
        host.resize(placed.width, 800);
        EmbeddedAgentChatOptions options = keyed(QStringLiteral("agent_chat_palette"));
        options.showAppBar = true;
        // Made with no parent, and only afterwards put into the host, so the layout cannot be
        // settled from a window at construction.
        chats.push_back(std::make_unique<AgentChatApp>(
            std::move(options),
            registry,
            nullptr,
            AgentChatPageServices{.registry = &registry,
                                  .clock = runtime::Clock::shared(),
                                  .access = [] { return agent::AssistantAccess::chat; }}));
        QWidget *chat = chats.back()->widget();
        chat->setParent(&host);
        chat->resize(host.size());
        // setParent() hides a widget, so it has to be shown again even though the host is visible.
        chat->show();
        settle();
        // Counts only visible bars. While the layout changes, a hidden one may still be among the
        // children, and two visible at once would be an error the size check catches.
        const auto shown = [chat] {
            std::vector<AgentChatAppBarActions *> visible;
            for (auto *actions : chat->findChildren<AgentChatAppBarActions *>())
                if (actions->isVisible())
                    visible.push_back(actions);
            return visible;
        };
        ASSERT_EQ(shown().size(), 1U);
        EXPECT_EQ(shown().front()->isMobile(), placed.mobile);
        EXPECT_EQ(shown().front()->findChild<QWidget *>(QStringLiteral("chat-history-button"))
                      != nullptr,
                  !placed.mobile)
            << "the history button is the wide layout's";

        // Crosses over to the other layout: the pass that began at 1280 goes to 600 and the one
        // that began at 600 goes to 1280, hence the negated expectation below.
        host.resize(placed.mobile ? 1280 : 600, 800);
        chat->resize(host.size());
        settle();
        ASSERT_EQ(shown().size(), 1U) << "one top bar after the window changed its width";
        EXPECT_EQ(shown().front()->isMobile(), !placed.mobile);
        chats.clear();
    }
}

// A turn half-way: the user's question, the answer streaming with a plan of three steps and a
// query waiting for approval.
void playStreamingTurn(AgentChatStateNotifier &notifier)
{
    // Writes the state directly, with no agent and no service, so the picture stays the same for
    // as long as the chat is open.
    notifier.addMessage(
        AgentMessage::user(QStringLiteral("Create a chart of my heart rate trends")));
    AgentMessage answer = AgentMessage::assistant();
    answer.status = AgentMessageStatus::pendingApproval;
    answer.content = QStringLiteral("I'll look at your resting heart rate first.");
    answer.planSteps = {
        PlanStep{QStringLiteral("1"),
                 QStringLiteral("Find the heart rate metrics"),
                 PlanStepStatus::completed},
        PlanStep{QStringLiteral("2"),
                 QStringLiteral("Query the last 90 days"),
                 PlanStepStatus::inProgress},
        PlanStep{QStringLiteral("3"), QStringLiteral("Draw the chart"), PlanStepStatus::pending}};
    PendingToolCall call;
    call.id = QStringLiteral("call-1");
    call.toolName = QStringLiteral("tavrolo_query");
    call.arguments = Json{{"metrics", {"heart.resting_hr"}}};
    call.description = QStringLiteral("Query your fitness data");
    answer.pendingToolCalls = {call};
    notifier.addMessage(answer);
    // Marks the turn as running and says which message it is writing. The message was added just
    // before, so the id already refers to one in the conversation; nothing here ends the turn
    // again.
    notifier.setLoading(true);
    notifier.setCurrentProcessingMessageId(answer.id);
}

/// A widget's box in the page's coordinates.
QRect boxIn(const QWidget *page, const QWidget *widget)
{
    // mapTo() needs the page to be a parent of the widget, directly or further up. With both boxes
    // in page coordinates, their edges can be compared.
    return {widget->mapTo(page, QPoint()), widget->size()};
}

TEST_F(ChatPageTest, ThePlanHeaderLiesOverTheListsBottomOnNarrowWindowsAndAboveTheComposerOnWide)
{
    AgentChatApp &chat = open(keyed(QStringLiteral("agent_chat")));
    playStreamingTurn(*chat.notifier());
    host.show();
    AgentChatPage *page = chat.page();
    // Goes back to 500 at the end, so the header has to move into the stack for the wide layout
    // and out of it again.
    for (const int width : {500, 1280, 500}) {
        SCOPED_TRACE(width);
        host.resize(width, 800);
        chat.widget()->resize(host.size());
        settle();
        QWidget *header = page->planHeader();
        ASSERT_NE(header, nullptr);
        ASSERT_TRUE(header->isVisible());
        const QRect list = boxIn(page, page->messageList());
        const QRect composer = boxIn(page, page->composer());
        const QRect shown = boxIn(page, header);
        if (width < 850) {
            // Over the list, 8 px above its bottom edge, padded 12 px within the list's width.
            EXPECT_EQ(shown.bottom(), list.bottom() - 8);
            // QRect's right and bottom are the last pixels inside, so both sides are inset alike:
            // over a list from 0 to 499 the header runs from 12 to 487, which is 476 px or 500
            // less twice 12.
            EXPECT_EQ(shown.left(), list.left() + 12);
            EXPECT_EQ(shown.right(), list.right() - 12);
            EXPECT_LT(shown.bottom(), composer.top());
        } else {
            // In the stack above the composer, below the list.
            EXPECT_GT(shown.top(), list.bottom());
            EXPECT_LE(shown.bottom(), composer.top());
            // On a wide window the header does not spread over the whole page; 700 px is its
            // limit.
            EXPECT_LE(shown.width(), 700);
        }
    }
}

TEST_F(ChatPageTest, OnANarrowWindowTheFocusedEmptyComposerSlidesToTheBottomAndBack)
{
    // Has to be in place before open() copies the clock into the page's services.
    const auto manual = std::make_shared<runtime::ManualClock>();
    clock = manual;
    host.resize(500, 900);
    EmbeddedAgentChatOptions options = keyed(QStringLiteral("agent_chat"));
    options.showSuggestionChips = true;
    AgentChatApp &chat = open(options);
    host.show();
    // A widget gets the keyboard focus only in the active window, and the slide starts from that
    // focus.
    QApplication::setActiveWindow(&host);
    settle();
    AgentChatPage *page = chat.page();
    auto *suggestions = page->findChild<QWidget *>(QStringLiteral("agent_chat_suggestions"));
    ASSERT_NE(suggestions, nullptr);
    // Moves the manual clock in frames of 16 ms and handles events after each, so the animation
    // can follow. The time is rounded up to whole frames: 150 gives 10 frames or 160 ms, 200 gives
    // 13 or 208 ms, and 350 gives 22 or 352 ms.
    const auto advance = [&](int ms) {
        for (int done = 0; done < ms; done += 16) {
            manual->advance(std::chrono::milliseconds(16));
            QCoreApplication::processEvents();
        }
        settle();
    };
    // The composer and the suggestions below it stand in the middle of the page.
    const auto blockIsCentred = [&] {
        const int above = boxIn(page, page->composer()).top();
        // bottom() is the last row inside the box, hence the 1 taken off the height. In a page 900
        // high, a block in rows 300 to 599 has 300 px above and 900 - 1 - 599 = 300 below; the 2
        // px of tolerance leave room for rounding.
        const int below = page->height() - 1 - boxIn(page, suggestions).bottom();
        return std::abs(above - below) <= 2;
    };
    EXPECT_TRUE(blockIsCentred());

    page->composer()->field()->setFocus(Qt::OtherFocusReason);
    advance(150);
    // After 160 ms the slide is under way: 0 is the place in the middle, 1 the place at the
    // bottom, and here it must be strictly between.
    EXPECT_GT(page->emptyComposerDock(), 0.0);
    EXPECT_LT(page->emptyComposerDock(), 1.0);
    EXPECT_FALSE(blockIsCentred());
    // Together with the first step this makes 368 ms, by which time the slide has ended and the
    // suggestions are gone.
    advance(200);
    EXPECT_EQ(page->emptyComposerDock(), 1.0);
    EXPECT_FALSE(suggestions->isVisible());
    EXPECT_EQ(page->height() - 1 - boxIn(page, page->composer()).bottom(), 16);

    page->composer()->field()->clearFocus();
    advance(350);
    EXPECT_EQ(page->emptyComposerDock(), 0.0);
    EXPECT_TRUE(suggestions->isVisible());
    EXPECT_TRUE(blockIsCentred());

    // Docked again, the first message puts it back without the slide.
    page->composer()->field()->setFocus(Qt::OtherFocusReason);
    advance(350);
    ASSERT_EQ(page->emptyComposerDock(), 1.0);
    chat.notifier()->addMessage(AgentMessage::user(QStringLiteral("Hi")));
    // The clock is not moved here. With no time passed, the dock can be back at 0 only if the page
    // sets it at once instead of animating.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->emptyComposerDock(), 0.0);
}

TEST_F(ChatPageTest, ScreenshotsOfTheEmptyAndTheStreamingChatWideAndNarrowLightAndDark)
{
    auto theme = std::make_shared<kit::ThemeService>(false);
    // The theme goes into the process-wide registry, while the chats keep using the fixture's own
    // one.
    runtime::ServiceRegistry::instance().put<kit::ThemeService>(theme);

    struct Shot
    {
        const char *name;
        QSize size;
        bool streaming;
    };

    for (const Shot &shot : {Shot{"agent_chat_empty", {1280, 800}, false},
                             Shot{"agent_chat_empty_narrow", {500, 900}, false},
                             Shot{"agent_chat_streaming", {1280, 800}, true},
                             Shot{"agent_chat_streaming_narrow", {500, 900}, true}}) {
        SCOPED_TRACE(shot.name);
        // The callback fills a new window for each of the two themes, which is why two chats are
        // expected afterwards.
        const auto shots = tavrolo::testing::shootWindowInBothThemes(
            *theme, shot.size, [this, &shot](QWidget &window) {
                EmbeddedAgentChatOptions options = keyed(QString::fromLatin1(shot.name));
                options.showSuggestionChips = true;
                // Both themes use the same session key, so without a new conversation the second
                // picture of the streaming chat would also contain the first one's messages.
                options.startNewConversation = true;
                auto app = std::make_unique<AgentChatApp>(
                    options,
                    registry,
                    &window,
                    AgentChatPageServices{.registry = &registry,
                                          .clock = runtime::Clock::shared(),
                                          .access = [] { return agent::AssistantAccess::chat; }});
                // Here a layout gives the chat the window's size, so no resize by hand is needed
                // as in open().
                auto *column = new QVBoxLayout(&window);
                column->setContentsMargins(0, 0, 0, 0);
                column->addWidget(app->widget());
                // The window keeps the focus: a focused empty composer on a narrow window
                // would slide to the bottom, and the picture is of the chat at rest.
                window.setFocusPolicy(Qt::StrongFocus);
                window.setFocus(Qt::OtherFocusReason);
                if (shot.streaming)
                    playStreamingTurn(*app->notifier());
                // The chat must live on after the callback returns, because the window is pictured
                // later.
                chats.push_back(std::move(app));
            });
        EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                         shots.first, shots.second, QString::fromLatin1(shot.name) + ".png")
                         .isEmpty());
        // Both shots came from a chat of their own, the streaming ones mid-turn.
        ASSERT_EQ(chats.size(), 2U);
        // The loading mark belongs to the session of this shot's name, so a streaming shot does
        // not carry over to an empty one.
        EXPECT_EQ(chats.back()->notifier()->state().isLoading, shot.streaming);
        chats.clear();
    }
    runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
    // The style sheet belongs to the application and not to the removed service, so it is cleared
    // separately to keep later tests free of it.
    qApp->setStyleSheet(QString());
}

/// A list of tall messages shown at a fixed height, so that it scrolls.
class MessageListTest : public ::testing::Test
{
protected:
    MessageListTest()
    {
        list.resize(600, 300);
        list.show();
        // Twelve messages of three lines each are far taller than the 300 px list, so there is a
        // range to scroll in.
        for (int i = 0; i < 12; ++i) {
            AgentMessage message = AgentMessage::user(QStringLiteral("Line\nline\nline %1").arg(i));
            message.id = QStringLiteral("m%1").arg(i);
            messages.push_back(std::make_shared<const AgentMessage>(message));
        }
        list.setMessages(messages, false);
        // Waits until the rows have been laid out and the list stands at its end, the position
        // from which the tests start.
        waitFor([this] { return bar()->maximum() > 0 && bar()->value() == bar()->maximum(); });
    }

    QScrollBar *bar() { return list.verticalScrollBar(); }

    void grow()
    {
        AgentMessage message = AgentMessage::user(QStringLiteral("more\nmore\nmore"));
        // The ids count on from the existing ones: after m0 to m11 the next is m12, so the new
        // message is not taken for a change to an old one.
        message.id = QStringLiteral("m%1").arg(messages.size());
        messages.push_back(std::make_shared<const AgentMessage>(message));
        list.setMessages(messages, true);
        QCoreApplication::processEvents();
    }

    std::vector<SharedMessage> messages;
    // The messages get no actions, since only scrolling and rebuilding are of interest here.
    ChatMessageList list{[](const AgentMessage &, bool) { return AgentMessageWidget::Actions{}; },
                         runtime::Clock::shared()};
};

TEST_F(MessageListTest, ScrollingUpStopsFollowingAndComingBackWithinFiftyPixelsResumes)
{
    // There must be more range than the 120 px scrolled up below; otherwise the value would be cut
    // off at 0 and the distance would not be the one meant.
    ASSERT_GT(bar()->maximum(), 200);
    ASSERT_EQ(bar()->value(), bar()->maximum());
    EXPECT_TRUE(list.sticksToBottom());

    bar()->setValue(bar()->maximum() - 120);
    EXPECT_FALSE(list.sticksToBottom());
    // The position is kept as a distance from the top. The new message is added at the end, so an
    // unchanged value means that the same lines stay in view.
    const int readingAt = bar()->value();
    grow();
    waitFor([this] { return bar()->maximum() > 0; });
    EXPECT_EQ(bar()->value(), readingAt);

    // Measured from the maximum after the list has grown. 40 px from the end is within the fifty
    // that count as being at the bottom, while the 120 before were not.
    bar()->setValue(bar()->maximum() - 40);
    EXPECT_TRUE(list.sticksToBottom());
    grow();
    EXPECT_TRUE(waitFor([this] { return bar()->value() == bar()->maximum(); }));
}

TEST_F(MessageListTest, AChangedMessageSyncsOnlyItsOwnView)
{
    AgentMessageWidget *first = list.viewOf(QStringLiteral("m0"));
    AgentMessageWidget *last = list.viewOf(QStringLiteral("m11"));
    // The counts are taken before the change, so only rebuilds caused by it show up, however many
    // the set-up needed.
    const int firstBuilds = first->rebuildCount();
    const int lastBuilds = last->rebuildCount();
    AgentMessage changed = *messages.back();
    changed.status = AgentMessageStatus::failed;
    // The list shares const messages, so a change is made as a copy under a new pointer with the
    // same id. The other eleven pointers stay as they were.
    messages.back() = std::make_shared<const AgentMessage>(changed);
    list.setMessages(messages, false);
    // The untouched message keeps the very same widget, and its rebuild count stands still; only
    // the last view takes up the new status.
    EXPECT_EQ(list.viewOf(QStringLiteral("m0")), first);
    EXPECT_EQ(first->rebuildCount(), firstBuilds);
    EXPECT_GT(last->rebuildCount(), lastBuilds);
    EXPECT_EQ(last->message().status, AgentMessageStatus::failed);
}

// The views take their colours when built: a theme switch builds them again.
TEST(MessageListThemeTest, ANewThemeBuildsTheMessageViewsAgain)
{
    // Starts dark, so that the switch to light below is a real change.
    auto theme = std::make_shared<kit::ThemeService>(true);
    runtime::ServiceRegistry::instance().put<kit::ThemeService>(theme);
    {
        // The inner scope destroys the list before the theme service is taken out of the registry.
        ChatMessageList list(
            [](const AgentMessage &, bool) { return AgentMessageWidget::Actions{}; },
            runtime::Clock::shared());
        AgentMessage message = AgentMessage::user(QStringLiteral("Hi"));
        list.setMessages({std::make_shared<const AgentMessage>(message)}, false);
        // Counted after the first build, so the comparison below sees only what the switch added.
        const int builds = list.viewOf(message.id)->rebuildCount();
        theme->setDarkMode(false);
        EXPECT_GT(list.viewOf(message.id)->rebuildCount(), builds);
    }
    runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
    qApp->setStyleSheet(QString());
}

} // namespace
} // namespace tavrolo::agent_chat
