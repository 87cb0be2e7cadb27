// The home page's AI widget chats in the application's own composition: the docked composer's
// description and a card's "Copy and describe changes" reach the cloud widget service on the
// backend client, after the disclosure dialog; the side panel beside the dashboard answers
// through the assistant's cloud relay.
#include "features/agent/cloud_ai_consent.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "screens/agent_chat/ui/agent_chat_input_widget.h"
#include "support/fake_http_server.h"
#include "support/llm_preset.h"
#include "support/widget_clicks.h"
#include "tests/e2e/agent_chat_steps.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/dashboard_widgets.h"
#include "tests/e2e/journey_steps.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

QByteArray noteWidgetAnswer()
{
    return QByteArrayLiteral(
        R"({"type":"tool_instruction","tool":"create_or_update_dashboard_widget","arguments":)"
        R"({"tavrolo_widget":{"version":2,"title":"Weekly note","kind":"visualization",)"
        R"("data":{"type":"staticContent"},"content":{"text":"Weekly note text"},)"
        R"("presentation":{"view":"note"}}}})");
}

// The widget service's two requests. Their answers wait for them by path: the application asks
// the backend for its assistant configuration on its own, at a moment a busy machine moves.
const QString widgetGeneratePath = QStringLiteral("/api/ai/widget-generate");
const QString widgetCopyPath = QStringLiteral("/api/ai/widget-copy");

/// What the backend was asked by the widget service; the sign-in's own requests left out.
std::vector<tavrolo::testing::RecordedRequest>
widgetRequests(const tavrolo::testing::FakeHttpServer &backend)
{
    std::vector<tavrolo::testing::RecordedRequest> asked;
    for (const auto &request : backend.requests())
        if (request.path().startsWith(QLatin1String("/api/ai/")))
            asked.push_back(request);
    return asked;
}

/// The disclosure dialog once it is shown over the window.
QWidget *consentDialog()
{
    QWidget *found = nullptr;
    waitUntil([&found] {
        for (QWidget *widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String("cloud_ai_consent_dialog")
                && widget->isVisible())
                found = widget;
        return found != nullptr;
    });
    return found;
}

bool consentDialogGone()
{
    for (QWidget *widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("cloud_ai_consent_dialog") && widget->isVisible())
            return false;
    return true;
}

void clickInDialog(QWidget *dialog, const char *name)
{
    auto *button = dialog->findChild<QWidget *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    tavrolo::testing::clickCentre(button);
}

void forgetConsent()
{
    runtime::ServiceRegistry::instance().find<platform::PreferencesStore>()->remove(
        QString::fromLatin1(agent::cloudAiConsentKey));
}

void acceptConsent()
{
    runtime::ServiceRegistry::instance().find<platform::PreferencesStore>()->setValue(
        QString::fromLatin1(agent::cloudAiConsentKey), agent::currentCloudAiConsentVersion);
}

/// The shown composer of the chat named `chat` (the assistant's chat composer), once it takes
/// input.
QWidget *chatComposerIn(const QString &chat)
{
    QWidget *view = waitForWidget(chat);
    QWidget *composer = nullptr;
    waitUntil([&] {
        composer = view ? view->findChild<QWidget *>(QStringLiteral("agent_chat_input")) : nullptr;
        auto *field = composer
                          ? composer->findChild<QWidget *>(QStringLiteral("agent_chat_input_field"))
                          : nullptr;
        return field && field->isVisible() && field->isEnabled();
    });
    return composer;
}

/// Types the text into the composer's field and presses Enter, as a user sends.
bool typeAndEnter(QWidget *composer, const QString &text)
{
    auto *field = composer
                      ? composer->findChild<QWidget *>(QStringLiteral("agent_chat_input_field"))
                      : nullptr;
    if (!field)
        return false;
    typeInto(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    letQueuedEventsRun();
    return true;
}

/// What the composer of the shown chat named `chat` holds; nothing while it is not shown.
QString draftIn(const QString &chat)
{
    auto *composer = qobject_cast<agent_chat::AgentChatInputWidget *>(chatComposerIn(chat));
    return composer ? composer->draft() : QString();
}

/// Presses the send button of the shown chat named `chat`.
bool pressSendIn(const QString &chat)
{
    QWidget *composer = chatComposerIn(chat);
    auto *send =
        composer ? composer->findChild<QWidget *>(QStringLiteral("agent_chat_send")) : nullptr;
    if (!send)
        return false;
    click(send);
    return true;
}

/// Types the text into the shown chat named `chat` and presses its send button.
bool sendInChat(const QString &chat, const QString &text)
{
    QWidget *composer = chatComposerIn(chat);
    if (!composer)
        return false;
    typeInto(composer->findChild<QWidget *>(QStringLiteral("agent_chat_input_field")), text);
    return pressSendIn(chat);
}

/// Opens the ⋮ menu of the shown card showing `text`, its button shown by the pointer over it.
bool openMenuOfCard(const QString &text)
{
    QWidget *card = nullptr;
    if (!waitUntil([&] {
            for (QWidget *shown : visibleWidgets(QStringLiteral("dashboardCard")))
                if (showsText(shown, text))
                    card = shown;
            return card != nullptr;
        }))
        return false;
    const QPointF inside(12, 12);
    QEnterEvent enter(inside, inside, card->mapToGlobal(inside));
    QApplication::sendEvent(card, &enter);
    QTest::mouseMove(card, inside.toPoint());
    QWidget *button = nullptr;
    if (!waitUntil(
            [&] {
                button = card->findChild<QWidget *>(QStringLiteral("widgetActionsButton"));
                return button && button->isVisible();
            },
            3s))
        return false;
    click(button);
    return waitUntil([] { return !visibleMenuEntries().isEmpty(); }, 5s);
}

QByteArray copiedNoteAnswer()
{
    return QByteArrayLiteral(
        R"({"type":"tool_instruction","tool":"create_or_update_dashboard_widget","arguments":)"
        R"({"tavrolo_widget":{"version":2,"title":"Monthly note","kind":"visualization",)"
        R"("data":{"type":"staticContent"},"content":{"text":"Monthly note text"},)"
        R"("presentation":{"view":"note"}}}})");
}

// A dashboard named `name` with one note: the docked composer shows over a dashboard that has
// widgets.
QString writeAssistantDashboard(const QString &name)
{
    const nlohmann::ordered_json dashboard{{name.toStdString(),
                                            {visualizationWidget("e2e-assistant-start",
                                                                 "Start note",
                                                                 {},
                                                                 {{"type", "staticContent"}},
                                                                 {{"view", "note"}})}}};
    return writeDashboardFile(QStringLiteral("assistant-dashboard.json"), dashboard);
}

/// The dashboard with one note shown under `name`, made again when an earlier run left it.
bool showOwnAssistantDashboard(const QString &name)
{
    if (dashboardNames().contains(name) && !deleteDashboard(name))
        return false;
    return showImportedDashboard(writeAssistantDashboard(name), name);
}

/// A journey's own dashboard with one note, shown while it lives, so that the widgets made there
/// stand on no other journey's. At its end the consent is forgotten and the dashboard deleted,
/// also when the journey stopped early.
class OwnAssistantDashboard
{
public:
    explicit OwnAssistantDashboard(QString name)
        : m_name(std::move(name))
        , m_shown(showOwnAssistantDashboard(m_name))
    {}

    OwnAssistantDashboard(const OwnAssistantDashboard &) = delete;
    OwnAssistantDashboard &operator=(const OwnAssistantDashboard &) = delete;

    ~OwnAssistantDashboard()
    {
        forgetConsent();
        if (m_shown) {
            EXPECT_TRUE(deleteDashboard(m_name));
        }
    }

    bool shown() const { return m_shown; }

private:
    QString m_name;
    bool m_shown;
};

/// The weekly note the widget service answers shows as a card, after one request to generate it.
void expectGeneratedNote(const tavrolo::testing::FakeHttpServer &backend, QWidget *window)
{
    ASSERT_TRUE(waitUntil([&] { return showsText(window, QStringLiteral("Weekly note text")); }))
        << describeVisible();
    ASSERT_EQ(widgetRequests(backend).size(), 1U);
    EXPECT_EQ(widgetRequests(backend)[0].path(), QStringLiteral("/api/ai/widget-generate"));
}

TEST_F(Journey, AWidgetDescribedInTheHomeComposerAsksForConsentOnceAndLandsOnTheDashboard)
{
    forgetConsent();
    tavrolo::testing::FakeHttpServer backend;
    const SignedInBackend signedIn(backend.baseUrl(), SignedInBackend::Sign::ClientOnly);
    const OwnAssistantDashboard dashboard(QStringLiteral("Assistant widgets"));
    ASSERT_TRUE(dashboard.shown());
    QWidget *window = RunningApp::instance().window();

    // Declining sends nothing, leaves the dashboard as it was and keeps the description.
    ASSERT_TRUE(sendInChat(QStringLiteral("generate_widget_chat"), QStringLiteral("weekly notes")))
        << describeVisible();
    QWidget *dialog = consentDialog();
    ASSERT_NE(dialog, nullptr);
    shoot(QStringLiteral("widget_generation_consent"));
    clickInDialog(dialog, "cloud_ai_consent_decline");
    ASSERT_TRUE(waitUntil([] { return consentDialogGone(); }));
    waitForStillScreen();
    EXPECT_TRUE(widgetRequests(backend).empty());
    EXPECT_FALSE(showsText(window, QStringLiteral("Weekly note text")));
    EXPECT_EQ(draftIn(QStringLiteral("generate_widget_chat")), QStringLiteral("weekly notes"));

    // Accepting sends the description kept to the widget service and the widget shows as a card.
    backend.enqueueFor(widgetGeneratePath,
                       tavrolo::testing::ScriptedResponse::json(200, noteWidgetAnswer()));
    ASSERT_TRUE(pressSendIn(QStringLiteral("generate_widget_chat")));
    dialog = consentDialog();
    ASSERT_NE(dialog, nullptr);
    clickInDialog(dialog, "cloud_ai_consent_accept");
    ASSERT_NO_FATAL_FAILURE(expectGeneratedNote(backend, window));
    EXPECT_NE(widgetRequests(backend)[0].body.indexOf("weekly notes"), -1);
    EXPECT_EQ(widgetRequests(backend)[0].header("X-Tavrolo-Cloud-AI-Consent-Version"),
              QByteArray("2"));
    shoot(QStringLiteral("widget_generation_generated"));

    // The card's "Copy and describe changes" opens the copy chat; the consent given holds.
    backend.enqueueFor(widgetCopyPath,
                       tavrolo::testing::ScriptedResponse::json(200, copiedNoteAnswer()));
    ASSERT_TRUE(openMenuOfCard(QStringLiteral("Weekly note text"))) << describeVisible();
    ASSERT_TRUE(pickMenuEntry(QStringLiteral("Copy and describe changes")))
        << visibleMenuEntries().join(u',').toStdString();
    ASSERT_TRUE(sendInChat(QStringLiteral("copy_with_additions_chat"), QStringLiteral("monthly")))
        << describeVisible();
    ASSERT_TRUE(waitUntil([&] { return showsText(window, QStringLiteral("Monthly note text")); }))
        << describeVisible();
    ASSERT_EQ(widgetRequests(backend).size(), 2U);
    EXPECT_EQ(widgetRequests(backend)[1].path(), QStringLiteral("/api/ai/widget-copy"));
    EXPECT_TRUE(showsText(window, QStringLiteral("Weekly note text")));
    shoot(QStringLiteral("widget_generation_copied"));
}

// The docked composer hidden to its pill and opened again is the generation chat with the
// assistant's composer; a description typed there and sent with Enter becomes a card.
TEST_F(Journey, TheHomeComposerOpensTheGenerationChatWhoseDescriptionAddsAWidget)
{
    acceptConsent();
    tavrolo::testing::FakeHttpServer backend;
    const SignedInBackend signedIn(backend.baseUrl(), SignedInBackend::Sign::ClientOnly);
    const OwnAssistantDashboard dashboard(QStringLiteral("Composer widgets"));
    ASSERT_TRUE(dashboard.shown());
    QWidget *window = RunningApp::instance().window();

    ASSERT_TRUE(clickWhenShown(QStringLiteral("ai_composer_hide_button"))) << describeVisible();
    ASSERT_TRUE(clickWhenShown(QStringLiteral("collapsed-ai-composer"))) << describeVisible();
    QWidget *composer = chatComposerIn(QStringLiteral("generate_widget_chat"));
    ASSERT_NE(composer, nullptr) << describeVisible();
    // Once the pill's swap has ended and the composer has settled, it stands whole on the page.
    QWidget *content = waitForWidget(QStringLiteral("homeDashboardContent"));
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("snapshot_transition")); }));
    waitForStillScreen(600ms);
    EXPECT_TRUE(
        content->rect().contains(QRect(composer->mapTo(content, QPoint()), composer->size())))
        << composer->mapTo(content, QPoint()).y() << " + " << composer->height() << " in "
        << content->height();
    shoot(QStringLiteral("home_composer_generation_chat"));

    backend.enqueueFor(widgetGeneratePath,
                       tavrolo::testing::ScriptedResponse::json(200, noteWidgetAnswer()));
    ASSERT_TRUE(typeAndEnter(composer, QStringLiteral("a weekly note")));
    ASSERT_NO_FATAL_FAILURE(expectGeneratedNote(backend, window));
    EXPECT_NE(widgetRequests(backend)[0].body.indexOf("a weekly note"), -1);
    waitForStillScreen();
    shoot(QStringLiteral("home_composer_widget_added"));
}

// "Open side panel" beside the docked composer shows the assistant's chat, which answers a
// question through the cloud relay.
TEST_F(Journey, TheHomeSidePanelAnswersAQuestion)
{
    acceptConsent();
    tavrolo::testing::FakeHttpServer backend;
    answerTheUserRecord(backend);
    const SignedInBackend signedIn(backend.baseUrl());
    tavrolo::testing::FakeHttpServer model;
    tavrolo::testing::LlmPreset llm(model);
    const RelayAt relay(llm.rootUrl());
    ASSERT_TRUE(relay.ready());
    const QString answer = QStringLiteral("Your resting heart rate fell by 3 bpm this month.");
    llm.enqueueStream(tavrolo::testing::OpenAiStreamBuilder().text(answer).done().bytes());
    const OwnAssistantDashboard dashboard(QStringLiteral("Side panel widgets"));
    ASSERT_TRUE(dashboard.shown());

    ASSERT_TRUE(clickWhenShown(QStringLiteral("ai_composer_expand_button"))) << describeVisible();
    QWidget *panel = waitForWidget(QStringLiteral("ai_side_panel"));
    ASSERT_NE(panel, nullptr) << describeVisible();
    QWidget *page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        page = panel->findChild<QWidget *>(QStringLiteral("agent_chat_page"));
        return page && page->isVisible();
    })) << describeVisible(panel);
    ASSERT_TRUE(typeAndEnter(chatComposerIn(QStringLiteral("ai_side_panel")),
                             QStringLiteral("How is my resting heart rate?")));
    ASSERT_TRUE(answered(page, answer)) << describeVisible(panel);
    const auto sent = llm.requestBody(0)["messages"].back()["content"];
    EXPECT_NE(sent.dump().find("How is my resting heart rate?"), std::string::npos) << sent.dump();
    waitForStillScreen();
    shoot(QStringLiteral("home_side_panel_answer"));

    ASSERT_TRUE(clickWhenShown(QStringLiteral("ai_side_panel_collapse_button")));
}

} // namespace
} // namespace tavrolo::e2e
