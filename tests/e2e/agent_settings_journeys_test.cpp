// The AI provider settings in the running application: the form in its dialog over the main
// window, with the stored settings, the registered key store and a language-model server
// standing in on 127.0.0.1.
#include "app_driver.h"
#include "common/navigation_context.h"
#include "features/settings/settings_notifier.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/agent_settings_fixture.h"
#include "screens/settings/ui/agent_settings_form.h"
#include "shell/theme_controller.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/llm_preset.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavrolo::e2e {
namespace {

using settings::LocalAgentProviderType;
using settings::LocalAgentSettings;
using settings::SettingsModel;
using settings::SettingsNotifier;
using settings_ui::agent_settings_testing::savedConfig;

runtime::ServiceRegistry &registry()
{
    return runtime::ServiceRegistry::instance();
}

// Gives an empty text when the widget is not visible or is no text field, so a comparison with an
// expected text fails with a message and nothing null is dereferenced.
QString fieldText(const QString &objectName)
{
    auto *field = dynamic_cast<kit::TavroloFieldBase *>(visibleWidget(objectName));
    return field ? field->text() : QString();
}

// One name for each theme, so the two pictures the test takes do not share a name, whichever theme
// it starts in.
QString shotName(bool dark)
{
    return dark ? QStringLiteral("agent_settings_dialog_dark")
                : QStringLiteral("agent_settings_dialog");
}

/// Opens the form's dialog over the main window, as the AI settings would, and waits for it.
QWidget *openAgentSettings()
{
    // The dialog's task is not awaited, which leaves this function free to look for the form while
    // the dialog is open.
    runtime::fireAndForget(settings_ui::showAgentSettings(RunningApp::instance().window()),
                           QStringLiteral("AI provider settings dialog"));
    QWidget *form = waitForWidget(QStringLiteral("agent-settings-form"));
    // The stored key is read after the fields are shown.
    waitForStillScreen();
    // Null when the form did not appear, so callers assert on it.
    return form;
}

// Starts each test from known AI settings that point at the fake server, and puts the settings it
// found back afterwards. The section and the "Home server" configuration deliberately agree in
// address and model.
class AgentSettingsJourney : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Called for its effect: the application has to exist before its registry is asked for the
        // settings.
        RunningApp::instance();
        // Copied before anything is changed, since TearDown restores from this copy.
        m_found = registry().find<SettingsNotifier>()->settings();
        llm = std::make_unique<tavrolo::testing::LlmPreset>(server);
        LocalAgentSettings section;
        section.enabled = true;
        section.provider = LocalAgentProviderType::openAICompatible;
        section.baseUrl = llm->rootUrl();
        section.model = QStringLiteral("llama3.2");
        // The first entry repeats the section's address and model, so the form can show it as the
        // chosen one. The second differs in both.
        section.savedApiProviders = {
            savedConfig("api-e2e-home", "Home server", llm->rootUrl(), "llama3.2"),
            savedConfig("api-e2e-work", "Work OpenAI", "https://api.openai.com", "gpt-4o")};
        // Only the AI section is replaced; the other settings stay as found.
        ASSERT_TRUE(store(m_found->copyWith({.localAgent = section})));
    }

    void TearDown() override
    {
        // A test that stopped early may leave its dialog open; it is closed before the settings
        // change back.
        dismissOverlays();
        // The journeys after this one meet the AI settings this one found.
        if (m_found) {
            // The copy is empty only if SetUp ended before reading the settings, and then there is
            // nothing to put back.
            store(*m_found);
        }
    }

    static bool store(SettingsModel document)
    {
        // The notifier is held in a local for as long as the save runs, and the save is awaited so
        // that code after this call meets the new settings.
        const auto notifier = registry().find<SettingsNotifier>();
        (void)tavrolo::testing::awaitTask(notifier->saveSettings(
            std::move(document), registry().tryFind<common::NavigationContext>()));
        return true;
    }

    // Goes to the notifier on every call, so a wait that polls it notices a save once it lands.
    static const LocalAgentSettings &storedSection()
    {
        return registry().find<SettingsNotifier>()->settings().localAgent();
    }

    // Declared before the preset that is built on it: members are destroyed in reverse order, so
    // the server outlives the preset.
    tavrolo::testing::FakeHttpServer server;
    std::unique_ptr<tavrolo::testing::LlmPreset> llm;
    std::optional<SettingsModel> m_found;
};

TEST_F(AgentSettingsJourney, TheDialogTestsTheStoredServerAndSavesAChangedModelThatItShowsAgain)
{
    // Recording starts before the first click, so no notice of this test is missed.
    NoticeRecorder notices;
    QWidget *form = openAgentSettings();
    ASSERT_NE(form, nullptr) << describeVisible();
    auto *saved = dynamic_cast<kit::DropdownButtonBase *>(visibleWidget("agent-saved-configs"));
    ASSERT_NE(saved, nullptr) << describeVisible(form);
    EXPECT_EQ(saved->shownText(), QStringLiteral("Home server"));
    EXPECT_EQ(fieldText("agent-model"), QStringLiteral("llama3.2"));

    // The test asks the stored server for one short answer.
    llm->enqueueStream(tavrolo::testing::OpenAiStreamBuilder().text("OK").done().bytes());
    // The answer was queued just before, so it is ready when the click sends the request.
    ASSERT_TRUE(clickWhenShown(QStringLiteral("agent-test-connection")));
    EXPECT_TRUE(waitForWidget(QStringLiteral("agent-test-passed"), 15s)) << describeVisible(form);
    EXPECT_TRUE(notices.waitFor(
        QStringLiteral("Connection Test: The selected model responded successfully.")));
    // Exactly one request, and the assertion also makes sure that request 0 exists for the next
    // line.
    ASSERT_EQ(server.requestsTo(QStringLiteral("/v1/chat/completions")).size(), 1U);
    EXPECT_EQ(llm->requestBody(0)["model"], "llama3.2");

    typeInto(visibleWidget(QStringLiteral("agent-model")), QStringLiteral("qwen3"));
    ASSERT_TRUE(clickWhenShown(QStringLiteral("agent-save")));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Agent settings saved successfully")));
    // The click returns before the save has to be finished, so the stored section is polled.
    EXPECT_TRUE(waitUntil([] { return storedSection().model == u"qwen3"; }));
    // An assertion, because the next line dereferences the optional.
    ASSERT_TRUE(storedSection().lastApiProvider.has_value());
    EXPECT_EQ(storedSection().lastApiProvider->model, QStringLiteral("qwen3"));
    // Saving a changed model adds no third configuration to the two from SetUp.
    EXPECT_EQ(storedSection().savedApiProviders.size(), 2U);
    // The first call gives a callable and the second reads the bool from it. The value is kept to
    // name both pictures and to restore the theme at the end.
    const bool dark = registry().find<shell::ThemeController>()->isDarkMode()();
    EXPECT_FALSE(shoot(shotName(dark)).isEmpty());

    // Closed without saving, then opened again in the other theme: the stored model, and no
    // saved configuration chosen for it.
    typeInto(visibleWidget(QStringLiteral("agent-model")), QStringLiteral("unsaved"));
    dismissOverlays();
    // The old form has to be gone first. Otherwise the search for the reopened form could find the
    // old one, still holding "unsaved".
    ASSERT_TRUE(
        waitUntil([] { return visibleWidget(QStringLiteral("agent-settings-form")) == nullptr; }));
    ASSERT_TRUE(setDarkTheme(!dark));
    ASSERT_NE(openAgentSettings(), nullptr);
    EXPECT_EQ(fieldText("agent-model"), QStringLiteral("qwen3"));
    // Looked up again because the earlier pointer belonged to the closed dialog.
    saved = dynamic_cast<kit::DropdownButtonBase *>(visibleWidget("agent-saved-configs"));
    ASSERT_NE(saved, nullptr);
    // The stored model is now "qwen3", while the configurations were set up with "llama3.2" and
    // "gpt-4o", so neither fits.
    EXPECT_TRUE(saved->showsPlaceholder());
    EXPECT_FALSE(shoot(shotName(!dark)).isEmpty());
    dismissOverlays();
    // Back to the theme the test started in, for the journeys that follow.
    EXPECT_TRUE(setDarkTheme(dark));
    EXPECT_EQ(storedSection().model, QStringLiteral("qwen3"));
}

} // namespace
} // namespace tavrolo::e2e
