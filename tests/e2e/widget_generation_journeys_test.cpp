// The home page's AI widget chats in the application's own composition: the docked composer's
// description and a card's "Copy and describe changes" reach the cloud widget service on the
// backend client, after the disclosure dialog.
#include "features/agent/cloud_ai_consent.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/fake_http_server.h"
#include "support/widget_clicks.h"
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

/// Types the text into the shown chat named `chat` and presses its send button.
bool sendInChat(const QString &chat, const QString &text)
{
    QWidget *view = waitForWidget(chat);
    if (!view)
        return false;
    QWidget *field = nullptr;
    if (!waitUntil([&] {
            field = view->findChild<QWidget *>(QStringLiteral("ai_chat_composer_text"));
            return field && field->isVisible() && field->isEnabled();
        }))
        return false;
    typeInto(field, text);
    auto *send = view->findChild<QWidget *>(QStringLiteral("ai_chat_composer_send"));
    if (!send)
        return false;
    click(send);
    return true;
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

// A dashboard with one note: the docked composer shows over a dashboard that has widgets.
QString writeAssistantDashboard()
{
    const nlohmann::ordered_json dashboard{{"Assistant widgets",
                                            {visualizationWidget("e2e-assistant-start",
                                                                 "Start note",
                                                                 {},
                                                                 {{"type", "staticContent"}},
                                                                 {{"view", "note"}})}}};
    return writeDashboardFile(QStringLiteral("assistant-dashboard.json"), dashboard);
}

TEST_F(Journey, AWidgetDescribedInTheHomeComposerAsksForConsentOnceAndLandsOnTheDashboard)
{
    forgetConsent();
    tavrolo::testing::FakeHttpServer backend;
    const SignedInBackend signedIn(backend.baseUrl(), SignedInBackend::Sign::ClientOnly);
    // A dashboard of its own, so that the widgets made here stand on no other journey's.
    const QString dashboard = QStringLiteral("Assistant widgets");
    if (dashboardNames().contains(dashboard)) {
        ASSERT_TRUE(deleteDashboard(dashboard));
    }
    ASSERT_TRUE(showImportedDashboard(writeAssistantDashboard(), dashboard));
    QWidget *window = RunningApp::instance().window();

    // Declining sends nothing and leaves the dashboard as it was.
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

    // Accepting sends the description to the widget service and the widget shows as a card.
    backend.enqueue(tavrolo::testing::ScriptedResponse::json(200, noteWidgetAnswer()));
    ASSERT_TRUE(sendInChat(QStringLiteral("generate_widget_chat"), QStringLiteral("weekly notes")));
    dialog = consentDialog();
    ASSERT_NE(dialog, nullptr);
    clickInDialog(dialog, "cloud_ai_consent_accept");
    ASSERT_TRUE(waitUntil([&] { return showsText(window, QStringLiteral("Weekly note text")); }))
        << describeVisible();
    ASSERT_EQ(widgetRequests(backend).size(), 1U);
    EXPECT_EQ(widgetRequests(backend)[0].path(), QStringLiteral("/api/ai/widget-generate"));
    EXPECT_EQ(widgetRequests(backend)[0].header("X-Tavrolo-Cloud-AI-Consent-Version"),
              QByteArray("2"));
    shoot(QStringLiteral("widget_generation_generated"));

    // The card's "Copy and describe changes" opens the copy chat; the consent given holds.
    backend.enqueue(tavrolo::testing::ScriptedResponse::json(200, copiedNoteAnswer()));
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
    forgetConsent();
    EXPECT_TRUE(deleteDashboard(dashboard));
}

} // namespace
} // namespace tavrolo::e2e
