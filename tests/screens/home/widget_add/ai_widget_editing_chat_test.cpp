/*
 * Tests the editor's AI chat with fakes for the chat, the validator, the session store and the
 * tool executor. The fixture registers them, and opening the AI tab makes the editor ask the
 * factory for a FakeChat, whose options and tool overrides land in a shared ChatRecord. Tests then
 * run the widget tool from that record, as an assistant would, and look at the controller, the
 * override scope and the cleared sessions. The overrides arrive only after the first frame, so
 * settle() has to run before a tool is called.
 */
#include "screens/home/widget_add/ai_widget_editing_chat.h"

#include "features/agent/agent_tool_registry.h"
#include "features/agent/tool_executor.h"
#include "features/agent/tool_override_scope.h"
#include "features/agent/widget_generation.h"
#include "features/agent_chat/agent_chat_session_store.h"
#include "screens/home/widget_add/widget_editor_extensions.h"
#include "support/await_task.h"
#include "widget_add_dialog_fixture.h"

#include <QLabel>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace tavrolo::home_widget_add::testing {
namespace {

using agent_chat::ToolMap;

// Accepts whatever it is given, so the tests see what the editor does with a widget that passed
// validation.
class AcceptingValidator final : public agent::GeneratedWidgetValidator
{
public:
    agent::WidgetValidation validateGeneratedWidgetV2(const widget_spec::Json &) const override
    {
        return {true, {}};
    }
};

// Records only which sessions are cleared. getOrCreate returns a new session on each call, so
// nothing carries over from one chat to the next.
class RecordingSessionStore final : public agent_chat::AgentChatSessionStore
{
public:
    std::shared_ptr<agent_chat::AgentChatSession> getOrCreate(const QString &) override
    {
        return std::make_shared<agent_chat::AgentChatSession>();
    }

    std::shared_ptr<agent_chat::AgentChatStateNotifier> primaryNotifier() const override
    {
        return nullptr;
    }

    void clear(const QString &key) override { cleared.push_back(key); }

    bool shouldAutoSendInitialMessage(const QString &, const QString &) const override
    {
        return true;
    }

    void recordAutoSentMessage(const QString &, const QString &) override {}

    // Keys in the order of the calls, repeats included, so a test can tell one clear from two.
    std::vector<QString> cleared;
};

/// Runs a call through the overrides it is given; a tool they do not hold would have been
/// stored by the registered one.
class FakeToolExecutor final : public agent::AgentToolExecutor
{
public:
    // Both parameters are taken by value, so they live in the coroutine's frame. The handler found
    // in overrides therefore stays valid while its task is awaited.
    QCoro::Task<agent::AgentToolResult> execute(agent::AgentToolCall call,
                                                agent_chat::ToolOverrides overrides) override
    {
        const auto handler = overrides.find(call.name);
        // A tool without an override answers with "stored" and no "action", so a test can tell
        // that answer from the editor's "previewed".
        if (handler == overrides.end())
            co_return agent::toolResultFromMap({{"stored", true}});
        QCoro::Task<ToolMap> running = handler->second(agent::toolCallArguments(call.call));
        // The task can be moved but not copied, hence the move into co_await.
        const ToolMap answer = co_await std::move(running);
        co_return agent::toolResultFromMap(answer);
    }
};

/// What the editor gave the chats it made; shared by all of them.
struct ChatRecord
{
    // One entry for each chat made, kept after the chat itself is gone, so the size counts all
    // chats since the list was last emptied.
    std::vector<agent_chat::EmbeddedAgentChatOptions> created;
    // The map handed over last, whichever chat received it.
    agent_chat::ToolOverrides overrides;
    // Raised by a chat's constructor and lowered by its destructor, so zero means that no chat is
    // left.
    int alive = 0;
};

QLabel *bubble(const QString &text, const QColor &fill, const QColor &ink, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setMargin(10);
    // QColor::name() gives the colour as #rrggbb, so an alpha value in the theme's colour does not
    // reach the style sheet.
    label->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px;")
                             .arg(fill.name(), ink.name()));
    return label;
}

/// A chat that shows a short exchange about the widget and an empty composer with its hint.
class FakeChat final : public agent_chat::EmbeddedAgentChat
{
public:
    // The record is held by shared pointer, so the destructor can still lower the count however
    // late the chat goes.
    FakeChat(std::shared_ptr<ChatRecord> record,
             const agent_chat::EmbeddedAgentChatOptions &options,
             QWidget *parent)
        : m_record(std::move(record))
        , m_view(new QWidget(parent))
    {
        ++m_record->alive;
        const auto &colors = kit::ThemeService::current().kit.colors;
        auto *column = new QVBoxLayout(m_view);
        column->setContentsMargins(0, 8, 0, 0);
        column->setSpacing(10);
        auto *asked = bubble(QStringLiteral("Show only the last 30 days"),
                             colors.primary,
                             colors.primaryForeground,
                             m_view);
        column->addWidget(asked, 0, Qt::AlignRight);
        column->addWidget(bubble(QStringLiteral("Changed the time range to 30 days."),
                                 colors.muted,
                                 colors.foreground,
                                 m_view),
                          0,
                          Qt::AlignLeft);
        column->addStretch(1);
        // The composer is a plain label that shows the placeholder from the options, which brings
        // the editor's hint into the pictures.
        auto *composer = new QLabel(options.placeholder, m_view);
        composer->setMargin(12);
        composer->setStyleSheet(
            QStringLiteral("border: 1px solid %1; border-radius: 12px; color: %2;")
                .arg(colors.border.name(), colors.mutedForeground.name()));
        column->addWidget(composer);
    }

    // Only the count changes here: the view belongs to its Qt parent and is not deleted by the
    // chat.
    ~FakeChat() override { --m_record->alive; }

    QWidget *widget() override { return m_view; }

    void setAttachments(std::vector<agent_chat::WidgetAttachment>) override {}

    void setToolOverrides(agent_chat::ToolOverrides overrides) override
    {
        // Each call replaces the whole map, so an empty one clears what was recorded.
        m_record->overrides = std::move(overrides);
    }

    void startNewConversation() override {}

private:
    std::shared_ptr<ChatRecord> m_record;
    QWidget *m_view;
};

// Puts the chat's services in the registry before a dialog is shown and keeps the concrete objects
// as members, so tests can inspect what the editor did to them.
class AiWidgetEditingChatTest : public AddEditWidgetDialogTest
{
protected:
    AiWidgetEditingChatTest()
    {
        tavrolo::testing::registerFakeAgent(registry);
        // offersAiChat is left unset here, and the AI tab is offered all the same.
        registry.put(std::make_shared<WidgetEditorExtensions>(
            WidgetEditorExtensions{.aiChat = &AiWidgetEditingChat::create}));
        // The scope and the store are registered under their base types, because that is how the
        // registry looks them up.
        registry.put<agent::AgentToolOverrideScope>(overrides);
        registry.put<agent_chat::AgentChatSessionStore>(sessions);
        putChatAndValidator();
    }

    // Kept apart from the constructor because one test takes these two services out and has to put
    // them back.
    void putChatAndValidator()
    {
        registry.put<agent::GeneratedWidgetValidator>(std::make_shared<AcceptingValidator>());
        // The lambda holds its own share of the record, so the factory does not depend on the
        // fixture's member staying alive.
        registry.put(std::make_shared<agent_chat::EmbeddedAgentChatFactory>(
            agent_chat::EmbeddedAgentChatFactory{
                [record = chats](agent_chat::EmbeddedAgentChatOptions options, QWidget *parent) {
                    record->created.push_back(options);
                    return std::make_unique<FakeChat>(record, options, parent);
                }}));
    }

    ~AiWidgetEditingChatTest() override
    {
        // The dialog has to go before the services do: a closing chat withdraws its overrides and
        // clears its session, and settle() lets that finish while both are still registered.
        m_shown.reset();
        settle();
        registry.remove<WidgetEditorExtensions>();
        registry.remove<agent::AgentToolOverrideScope>();
        registry.remove<agent_chat::AgentChatSessionStore>();
        registry.remove<agent::GeneratedWidgetValidator>();
        registry.remove<agent_chat::EmbeddedAgentChatFactory>();
    }

    // The default width of 960 px gives the wide layout, where the chat sits behind a tab. Since
    // settle() has run, the tool overrides are in place when this returns.
    AddEditWidgetDialog &showAiTab(AddEditWidgetInputs inputs = {.initialWidget = heartRateChart()},
                                   QSize size = QSize(960, 640))
    {
        auto &dialog = show(std::move(inputs), size);
        dialog.controller().setEditorTab(EditorTab::AiChat);
        settle();
        return dialog;
    }

    ToolMap callTool(const ToolMap &arguments)
    {
        // at throws if the override has not been installed, so showAiTab() must come first.
        // awaitTask then runs the handler's task to its end and hands back the answer.
        return tavrolo::testing::awaitTask(
            chats->overrides.at(agent::createOrUpdateDashboardWidgetTool)(arguments));
    }

    // These members are initialised before the constructor's body runs, and the body needs them to
    // fill the registry.
    std::shared_ptr<ChatRecord> chats = std::make_shared<ChatRecord>();
    std::shared_ptr<agent::OwnerScopedToolOverrides> overrides =
        std::make_shared<agent::OwnerScopedToolOverrides>();
    std::shared_ptr<RecordingSessionStore> sessions = std::make_shared<RecordingSessionStore>();
};

// There are three ways to lack a chat: no factory, no validator, or a factory that returns a null
// chat. All of them must lead to the same notice instead of the chat.
TEST_F(AiWidgetEditingChatTest, WithoutTheChatOrTheValidatorTheTabSaysTheAssistantIsAway)
{
    enum class Missing { Chats, Validator, Chat };
    for (const Missing missing : {Missing::Chats, Missing::Validator, Missing::Chat}) {
        SCOPED_TRACE(static_cast<int>(missing));
        switch (missing) {
        case Missing::Chats:
            registry.remove<agent_chat::EmbeddedAgentChatFactory>();
            break;
        case Missing::Validator:
            registry.remove<agent::GeneratedWidgetValidator>();
            break;
        case Missing::Chat:
            registry.remove<agent_chat::EmbeddedAgentChatFactory>();
            registry.put(std::make_shared<agent_chat::EmbeddedAgentChatFactory>(
                agent_chat::EmbeddedAgentChatFactory{
                    [](agent_chat::EmbeddedAgentChatOptions, QWidget *) {
                        return std::unique_ptr<agent_chat::EmbeddedAgentChat>();
                    }}));
            break;
        }
        auto &dialog = showAiTab();
        EXPECT_NE(dialog.findChild<QWidget *>(QStringLiteral("widgetEditorAiUnavailable")),
                  nullptr);
        EXPECT_EQ(dialog.findChild<QWidget *>(QStringLiteral("widgetEditorAiChat")), nullptr);
        // The factory is taken out first, as the last case leaves its null one behind. In the
        // first case it is already gone, so this relies on remove accepting an absent entry.
        registry.remove<agent_chat::EmbeddedAgentChatFactory>();
        putChatAndValidator();
    }
    // When only the validator is missing the recording factory is still registered, so an empty
    // list also shows that the editor does not build a chat it cannot use.
    EXPECT_TRUE(chats->created.empty());
}

TEST_F(AiWidgetEditingChatTest, TheChatTalksAboutTheEditedWidget)
{
    const struct
    {
        std::optional<TavroloWidgetSpecV2> widget;
        const char *hint;
    } cases[] = {
        {std::nullopt, R"(e.g., "Create a heart rate chart" or "Show my weekly activity")"},
        {heartRateChart(), "Describe the changes..."},
    };

    for (const auto &[widget, hint] : cases) {
        SCOPED_TRACE(hint);
        // Emptied for each case, so that the count below is about this dialog only.
        chats->created.clear();
        auto &dialog = showAiTab({.initialWidget = widget});
        EXPECT_NE(dialog.findChild<QWidget *>(QStringLiteral("widgetEditorAiChat")), nullptr);
        ASSERT_EQ(chats->created.size(), 1U);
        const auto &options = chats->created.front();
        // The id comes from the controller because a new widget has one too. An id of "w1" would
        // give the session key "agent_chat_widget_add_w1" and the view key "agent_chat_w1".
        const QString id = dialog.controller().currentWidget().id();
        EXPECT_EQ(options.sessionKey, QStringLiteral("agent_chat_widget_add_") + id);
        EXPECT_EQ(options.viewKey, QStringLiteral("agent_chat_") + id);
        EXPECT_EQ(options.placeholder, QString::fromUtf8(hint));
        EXPECT_EQ(options.widgetMode, QStringLiteral("embed"));
        EXPECT_FALSE(options.keepSession);
        EXPECT_TRUE(options.startNewConversation);
        EXPECT_FALSE(options.showAppBar || options.showSuggestionChips);
        EXPECT_EQ(
            options.conversationContext,
            widget_spec::Json::parse(R"({"modules": ["dashboard"], "widget_mode": "embed"})"));
        ASSERT_TRUE(options.emptyConversation);
        ASSERT_EQ(options.widgetActions.customActions.size(), 1U);
        EXPECT_EQ(options.widgetActions.customActions.front().id, QStringLiteral("accept_change"));
        EXPECT_EQ(options.widgetActions.customActions.front().label,
                  QStringLiteral("Apply changes to widget"));
        EXPECT_FALSE(options.widgetActions.defaultActions);
        EXPECT_TRUE(options.widgetActions.hideEmbeddedWidgets);

        // A message carries the widget as it is when it is sent.
        dialog.controller().onWidgetChanged(
            dialog.controller().currentWidget().copyWith({.title = QStringLiteral("Renamed")}));
        const QString sent = options.messageDecorator(QStringLiteral("Make it weekly"));
        // The match needs compact JSON: a space after the colon would break it.
        EXPECT_TRUE(sent.contains(QStringLiteral("\"title\":\"Renamed\""))) << sent.toStdString();
        EXPECT_TRUE(sent.contains(QStringLiteral("<user_input>\nMake it weekly\n</user_input>")));
    }
}

TEST_F(AiWidgetEditingChatTest, TheOverrideComesAfterTheFirstFrameAndGoesWithTheChatAlone)
{
    // Another owner holds an override for the same tool, so the test can show that the chat
    // withdraws its own and leaves this one in place.
    overrides->install(QStringLiteral("side_panel"),
                       {{agent::createOrUpdateDashboardWidgetTool, {}}});
    auto &dialog = show({.initialWidget = heartRateChart()}, QSize(960, 640));
    dialog.controller().setEditorTab(EditorTab::AiChat);
    // Delivers deferred deletions and no other posted events, so the checks below see the chat
    // before its overrides arrive. A settle() here would already have installed them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *tab = dialog.findChild<AiWidgetEditingChat *>();
    ASSERT_NE(tab, nullptr);
    // Copied now, because the tab is destroyed before the owner is checked again.
    const QString owner = tab->overrideOwner();
    EXPECT_TRUE(chats->overrides.empty());
    EXPECT_FALSE(overrides->hasOwner(owner));
    settle();
    EXPECT_TRUE(chats->overrides.contains(agent::createOrUpdateDashboardWidgetTool));
    EXPECT_TRUE(overrides->hasOwner(owner));

    const QString key =
        QStringLiteral("agent_chat_widget_add_") + dialog.controller().currentWidget().id();
    dialog.controller().setEditorTab(EditorTab::Manual);
    settle();
    EXPECT_EQ(chats->alive, 0);
    EXPECT_FALSE(overrides->hasOwner(owner));
    EXPECT_TRUE(overrides->hasOwner(QStringLiteral("side_panel")));
    // Exactly one clear is expected, for the session of the chat that left.
    EXPECT_EQ(sessions->cleared, std::vector<QString>{key});

    // Showing the chat again starts over with a chat of its own.
    dialog.controller().setEditorTab(EditorTab::AiChat);
    settle();
    // The count covers both visits to the tab, while only the second chat is still alive.
    EXPECT_EQ(chats->created.size(), 2U);
    EXPECT_EQ(chats->alive, 1);
}

// Closing the whole editor must withdraw the override just as leaving the tab does.
TEST_F(AiWidgetEditingChatTest, ClosingTheEditorOnItsAiTabLeavesNoOverrideBehind)
{
    auto &dialog = showAiTab();
    auto *tab = dialog.findChild<AiWidgetEditingChat *>();
    ASSERT_NE(tab, nullptr);
    const QString owner = tab->overrideOwner();
    EXPECT_TRUE(overrides->hasOwner(owner));

    m_shown.reset();
    settle();
    EXPECT_FALSE(overrides->hasOwner(owner));
    // No other owner installed the tool in this test, so the scope must find no handler for it at
    // all.
    EXPECT_FALSE(overrides->find(agent::createOrUpdateDashboardWidgetTool).has_value());
}

TEST_F(AiWidgetEditingChatTest, TheAssistantsWidgetIsPreviewedUntilTheEditorCloses)
{
    auto &dialog = showAiTab();
    // The executor is handed the recorded overrides directly, so the call takes the path of a real
    // tool call without an agent.
    FakeToolExecutor executor;
    const agent::AgentToolCall call{
        .id = QStringLiteral("call-1"),
        .name = agent::createOrUpdateDashboardWidgetTool,
        .call = {{"arguments", {{"tavrolo_widget", {{"title", "Resting HR"}}}}}}};
    const agent::AgentToolResult previewed =
        tavrolo::testing::awaitTask(executor.execute(call, chats->overrides));
    EXPECT_TRUE(previewed.success);
    // "previewed" proves that the editor's override answered, since the executor's own fallback
    // has no "action".
    EXPECT_EQ(previewed.data["action"], "previewed");
    EXPECT_EQ(dialog.controller().currentWidget().title(), QStringLiteral("Resting HR"));
    EXPECT_TRUE(dialog.controller().showHighlight());

    // The chat still holds the overrides when a waiting call runs after the editor is gone.
    const agent_chat::ToolOverrides held = chats->overrides;
    m_shown.reset();
    settle();
    // The handler runs after its editor was destroyed, so it has to notice that and answer with an
    // error instead of reaching for the controller.
    const agent::AgentToolResult late = tavrolo::testing::awaitTask(executor.execute(call, held));
    EXPECT_EQ(late,
              (agent::AgentToolResult{
                  .success = false, .error = QStringLiteral("Widget editor closed"), .data = {}}));
    // Neither the preview nor the late call may save the widget.
    EXPECT_TRUE(saved.empty());
}

TEST_F(AiWidgetEditingChatTest, TheConversationGoesOnWhenTheAssistantChangesTheView)
{
    // Less the padding, these widths leave 668, 928 and 1248 px, so narrow, wide and extra wide
    // are each covered once.
    for (const QSize size : {QSize(700, 640), QSize(960, 640), QSize(1280, 640)}) {
        SCOPED_TRACE(size.width());
        auto &dialog = showAiTab({.initialWidget = heartRateChart()}, size);
        auto *tab = dialog.findChild<AiWidgetEditingChat *>();
        ASSERT_NE(tab, nullptr);
        // Chats from earlier rounds are still in the list, so the count is compared with this
        // starting value and not with one.
        const std::size_t made = chats->created.size();
        sessions->cleared.clear();
        const ToolMap answer =
            callTool({{"tavrolo_widget", {{"presentation", {{"view", "table"}}}}}});
        settle();
        EXPECT_EQ(answer["widget_type"], "table");
        // The same pointer shows that the tab was kept and not rebuilt for the table view, which
        // would have ended the conversation.
        EXPECT_EQ(dialog.findChild<AiWidgetEditingChat *>(), tab);
        EXPECT_TRUE(tab->isVisible());
        EXPECT_EQ(chats->created.size(), made);
        // One living chat also means that the dialog of the round before has taken its own chat
        // with it.
        EXPECT_EQ(chats->alive, 1);
        EXPECT_TRUE(sessions->cleared.empty());
    }
}

TEST_F(AiWidgetEditingChatTest, ApplyingADrawnWidgetTakesItUnderTheEditorsId)
{
    auto &dialog = showAiTab({.initialWidget = heartRateChart(), .laneIndex = 1});
    const QString id = dialog.controller().currentWidget().id();
    // This refers to an element inside the created list, so no further chat may be made while it
    // is in use: growing the list could leave it dangling.
    const auto &accept = chats->created.front().widgetActions.customActions.front();
    widget_spec::Json drawn =
        heartRateChart().copyWith({.title = QStringLiteral("Max HR")}).toMap();
    // The action arrives with the id "drawn", which must not become the edited widget's id. Only
    // the drawn content is taken over.
    accept.action({.widgetId = QStringLiteral("drawn"), .widgetConfig = drawn});
    EXPECT_EQ(dialog.controller().currentWidget().title(), QStringLiteral("Max HR"));
    EXPECT_EQ(dialog.controller().currentWidget().id(), id);
    // The lane from the inputs survives as well: laneIndex 1 is still the widget's x after the
    // change.
    EXPECT_EQ(dialog.controller().currentWidget().layout().x, 1);
}

TEST_F(AiWidgetEditingChatTest, TheAiTabWithAChatInLightAndDark)
{
    shootBoth([this] { showAiTab({.initialWidget = heartRateChart()}, QSize(960, 560)); },
              "widget_editor_ai_chat.png");
    // At 1280 px the content is 1248 px wide, so the chat has a column of its own and show() is
    // enough, with no AI tab to select.
    shootBoth([this] { show({.initialWidget = heartRateChart()}, QSize(1280, 560)); },
              "widget_editor_ai_chat_extra_wide.png");
}

} // namespace
} // namespace tavrolo::home_widget_add::testing
