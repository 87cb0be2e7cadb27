/*
 * Drives the assistant's chat page through its widgets and swaps its outside services for fake
 * servers while a journey runs. RelayAt and the consent helpers prepare the application, the open
 * functions return a chat page, the type and send helpers work its composer, and answered polls
 * the page's session until the reply is complete. An opener or composer helper that times out
 * returns null or false for the caller to assert on. Settings and consent live in services of the
 * shared registry, so what a journey changes there has to be undone at its end.
 */
#include "tests/e2e/agent_chat_steps.h"

#include "features/agent/cloud_ai_consent.h"
#include "features/agent/local_agent_provider_holder.h"
#include "features/agent/tavrolo_backend_provider.h"
#include "features/agent_chat/agent_chat_provider.h"
#include "features/settings/settings_notifier.h"
#include "navigation/command_entry_points.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "shell/mobile_tab_bar.h"
#include "shell/theme_controller.h"
#include "support/fake_http_server.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QTest>

namespace tavrolo::e2e {

// m_settings is declared before m_before, so the snapshot can be read through it. Updating the
// settings is not taken as proof of the switch: the constructor waits until the holder offers the
// new provider, and ready() stays false if that does not happen in time.
RelayAt::RelayAt(const QString &root)
    : m_settings(runtime::ServiceRegistry::instance().find<settings::SettingsNotifier>())
    , m_before(m_settings->settings())
{
    settings::LocalAgentSettings agent = m_before.localAgent();
    agent.provider = settings::LocalAgentProviderType::tavroloBackend;
    agent.baseUrl = root + u'/';
    m_settings->updateSettings(m_before.copyWith({.localAgent = agent}));
    const auto holder =
        runtime::ServiceRegistry::instance().find<agent::LocalAgentProviderHolder>();
    // The cast gives null for another kind of provider, and the address check rules out a relay
    // built for an earlier root. The comparison is exact, trailing slash included.
    m_ready = waitUntil([&holder, &agent] {
        const auto relay =
            std::dynamic_pointer_cast<agent::TavroloBackendProvider>(holder->provider());
        return relay && relay->config().baseUrl == agent.baseUrl;
    });
}

// Puts back the whole snapshot, so any other setting changed while the relay lived is reverted as
// well.
RelayAt::~RelayAt()
{
    m_settings->updateSettings(m_before);
}

void answerTheUserRecord(tavrolo::testing::FakeHttpServer &backend)
{
    backend.setHandler([](const tavrolo::testing::RecordedRequest &request) {
        if (request.path() == QLatin1String("/api/users/me"))
            return tavrolo::testing::ScriptedResponse::json(200, garminScreenRecord);
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
}

void acceptCloudAi()
{
    runtime::ServiceRegistry::instance().find<platform::PreferencesStore>()->setValue(
        QString::fromLatin1(agent::cloudAiConsentKey), agent::currentCloudAiConsentVersion);
}

void forgetCloudAi()
{
    runtime::ServiceRegistry::instance().find<platform::PreferencesStore>()->remove(
        QString::fromLatin1(agent::cloudAiConsentKey));
}

std::shared_ptr<agent_chat::AgentChatStateNotifier> sessionOf(QWidget *page)
{
    agent_chat::AgentChatProvider *scope = agent_chat::AgentChatProvider::maybeOf(page);
    return scope ? scope->notifier() : nullptr;
}

// Compares only the last message, and exactly: while an answer streams in, "Your sleep " does not
// yet match "Your sleep was steady all week.". Loading must have ended too, so the full text alone
// is not enough. The session is looked up again on each pass, and a missing session or
// conversation just keeps the wait going.
bool answered(QWidget *page, const QString &text)
{
    return waitUntil([page, text] {
        const auto session = sessionOf(page);
        if (!session || !session->state().currentConversation)
            return false;
        const auto &messages = session->state().currentConversation->messages();
        return !messages.empty() && messages.back()->content == text && !session->state().isLoading;
    });
}

QWidget *openAssistantTab()
{
    // A chat window an earlier step left open would keep the focus from the main window.
    for (QWidget *shown : visibleWidgets(QStringLiteral("agent_chat_page")))
        if (shown->window() != RunningApp::instance().window())
            shown->window()->close();
    // The other windows' pages have to be out of view before the tab is tapped, or one of them
    // could still hold the focus.
    waitUntil([] {
        for (QWidget *shown : visibleWidgets(QStringLiteral("agent_chat_page")))
            if (shown->window() != RunningApp::instance().window())
                return false;
        return true;
    });
    auto *bar = qobject_cast<shell::MobileTabBar *>(waitForWidget(QStringLiteral("mobileTabBar")));
    if (!bar)
        return nullptr;
    const auto &tabs = bar->destinations();
    for (int i = 0; i < bar->count(); ++i) {
        if (tabs[static_cast<std::size_t>(i)].label == QLatin1String("Tavrolo AI"))
            bar->tap(i);
    }
    // The main window's page, not that of a chat window an earlier step left open.
    QWidget *page = nullptr;
    waitUntil([&page] {
        for (QWidget *shown : visibleWidgets(QStringLiteral("agent_chat_page")))
            if (shown->window() == RunningApp::instance().window())
                page = shown;
        return page != nullptr;
    });
    return page;
}

std::optional<std::pair<QString, QDateTime>> storedRideOfYesterday()
{
    if (!haveRideYesterday())
        return std::nullopt;
    return storedSessionOn(QDate::currentDate().addDays(-1));
}

QWidget *openAskWindow(const QString &query)
{
    // A new window's page has the same object name as those already on screen, so it can only be
    // told apart by its absence from this list.
    const QList<QWidget *> before = visibleWidgets(QStringLiteral("agent_chat_page"));
    QStringList arguments;
    if (!query.isEmpty())
        arguments.push_back(query);
    // The entry point's task is not awaited; the new page becoming visible is what ends the wait
    // below.
    runtime::fireAndForget(
        navigation::runEntryPoint(QString::fromLatin1(navigation::entry_points::agentChat),
                                  RunningApp::instance().window(),
                                  arguments,
                                  runtime::ServiceRegistry::instance()));
    QWidget *page = nullptr;
    waitUntil([&] {
        for (QWidget *shown : visibleWidgets(QStringLiteral("agent_chat_page")))
            if (!before.contains(shown))
                page = shown;
        return page != nullptr;
    });
    return page;
}

bool typeIntoChatField(QWidget *page, const QString &text)
{
    QWidget *field = nullptr;
    if (!waitUntil([&] {
            field = page->findChild<QWidget *>(QStringLiteral("agent_chat_input_field"));
            return field && field->isVisible() && field->isEnabled();
        }))
        return false;
    // The suggestions show only under a field that holds the focus, in the active window. The
    // offscreen platform activates no window when a dialog window (an import's file dialog)
    // closes: the main window is activated again as the user's click into it would.
    field->window()->activateWindow();
    field->setFocus(Qt::MouseFocusReason);
    if (!waitUntil([field] { return field->hasFocus(); }))
        return false;
    QTest::keyClicks(field, text);
    letQueuedEventsRun();
    return true;
}

namespace {
// Returns a value only so that it can initialise a member: the handler and the consent must be in
// place before the next member, m_signedIn, is built with the backend's address.
bool answeringTheUserRecord(tavrolo::testing::FakeHttpServer &backend)
{
    answerTheUserRecord(backend);
    acceptCloudAi();
    return true;
}
} // namespace

// Members are built in the order of their declaration: the servers and llm first, then the record
// handler, the sign-in and last the relay.
SignedInAssistant::SignedInAssistant()
    : m_recordAnswered(answeringTheUserRecord(backend))
    , m_signedIn(backend.baseUrl())
    , m_relay(llm.rootUrl())
{}

// Runs before the members are destroyed. They then go in reverse order, so the relay restores the
// settings and the sign-in ends while both fake servers still exist.
SignedInAssistant::~SignedInAssistant()
{
    forgetCloudAi();
}

// True means the keys were delivered, not that a request left: without stored consent the
// disclosure dialog comes first.
bool sendFromChatField(QWidget *page, const QString &text)
{
    if (!typeIntoChatField(page, text))
        return false;
    QTest::keyClick(page->findChild<QWidget *>(QStringLiteral("agent_chat_input_field")),
                    Qt::Key_Return);
    letQueuedEventsRun();
    return true;
}

QWidget *chatPageIn(QWidget *root)
{
    QWidget *page = nullptr;
    waitUntil([&page, root] {
        page = root ? root->findChild<QWidget *>(QStringLiteral("agent_chat_page")) : nullptr;
        return page && page->isVisible();
    });
    // After a timeout page may still point to a hidden widget, so visibility is checked once more.
    return page && page->isVisible() ? page : nullptr;
}

QString askedText(const nlohmann::ordered_json &requestBody)
{
    const auto &messages = requestBody["messages"];
    if (!messages.is_array() || messages.empty())
        return {};
    const auto &content = messages.back()["content"];
    const QString text =
        QString::fromStdString(content.is_string() ? content.get<std::string>() : content.dump());
    const QString open = QStringLiteral("<user_query>");
    const QString close = QStringLiteral("</user_query>");
    // Takes what lies between the two markers. For a wrapped "Hi" the opening marker is 12
    // characters long and the closing one starts at 14, which leaves 2 characters. Text without
    // both markers is kept whole.
    QString asked = text.startsWith(open) && text.contains(close)
                        ? text.mid(open.size(), text.indexOf(close) - open.size())
                        : text;
    // The attachments follow the text as a block of their own.
    const qsizetype attached = asked.indexOf(QStringLiteral("\n\n<user_attached_context>"));
    return attached < 0 ? asked : asked.left(attached);
}

namespace {
/// The theme switched as the top bar's toggle does (the narrow layout shows no toggle).
void showTheme(bool dark)
{
    const auto theme = runtime::ServiceRegistry::instance().find<shell::ThemeController>();
    // The theme is changed by a toggle, so it is called only when the current theme differs; an
    // unconditional call would switch away from the wanted one.
    if (theme->isDarkMode()() != dark)
        theme->toggleTheme();
    waitForStillScreen();
}
} // namespace

// Leaves the application in the dark theme.
void shootBothThemes(const QString &name)
{
    showTheme(false);
    shoot(name + QStringLiteral("_light"));
    showTheme(true);
    shoot(name + QStringLiteral("_dark"));
}

// The backend gets its handler before a test can sign in, and consent stored earlier is dropped so
// that the disclosure appears again.
void AgentChatJourney::SetUp()
{
    ThemedJourney::SetUp();
    m_preferences = runtime::ServiceRegistry::instance().find<platform::PreferencesStore>();
    answerTheUserRecord(m_backend);
    forgetCloudAi();
}

bool AgentChatJourney::signInWithTheModel()
{
    m_signedIn.emplace(m_backend.baseUrl());
    m_relay.emplace(m_llm.rootUrl());
    return m_relay->ready();
}

// Undoes the steps in reverse, before the base teardown and while the fixture's servers, being
// members, still exist. A journey that never signed in has empty optionals, for which reset does
// nothing.
void AgentChatJourney::TearDown()
{
    m_relay.reset();
    m_signedIn.reset();
    forgetCloudAi();
    ThemedJourney::TearDown();
}

} // namespace tavrolo::e2e
