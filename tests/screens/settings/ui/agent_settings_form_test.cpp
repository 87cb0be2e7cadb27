// The AI provider form over the fixture's stores: what it shows for each choice, its Save, the
// test outcome, the on-device model card, and its shots in light and dark.
#include "screens/settings/ui/agent_settings_form.h"

#include "agent_settings_fixture.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/themed_test.h"
#include "support/wait_for.h"
#include "support/widget_clicks.h"
#include "support/window_shots.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using namespace agent_settings_testing;
using tavrolo::testing::runFor;
using Layout = AgentSettingsFormLayout;

// Only the active provider's fields change; the two saved configurations come along from
// cloudSection(). Address and model equal those of "Home Ollama", so the form opens with that one
// selected. No last provider is set.
LocalAgentSettings ollamaSection()
{
    auto section = cloudSection();
    section.provider = LocalAgentProviderType::openAICompatible;
    section.baseUrl = "http://localhost:11434";
    section.model = "llama3.2";
    section.contextSize = 16384;
    return section;
}

class AgentSettingsFormTest : public tavrolo::testing::ThemedTest
{
protected:
    /// The form in a shown window of the size, loaded.
    AgentSettingsForm &open(const LocalAgentSettings &section,
                            AgentSettingsFormOptions options = {},
                            QSize size = {720, 900})
    {
        fixture = std::make_unique<Fixture>(section);
        window = std::make_unique<QWidget>();
        window->resize(size);
        auto *layout = new QVBoxLayout(window.get());
        // The services always come from the fixture and replace whatever the caller's options
        // held. They must be set before the options are moved into the form.
        options.services = fixture->services();
        form = new AgentSettingsForm(std::move(options), window.get());
        layout->addWidget(form);
        window->show();
        // Loading goes on through the event loop after the constructor returns, so the loop runs
        // for a moment before the test looks at any widget.
        runFor(30);
        return *form;
    }

    /// The visible widget below the form named so, or null.
    QWidget *shown(const QString &name) const
    {
        // Several widgets below the form may carry one name, and hidden ones are passed over.
        // Visibility needs a shown window, so this finds nothing before open() has called show().
        for (auto *widget : form->findChildren<QWidget *>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    void TearDown() override
    {
        // The window goes first and takes the form with it, because the form's services call back
        // into the fixture. The base class cleans up last.
        window.reset();
        fixture.reset();
        ThemedTest::TearDown();
    }

    std::unique_ptr<Fixture> fixture;
    std::unique_ptr<QWidget> window;
    // The window owns the form. The guarded pointer turns null when the window is destroyed, so it
    // cannot keep pointing at a deleted form.
    QPointer<AgentSettingsForm> form;
};

TEST_F(AgentSettingsFormTest, ThePresetDecidesTheWireFormatTheDiscoveryBlockAndTheOllamaNote)
{
    open(ollamaSection());

    // Each flag says whether the named widget is visible for the preset. "openai" offers the list
    // of models without the Ollama note, and only "custom" lets the user choose the wire format.
    const struct
    {
        const char *preset;
        bool wireFormat;
        bool discovery;
        bool ollamaNote;
    } cases[] = {
        {"ollama", false, true, true},
        {"lm_studio", false, true, false},
        {"openai", false, true, false},
        {"anthropic", false, false, false},
        {"google", false, false, false},
        {"mistral", false, false, false},
        // The user's own address lists its models over the OpenAI wire.
        {"custom", true, true, false},
    };

    // The order counts at the end: the last case leaves the form on "custom", and the check of the
    // Anthropic wire after the loop depends on that.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.preset);
        form->controller().onPresetChanged(byokPresetById(QString::fromLatin1(c.preset)));
        runFor(20);
        EXPECT_EQ(shown("agent-wire-format") != nullptr, c.wireFormat);
        EXPECT_EQ(shown("agent-refresh-models") != nullptr, c.discovery);
        EXPECT_EQ(shown("agent-ollama-note") != nullptr, c.ollamaNote);
        // The named widget is the field around the line edit, so the echo mode has to be read from
        // its inner editor. The key must be masked for each preset.
        auto *key = qobject_cast<QLineEdit *>(
            static_cast<kit::TavroloFieldBase *>(shown("agent-api-key"))->editor());
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    }
    // Over the Anthropic wire the own address offers no list of models.
    form->controller().onProviderTypeChanged(LocalAgentProviderType::anthropic);
    runFor(20);
    EXPECT_EQ(shown("agent-refresh-models"), nullptr);
    // The mobile form shows no Ollama note.
    open(ollamaSection(), {.layout = Layout::mobile}, {390, 844});
    // The refresh button is checked as well, which shows that the mobile form does offer discovery
    // for this preset and leaves out the note alone.
    EXPECT_NE(shown("agent-refresh-models"), nullptr);
    EXPECT_EQ(shown("agent-ollama-note"), nullptr);
}

TEST_F(AgentSettingsFormTest, SaveIsAlwaysOfferedButNotByTheEmbeddedMobileForm)
{
    // Only the pair of embedded and mobile drops Save. Each of the two alone keeps it, so all four
    // combinations are needed.
    const struct
    {
        bool embedded;
        Layout layout;
        bool save;
    } cases[] = {
        {false, Layout::desktop, true},
        {true, Layout::desktop, true},
        {false, Layout::mobile, true},
        {true, Layout::mobile, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.embedded)
                     + (c.layout == Layout::mobile ? " mobile" : " desktop"));
        open(ollamaSection(), {.embedded = c.embedded, .layout = c.layout});
        QWidget *save = shown("agent-save");
        EXPECT_EQ(save != nullptr, c.save);
        if (save) {
            // Unchanged settings are saved again all the same.
            ASSERT_TRUE(save->isEnabled());
            // Nothing has been edited since loading, so a count that rises by one proves that Save
            // writes without asking whether the form has changed.
            const int saves = fixture->repository->saves;
            tavrolo::testing::clickCentre(save);
            runFor(30);
            EXPECT_EQ(fixture->repository->saves, saves + 1);
        }
        // The scroll area depends on embedding alone and not on the layout: an embedded form has
        // none of its own.
        EXPECT_EQ(form->findChild<QWidget *>("agent-settings-scroll") != nullptr, !c.embedded);
    }
}

TEST_F(AgentSettingsFormTest, TheTestOutcomeShowsARedAlertForAFailureAndAGreenCheckOtherwise)
{
    open(ollamaSection());

    // The outcome is told from the text. The second case has no "Error:" in front and must still
    // count as a failure, so checking for that prefix would not be enough.
    const struct
    {
        const char *result;
        bool failed;
    } cases[] = {
        {"Error: Bad state: Select or enter a model before testing.", true},
        {"Model download failed", true},
        {"Model responded successfully", false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        form->controller().testResult.set(QString::fromLatin1(c.result));
        runFor(20);
        // Both marks are checked each time, because the form is reused and the mark of the case
        // before must be gone.
        EXPECT_EQ(shown("agent-test-failed") != nullptr, c.failed);
        EXPECT_EQ(shown("agent-test-passed") != nullptr, !c.failed);
        auto *text = qobject_cast<QLabel *>(shown("agent-test-result"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QString::fromLatin1(c.result));
    }
}

TEST_F(AgentSettingsFormTest, TypingAfterATestKeepsTheFieldThatIsTypedIn)
{
    open(ollamaSection());
    // The result has to be on screen first. Typing then removes it, and that change of the form
    // must not replace the field that has the focus.
    form->controller().testResult.set(QStringLiteral("Model responded successfully"));
    runFor(20);
    // If the form rebuilt the field, this pointer would turn null or differ from the widget found
    // later, so it serves as the proof that the same field lived on.
    const QPointer<QWidget> baseUrl = shown("agent-base-url");
    ASSERT_NE(baseUrl, nullptr);
    auto *editor = static_cast<kit::TavroloFieldBase *>(baseUrl.data())->editor();
    editor->setFocus();
    // Real key events are sent so that the text takes the path of a user's typing. The expected
    // address is the stored one with "/v1" at its end.
    QTest::keyClicks(editor, "/v1");
    runFor(20);
    EXPECT_EQ(form->controller().baseUrlText(), "http://localhost:11434/v1");
    // A test result belongs to the settings it was made with, so the first edit clears it.
    EXPECT_FALSE(form->controller().testResult().has_value());
    EXPECT_EQ(shown("agent-base-url"), baseUrl.data());
    // The typed address drops the preset's match and the fields follow the next preset.
    form->controller().onPresetChanged(byokPresetById(u"mistral"));
    runFor(20);
    // Read through the pointer taken before the typing: the old field itself has to show the
    // preset's address.
    EXPECT_EQ(static_cast<kit::TavroloFieldBase *>(baseUrl.data())->text(),
              "https://api.mistral.ai/v1");
}

TEST_F(AgentSettingsFormTest, ATypedFieldIsAnUnsavedEditUntilItIsSaved)
{
    // A new user's section is not enabled yet, and one saved with an API provider before the
    // last provider was kept has none: the form would write both differently, and neither is
    // an edit of the user's.
    auto notEnabled = cloudSection();
    notEnabled.enabled = false;
    // The Ollama section comes last on purpose. The form of the last round is used below, and the
    // address field is typed into there.
    for (const LocalAgentSettings &section : {cloudSection(), notEnabled, ollamaSection()}) {
        open(section);
        // This is a narrower question than the controller's formDirty(), which is true for a
        // section that is not enabled.
        EXPECT_FALSE(form->hasUnsavedEdits()) << "as loaded";
    }
    EXPECT_TRUE(form->keepsEditsWhileHidden());
    auto *editor = static_cast<kit::TavroloFieldBase *>(shown("agent-base-url"))->editor();
    editor->setFocus();
    QTest::keyClicks(editor, "/v1");
    runFor(20);
    EXPECT_TRUE(form->hasUnsavedEdits());
    const int saves = fixture->repository->saves;
    // The result says whether the edits were saved. The save count and the cleared state after it
    // show that the document was really written.
    EXPECT_TRUE(tavrolo::testing::awaitTask(form->saveUnsavedEdits()));
    EXPECT_EQ(fixture->repository->saves, saves + 1);
    EXPECT_FALSE(form->hasUnsavedEdits());
}

TEST_F(AgentSettingsFormTest, TheSavedConfigurationsShowTheirPlaceholderUntilOneIsChosen)
{
    open(ollamaSection());
    auto *saved = dynamic_cast<kit::DropdownButtonBase *>(shown("agent-saved-configs"));
    ASSERT_NE(saved, nullptr);
    // The stored fields match "Home Ollama".
    EXPECT_EQ(saved->shownText(), "Home Ollama");
    // The port differs by one from the saved address, which is enough to match no saved
    // configuration and to drop the selection.
    form->controller().baseUrlText.set("http://localhost:11435");
    runFor(20);
    // The dropdown is looked up again after each change, since the form may have put a new one in
    // its place.
    saved = dynamic_cast<kit::DropdownButtonBase *>(shown("agent-saved-configs"));
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->showsPlaceholder());
    // The placeholder is not one of the items, so index 1 in the next step is "Work OpenAI".
    EXPECT_EQ(saved->itemLabels(), QStringList({"Home Ollama", "Work OpenAI"}));
    saved->pickIndex(1);
    runFor(30);
    // Picking an entry has to load its fields as well as show its name.
    EXPECT_EQ(form->controller().baseUrlText(), "https://api.openai.com");
    saved = dynamic_cast<kit::DropdownButtonBase *>(shown("agent-saved-configs"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->shownText(), "Work OpenAI");
}

TEST_F(AgentSettingsFormTest, TheConfigurationNameDialogSavesUnderTheTypedName)
{
    open(ollamaSection());
    QWidget *save = shown("agent-save-config");
    ASSERT_NE(save, nullptr);
    tavrolo::testing::clickCentre(save);
    // Gives the dialog time to open before it is searched for.
    runFor(300);
    // The dialog lies on the window's overlay and not below the form, so shown() would not find
    // it.
    QWidget *surface = kit::OverlayHost::of(window.get())->topSurface();
    ASSERT_NE(surface, nullptr);
    auto *name = surface->findChild<kit::TavroloFieldBase *>("agent-config-name");
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name->editor(), "Laptop Ollama");
    tavrolo::testing::clickCentre(surface->findChild<QWidget *>("dialog-confirm"));
    runFor(100);
    // The typed name equals neither saved one, so a third entry is added at the end instead of one
    // being replaced.
    const auto &list = fixture->storedSection().savedApiProviders;
    ASSERT_EQ(list.size(), 3U);
    EXPECT_EQ(list[2].name, "Laptop Ollama");
    // The id is made during the save, so the expected value is read from the stored entry.
    EXPECT_EQ(form->controller().selectedSavedConfigId(), std::optional<QString>(list[2].id));
}

TEST_F(AgentSettingsFormTest, TheModelCardShowsTheDownloadsProgressAndACancelBringsBackItsButton)
{
    auto section = ollamaSection();
    section.provider = LocalAgentProviderType::onDevice;
    open(section);
    // Set before the click, because the fake sends its reports and picks its ending when the
    // download starts.
    fixture->modelFiles->progress = {{.receivedBytes = 42, .totalBytes = 100}};
    // The download stays open until it is cancelled. With another ending the status would be gone
    // before the test could read it.
    fixture->modelFiles->ending = FakeModelFiles::Ending::waitForCancel;
    // Taken from the controller's own model, so the expected label follows when the bundled model
    // changes.
    const QString size = agent::approxSizeLabel(form->controller().bundledModel());
    auto *download = qobject_cast<kit::TextButtonBase *>(shown("agent-download"));
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->text(), "Download " + size);

    tavrolo::testing::clickCentre(download);
    runFor(30);
    auto *status = qobject_cast<QLabel *>(shown("agent-download-status"));
    ASSERT_NE(status, nullptr);
    // 42 of 100 bytes make 42 percent.
    EXPECT_EQ(status->text(), QStringLiteral("Downloading… 42%"));
    tavrolo::testing::clickCentre(shown("agent-cancel-download"));
    runFor(30);
    // The cancel reaches the fake through its token, the download ends with an exception, and the
    // button is looked up afresh with its former label.
    download = qobject_cast<kit::TextButtonBase *>(shown("agent-download"));
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->text(), "Download " + size);
    // A cancel is the user's own wish, so it must not be announced as an error.
    EXPECT_TRUE(fixture->snackbars->shown.isEmpty());
}

TEST_F(AgentSettingsFormTest, OnAPhoneTheProviderAndTheWireFormatArePickedFromSheets)
{
    open(ollamaSection(), {.layout = Layout::mobile}, {390, 844});
    // Opens the sheet of a row and picks an entry by its number. A failed ASSERT leaves only the
    // lambda, so the expectations after the call still run.
    const auto pickRow = [this](const char *row, int index) {
        auto *tile = dynamic_cast<kit::IosSettingsListTile *>(shown(QString::fromLatin1(row)));
        ASSERT_NE(tile, nullptr) << row;
        tile->tap();
        runFor(300);
        // The sheet lies on the window's overlay, so the entry is searched for there and not below
        // the form.
        QWidget *sheet = kit::OverlayHost::of(window.get())->topSurface();
        ASSERT_NE(sheet, nullptr) << row;
        auto *entry = sheet->findChild<QWidget *>(QStringLiteral("picker-row-%1").arg(index));
        ASSERT_NE(entry, nullptr) << row;
        tavrolo::testing::clickCentre(entry);
        runFor(300);
    };
    EXPECT_EQ(shown("agent-wire-format"), nullptr);
    // The numbers follow the order of the presets in the sheet: 2 is "openai" and 6 is "custom". A
    // preset added in front of them moves both.
    pickRow("agent-provider", 2);
    EXPECT_EQ(form->controller().selectedPreset().id, "openai");
    EXPECT_EQ(form->controller().baseUrlText(), "https://api.openai.com");

    pickRow("agent-provider", 6);
    ASSERT_EQ(form->controller().selectedPreset().id, "custom");
    // This row appears only for the custom preset, so the provider has to be picked first. Entry 1
    // is the Anthropic wire.
    pickRow("agent-wire-format", 1);
    EXPECT_EQ(form->controller().wireFormat(), LocalAgentProviderType::anthropic);
}

TEST_F(AgentSettingsFormTest, TheDiscoveryBlockListsTheServersModelsOrSaysWhyNot)
{
    // One server answers for both layouts. Each refresh uses up one queued answer, so an answer
    // has to be queued before each call.
    tavrolo::testing::FakeHttpServer server;
    for (const Layout layout : {Layout::desktop, Layout::mobile}) {
        SCOPED_TRACE(layout == Layout::mobile ? "mobile" : "desktop");
        auto section = ollamaSection();
        section.baseUrl = server.baseUrl().toString();
        section.model.clear();
        open(section,
             {.layout = layout},
             layout == Layout::mobile ? QSize(390, 844) : QSize(720, 900));
        form->controller().onPresetChanged(byokPresetById(u"ollama"));
        // Choosing a preset fills in its own address and model. The test server's address and the
        // empty model must therefore be set after it, or the request would go elsewhere.
        form->controller().baseUrlText.set(server.baseUrl().toString());
        form->controller().modelText.set({});
        runFor(20);
        const auto refresh = [this] {
            QWidget *button = shown("agent-refresh-models");
            ASSERT_NE(button, nullptr);
            // On a phone the refresh is a list tile that is tapped, on the desktop a button that
            // is clicked.
            if (auto *tile = dynamic_cast<kit::IosSettingsListTile *>(button)) {
                tile->tap();
            } else {
                tavrolo::testing::clickCentre(button);
            }
            // The answer comes over a real connection, so the wait is for the end of loading and
            // not for a fixed time. The short run after it lets the form show the result.
            ASSERT_TRUE(tavrolo::testing::waitFor(
                [this] { return !form->controller().isLoadingModels(); }));
            runFor(30);
        };

        server.enqueue(tavrolo::testing::ScriptedResponse::json(
            200, R"({"data":[{"id":"qwen3"},{"id":"llama3.2"}]})"));
        refresh();
        QWidget *models = shown("agent-available-models");
        ASSERT_NE(models, nullptr);
        // Only a dropdown has a shown text to compare. The check of the model text after it holds
        // for both layouts.
        if (auto *dropdown = dynamic_cast<kit::DropdownButtonBase *>(models)) {
            EXPECT_EQ(dropdown->shownText(), "llama3.2");
        }
        // The server lists "qwen3" first, so this also shows that the model is not simply the
        // first of the list.
        EXPECT_EQ(form->controller().modelText(), "llama3.2");
        EXPECT_EQ(shown("agent-discovery-error"), nullptr);

        // The request succeeds but brings no models. The form must drop the earlier list and say
        // so, rather than leave the old models on offer.
        server.enqueue(tavrolo::testing::ScriptedResponse::json(200, R"({"data":[]})"));
        refresh();
        EXPECT_EQ(shown("agent-available-models"), nullptr);
        auto *error = qobject_cast<QLabel *>(shown("agent-discovery-error"));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->text(), "No language models found.");
    }
}

TEST_F(AgentSettingsFormTest, TheCloudTabSaysWhetherTheAccountIsSignedIn)
{
    // A token that is present but empty counts as signed out, just like none at all.
    const struct
    {
        std::optional<QString> token;
        QString status;
    } cases[] = {
        {QStringLiteral("account-token"),
         QStringLiteral("Signed in, Tavrolo Cloud is ready to use.")},
        {QString(), QStringLiteral("You are not signed in. Sign in to use Tavrolo Cloud.")},
        {std::nullopt, QStringLiteral("You are not signed in. Sign in to use Tavrolo Cloud.")},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        // open() makes the fixture itself and builds the form at once. Here the account token has
        // to be set between the two steps, so the window is put together by hand.
        fixture = std::make_unique<Fixture>(cloudSection());
        fixture->accountToken = c.token;
        window = std::make_unique<QWidget>();
        window->resize(560, 420);
        auto *layout = new QVBoxLayout(window.get());
        form = new AgentSettingsForm({.services = fixture->services()}, window.get());
        layout->addWidget(form);
        window->show();
        runFor(30);
        auto *status = qobject_cast<QLabel *>(shown("agent-cloud-status"));
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->text(), c.status);
        // Signed out, the cloud tab is still saved.
        tavrolo::testing::clickCentre(shown("agent-save"));
        runFor(30);
        // The repository starts from the defaults and not from the section, so the message checked
        // next is what shows that the save went through.
        EXPECT_EQ(fixture->storedSection().provider, LocalAgentProviderType::tavroloBackend);
        EXPECT_TRUE(
            fixture->snackbars->shown.contains("success|Agent settings saved successfully"));
    }
}

TEST_F(AgentSettingsFormTest, TheFormInLightAndDark)
{
    auto onDevice = ollamaSection();
    onDevice.provider = LocalAgentProviderType::onDevice;

    const struct
    {
        const char *file;
        LocalAgentSettings section;
        Layout layout;
        QSize size;
    } shots[] = {
        {"agent_settings_form_api.png", ollamaSection(), Layout::desktop, {560, 900}},
        {"agent_settings_form_cloud.png", cloudSection(), Layout::desktop, {560, 420}},
        {"agent_settings_form_mobile.png", ollamaSection(), Layout::mobile, {390, 844}},
        {"agent_settings_form_local_model.png", onDevice, Layout::desktop, {560, 700}},
    };

    for (const auto &shot : shots) {
        SCOPED_TRACE(shot.file);
        // The form is built inside the callback on the window it is given, with a new fixture that
        // replaces the one before.
        const auto images = tavrolo::testing::shootWindowInBothThemes(
            *m_theme, shot.size, [this, &shot](QWidget &in) {
                fixture = std::make_unique<Fixture>(shot.section);
                auto *layout = new QVBoxLayout(&in);
                layout->setContentsMargins(0, 0, 0, 0);
                auto options = AgentSettingsFormOptions{.layout = shot.layout};
                options.services = fixture->services();
                // The given window owns this form. The test's own form pointer stays null here, so
                // shown() cannot be used in this test.
                auto *shownForm = new AgentSettingsForm(std::move(options), &in);
                layout->addWidget(shownForm);
                // A result is set so that the pictures also show the test outcome.
                shownForm->controller().testResult.set(
                    QStringLiteral("Model responded successfully"));
            });
        // Only the saving of the picture pair is checked. The images are not compared with earlier
        // ones, so a change in looks does not fail the test.
        EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                         images.first, images.second, QString::fromLatin1(shot.file))
                         .isEmpty());
    }
}

} // namespace
} // namespace tavrolo::settings_ui
