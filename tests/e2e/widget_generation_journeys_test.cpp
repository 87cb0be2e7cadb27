// The home page's AI widget chat in the application's own composition: the registered use case
// reaches the cloud widget service on the backend client, after the disclosure dialog.
#include "features/agent/cloud_ai_consent.h"
#include "features/home/ai_widget_chat_controllers.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/fake_http_server.h"
#include "support/widget_clicks.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

using widget_spec::TavroloWidgetSpecV2;

QByteArray noteWidgetAnswer()
{
    return QByteArrayLiteral(
        R"({"type":"tool_instruction","tool":"create_or_update_dashboard_widget","arguments":)"
        R"({"tavrolo_widget":{"version":2,"title":"Weekly note","kind":"visualization",)"
        R"("data":{"type":"staticContent"},"presentation":{"view":"note"}}}})");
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

void clickInDialog(QWidget *dialog, const char *name)
{
    auto *button = dialog->findChild<QWidget *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    tavrolo::testing::clickCentre(button);
}

TEST_F(Journey, AWidgetDescriptionAsksForConsentOnceAndPutsTheGeneratedWidgetInTheLane)
{
    auto &registry = runtime::ServiceRegistry::instance();
    registry.find<platform::PreferencesStore>()->remove(
        QString::fromLatin1(agent::cloudAiConsentKey));
    tavrolo::testing::FakeHttpServer backend;
    backend.enqueue(tavrolo::testing::ScriptedResponse::json(200, noteWidgetAnswer()));
    const SignedInBackend signedIn(backend.baseUrl(), SignedInBackend::Sign::ClientOnly);

    std::vector<TavroloWidgetSpecV2> lane;
    home::GenerateWidgetChatController chat(
        registry,
        {.laneIndex = 1,
         .sectionIndex = 0,
         .onWidgetGenerated = [&lane](TavroloWidgetSpecV2 widget) { lane.push_back(widget); }});

    // Declining sends nothing.
    auto declined = chat.submit(QStringLiteral("weekly distance"));
    QWidget *dialog = consentDialog();
    ASSERT_NE(dialog, nullptr);
    shoot(QStringLiteral("widget_generation_consent"));
    clickInDialog(dialog, "cloud_ai_consent_decline");
    ASSERT_TRUE(waitUntil([&chat] { return !chat.busy(); }));
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_TRUE(lane.empty());

    // Accepting sends the description to the widget service and the widget lands in its lane.
    auto accepted = chat.submit(QStringLiteral("weekly distance"));
    dialog = consentDialog();
    ASSERT_NE(dialog, nullptr);
    clickInDialog(dialog, "cloud_ai_consent_accept");
    ASSERT_TRUE(waitUntil([&lane] { return !lane.empty(); }));
    ASSERT_EQ(backend.requests().size(), 1U);
    EXPECT_EQ(backend.requests()[0].path(), QStringLiteral("/api/ai/widget-generate"));
    EXPECT_EQ(backend.requests()[0].header("X-Tavrolo-Cloud-AI-Consent-Version"), QByteArray("2"));
    EXPECT_EQ(lane[0].title(), QStringLiteral("Weekly note"));
    EXPECT_EQ(lane[0].layout().x, 1);
    registry.find<platform::PreferencesStore>()->remove(
        QString::fromLatin1(agent::cloudAiConsentKey));
}

} // namespace
} // namespace tavrolo::e2e
