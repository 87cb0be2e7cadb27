// The AI settings pages and the skills pages over a settings state in memory, a skill store in a
// temporary folder and a fake clipboard, as a user sees and drives them.
#include "agent_settings_fixture.h"
#include "config/tavrolo_config.h"
#include "features/agent/store/skill_store.h"
#include "features/settings/settings_notifier.h"
#include "l10n/l10n.h"
#include "platform/clipboard.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/agent_provider_settings_mobile.h"
#include "screens/settings/ui/agent_settings_form.h"
#include "screens/settings/ui/byok_presets.h"
#include "screens/settings/ui/custom_instructions_block.h"
#include "screens/settings/ui/settings_ai_mobile.h"
#include "screens/settings/ui/settings_ai_page.h"
#include "screens/settings/ui/settings_ai_shared.h"
#include "screens/settings/ui/settings_toggle_row.h"
#include "screens/settings/ui/skill_detail_dialog.h"
#include "screens/settings/ui/skill_editor_page.h"
#include "screens/settings/ui/skill_share_dialog.h"
#include "screens/settings/ui/skills_management_page.h"
#include "support/event_turns.h"
#include "support/fake_clipboard.h"
#include "support/label_texts.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/wait_for.h"
#include "support/window_shots.h"
#include "tests/features/settings/settings_fakes.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/notice/toaster.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace tavrolo::settings_ui {
namespace {

using settings::LocalAgentProviderType;
using settings::LocalAgentSettings;
using settings::SettingsModel;
using tavrolo::testing::labelTextsOf;
using tavrolo::testing::runFor;
using tavrolo::testing::waitFor;

// Finds the first descendant with this object name that is really on screen: `isVisible()` also
// needs each ancestor up to the window to be shown. Null therefore means either absent or hidden,
// and the tests below use it for both. `root` must not be null, so a result passed on as the next
// root has to be checked or waited for first.
template<typename T = QWidget>
T *aiShownChild(QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>(name)) {
        if (widget->isVisibleTo(root->window()) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The y of a visible label's text within `root`; -1 when none shows it.
int aiLabelTop(QWidget *root, const QString &text)
{
    // Only labels below `root` are searched, which is what `mapTo` needs: its target must be an
    // ancestor of the label. The text must match in full, so a heading with a count or a suffix
    // would not be found.
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == text)
            return label->mapTo(root, QPoint(0, 0)).y();
    }
    return -1;
}

// Replaces the whole content through the editor's own insert path, as typing over a selection
// would. An editor that is neither of the two types is left unchanged without a failure. Events
// are settled at the end so that reactions to the new text have run before the caller checks them.
void aiTypeText(QWidget *editor, const QString &text)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        plain->selectAll();
        plain->insertPlainText(text);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->selectAll();
        line->insert(text);
    }
    tavrolo::testing::settleEvents();
}

// Empty when no toast is up. Label texts are joined with a bar, so comparing with one plain
// sentence also proves that the toast carries no second label.
QString aiToastText(QWidget *host)
{
    QWidget *toast = kit::Toaster::of(host)->currentToast();
    return toast ? labelTextsOf(toast).join(u'|') : QString();
}

// The pages get their services from the process-wide registry, so each test fills it before
// building a page and empties it afterwards. Members are destroyed in reverse order of
// declaration: `host` goes first and takes the pages, its children, with it while the services and
// the skills folder still exist.
class AiSettingsPagesTest : public tavrolo::testing::ThemedTest
{
protected:
    // The host is shown here because a child widget counts as visible only inside a shown window;
    // without it every `aiShownChild` lookup would return null. The size of 1400 by 1000 is the
    // base for the dialog size checked further down.
    void SetUp() override
    {
        ThemedTest::SetUp();
        registry().put(state);
        registry().put<common::NavigationContext>(snackbars);
        registry().put<platform::Clipboard>(clipboard);
        registry().put(skills);
        registry().put<platform::SecureStore>(secureStore);
        host.resize(1400, 1000);
        host.show();
    }

    // Open overlays are closed and their events handled while the services are still registered,
    // since a closing dialog may still use them. Some tests have already taken out the skill store
    // or the key store, so removing an entry a second time has to be harmless.
    void TearDown() override
    {
        kit::OverlayHost::of(&host)->dismissAll();
        tavrolo::testing::settleEvents();
        registry().remove<platform::SecureStore>();
        registry().remove<agent::SkillStore>();
        registry().remove<platform::Clipboard>();
        registry().remove<common::NavigationContext>();
        registry().remove<settings::SettingsNotifier>();
        // The language is global as well; the screenshot test leaves Finnish active, which would
        // change the texts expected by whatever runs next.
        l10n::L10n::setActive(std::nullopt);
        ThemedTest::TearDown();
    }

    static runtime::ServiceRegistry &registry() { return runtime::ServiceRegistry::instance(); }

    // Hands the page to `host`, which deletes it later, so tests must not delete it. Qt hides a
    // widget when its parent changes, hence the explicit `show()`. Pages shown one after another
    // lie on top of each other and all count as visible, so lookups should start from the page
    // returned here and not from `host`.
    template<typename Page>
    Page *show(Page *page)
    {
        page->setParent(&host);
        page->resize(host.size());
        page->show();
        tavrolo::testing::settleEvents();
        return page;
    }

    // The store takes the body first, then the description, then the name. For "taper" the body is
    // "Steps for taper". A failed assertion leaves only this helper, and the calling test runs on.
    void storeUserSkill(const char *name, const char *description)
    {
        ASSERT_TRUE(skills->saveUserSkill(QStringLiteral("Steps for ") + QString::fromLatin1(name),
                                          QString::fromLatin1(description),
                                          QString::fromLatin1(name)));
    }

    // Both sides are set because the notifier was built with the defaults and the tests read the
    // repository directly. Neither step may count as a save: the custom instructions test calls
    // this and then expects `saves` to be 1 after its first click.
    void storeSettings(const SettingsModel &settings)
    {
        repository->stored = settings;
        state->updateSettings(settings);
    }

    // A new folder for each test, because gtest builds a new fixture each time; skills saved by
    // one test cannot show up in another.
    QTemporaryDir skillsFolder;
    std::shared_ptr<agent_settings_testing::MemorySettingsRepository> repository =
        std::make_shared<agent_settings_testing::MemorySettingsRepository>();
    // Writes through to `repository`, which must therefore be declared above it. Tests change
    // settings through the pages and then read what arrived in `repository->stored`.
    std::shared_ptr<settings::SettingsNotifier> state =
        std::make_shared<settings::SettingsNotifier>(SettingsModel::defaults(), repository);
    // Keeps each message as its kind and text joined by a bar, for example "success|Settings saved
    // successfully".
    std::shared_ptr<settings::testing::RecordingSnackbars> snackbars =
        std::make_shared<settings::testing::RecordingSnackbars>();
    std::shared_ptr<platform::InMemorySecureStore> secureStore =
        std::make_shared<platform::InMemorySecureStore>();
    std::shared_ptr<tavrolo::testing::FakeClipboard> clipboard =
        std::make_shared<tavrolo::testing::FakeClipboard>();
    // The folder is asked for through a callback that holds a bare `this`, so the store must not
    // be used after the fixture is gone; `TearDown` takes it out of the registry for that reason.
    std::shared_ptr<agent::SkillStore> skills =
        std::make_shared<agent::SkillStore>(agent::SkillStore::Dependencies{
            .applicationFolder = [this] { return skillsFolder.path(); }, .documentsFolder = {}});
    QWidget host;
};

// The label is derived from the provider kind and the address together, without normalising the
// address.
TEST(AiSettingsRulesTest, TheProviderLabelNamesAPresetOnlyForItsExactAddressAndKind)
{
    const ByokPreset &openAi = byokPresetById(u"openai");
    const ByokPreset &anthropic = byokPresetById(u"anthropic");
    // Makes sure the lookup found a real preset. If it had returned the custom entry, the table
    // below would compare the custom label with itself and prove nothing.
    ASSERT_NE(openAi.id, QStringLiteral("custom"));
    auto section = [](LocalAgentProviderType kind, const QString &url) {
        LocalAgentSettings settings;
        settings.provider = kind;
        settings.baseUrl = url;
        return settings;
    };

    struct Case
    {
        LocalAgentSettings settings;
        QString label;
    };

    // One added slash, the right address under the wrong kind, and an empty address all fall back
    // to the custom label. The backend and the on-device kind are named by kind alone: the cloud
    // case even carries the OpenAI address and still reads "Tavrolo Cloud".
    for (const Case &c : {
             Case{section(openAi.kind, openAi.baseUrl), openAi.displayName},
             Case{section(anthropic.kind, anthropic.baseUrl), anthropic.displayName},
             Case{section(openAi.kind, openAi.baseUrl + u'/'), QStringLiteral("Custom Provider")},
             Case{section(LocalAgentProviderType::anthropic, openAi.baseUrl),
                  QStringLiteral("Custom Provider")},
             Case{section(LocalAgentProviderType::openAICompatible, QString()),
                  QStringLiteral("Custom Provider")},
             Case{section(LocalAgentProviderType::tavroloBackend, openAi.baseUrl),
                  QStringLiteral("Tavrolo Cloud")},
             Case{section(LocalAgentProviderType::onDevice, QString()),
                  QStringLiteral("Local Model")},
         }) {
        SCOPED_TRACE(c.settings.baseUrl.toStdString());
        EXPECT_EQ(currentAgentProviderLabel(c.settings), c.label);
    }
}

TEST(AiSettingsRulesTest, TheDetailDialogIsNinetyFourPercentWideBelow700And760From700)
{
    struct Case
    {
        QSize screen;
        QSize box;
    };

    // Both sides of the limit are covered. At 699 the width is 0.94 × 699 = 657.06, cut to 657,
    // and the height 0.9 × 1000 = 900. At 700 the width is fixed at 760 and the height becomes
    // 0.88 × 1000 = 880. Likewise 0.88 × 900 = 792, and 400 by 800 gives 376 by 720.
    for (const Case &c : {Case{{699, 1000}, {657, 900}},
                          Case{{700, 1000}, {760, 880}},
                          Case{{1400, 900}, {760, 792}},
                          Case{{400, 800}, {376, 720}}}) {
        SCOPED_TRACE(c.screen.width());
        EXPECT_EQ(skillDetailDialogSize(c.screen), c.box);
    }
}

TEST_F(AiSettingsPagesTest, CopySettingsPutsTheFourKeysWithoutKeyOrAddressLoginOnTheClipboard)
{
    LocalAgentSettings agent;
    agent.provider = LocalAgentProviderType::openAICompatible;
    // The address carries a user and a password on purpose, and the key below is a second secret;
    // neither may reach the clipboard.
    agent.baseUrl = QStringLiteral("http://u:p@127.0.0.1:1234");
    agent.apiKey = QStringLiteral("sk-never-copied");
    storeSettings(SettingsModel::defaults().copyWith({.localAgent = agent}));
    auto *page = show(new SettingsAiPage(registry()));
    QWidget *copy = aiShownChild(page, QStringLiteral("aiSettingsCopy"));
    ASSERT_NE(copy, nullptr);
    QTest::mouseClick(copy, Qt::LeftButton);

    const QString text = clipboard->text();
    ASSERT_FALSE(text.isEmpty());
    // `ordered_json` keeps the keys in the order of the text, so the comparison below checks their
    // order as well as their names, and a fifth key would fail it.
    const auto map = nlohmann::ordered_json::parse(text.toStdString());
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "aiFeaturesEnabled", "allowAiToolCallsByDefault", "customLLMUrl", "localAgent"}));
    // Only the login part is dropped; scheme, host and port must survive so that the copied
    // settings remain useful.
    EXPECT_EQ(map["localAgent"]["baseUrl"], "http://127.0.0.1:1234");
    // Searches the whole text and not one field, so the key would be noticed wherever it was
    // written.
    EXPECT_FALSE(text.contains(QStringLiteral("sk-never-copied")));
    // The text must be indented by two spaces, readable when pasted, and not written on one line.
    EXPECT_TRUE(text.startsWith(QStringLiteral("{\n  \"")));
    EXPECT_EQ(aiToastText(&host), QStringLiteral("AI settings copied to clipboard"));
}

// Stands in for a clipboard that another program holds: writing throws, reading gives an empty
// text.
class RefusingClipboard final : public platform::Clipboard
{
public:
    void setText(const QString &) override { throw std::runtime_error("clipboard locked"); }

    [[nodiscard]] QString text() const override { return {}; }
};

TEST_F(AiSettingsPagesTest, ACopyTheClipboardRefusesIsReportedAsAFailure)
{
    // The swap has to come before the page is built, so that the page finds the refusing clipboard
    // however early it looks the service up.
    registry().remove<platform::Clipboard>();
    registry().put<platform::Clipboard>(std::make_shared<RefusingClipboard>());
    auto *page = show(new SettingsAiPage(registry()));
    QTest::mouseClick(aiShownChild(page, QStringLiteral("aiSettingsCopy")), Qt::LeftButton);
    // This toast can appear only if the page catches the exception itself; Qt does not support
    // exceptions thrown out of an event handler.
    EXPECT_EQ(aiToastText(&host), QStringLiteral("Failed to copy AI settings"));
}

TEST_F(AiSettingsPagesTest, WithoutASkillStoreOrAKeyStoreTheirBlocksAreLeftOut)
{
    // Both services are removed before either page is created. The pages must treat them as
    // optional and drop only the blocks that depend on them.
    registry().remove<agent::SkillStore>();
    registry().remove<platform::SecureStore>();
    auto *desktop = show(new SettingsAiPage(registry()));
    // The switches and the custom instructions need neither service, so they must stay. This also
    // shows that the null results below come from left-out blocks and not from an empty page.
    EXPECT_NE(aiShownChild(desktop, QStringLiteral("aiSwitchesCard")), nullptr);
    EXPECT_NE(aiShownChild(desktop, QStringLiteral("customInstructions")), nullptr);
    for (const char *absent : {"aiSkillsCard", "aiManageSkills", "aiProviderCard"})
        EXPECT_EQ(aiShownChild(desktop, QString::fromLatin1(absent)), nullptr) << absent;
    auto *mobile = show(new SettingsAiMobile(registry()));
    for (const char *absent : {"aiMobileNewSkill", "aiMobileImportSkill", "aiMobileProviderRow"})
        EXPECT_EQ(aiShownChild(mobile, QString::fromLatin1(absent)), nullptr) << absent;
}

TEST_F(AiSettingsPagesTest, CustomInstructionsSaveTheTrimmedTextOnlyWhenItDiffers)
{
    LocalAgentSettings agent;
    agent.customInstructions = QStringLiteral("Prefer Oura");
    storeSettings(SettingsModel::defaults().copyWith({.localAgent = agent}));
    // The block is built directly on the notifier, without a page around it, so saving here
    // depends on the notifier and the snackbars alone.
    auto *block =
        show(new CustomInstructionsBlock(state, CustomInstructionsBlock::Form::desktopCard));
    EXPECT_EQ(block->field()->text(), QStringLiteral("Prefer Oura"));
    EXPECT_FALSE(block->saveButton()->isEnabled());

    // Trimming gives "Prefer Oura" again, which equals the stored text, so there is nothing to
    // save.
    aiTypeText(block->field()->editor(), QStringLiteral("  Prefer Oura \n"));
    EXPECT_FALSE(block->saveButton()->isEnabled()) << "equal up to blanks";
    // Three blanks trim to an empty text. That differs from "Prefer Oura", so clearing the
    // instructions is a change that can be saved.
    aiTypeText(block->field()->editor(), QStringLiteral("   "));
    ASSERT_TRUE(block->saveButton()->isEnabled());
    QTest::mouseClick(block->saveButton(), Qt::LeftButton);
    // The save finishes after the click has returned, so the count is waited for before the stored
    // value is read.
    ASSERT_TRUE(waitFor([this] { return repository->saves == 1; }));
    EXPECT_EQ(repository->stored.localAgent().customInstructions, QString());
    // After the save the field takes over the stored value: the three typed blanks disappear, and
    // with field and store equal the button is off again.
    ASSERT_TRUE(waitFor([block] { return block->field()->text().isEmpty(); }));
    EXPECT_FALSE(block->saveButton()->isEnabled());
    // Comparing the whole list also proves that one save reports itself only once.
    EXPECT_EQ(snackbars->shown, QStringList{QStringLiteral("success|Settings saved successfully")});
}

TEST_F(AiSettingsPagesTest, ATapOnASwitchTextStoresTheOppositeAndTheSwitchFollowsTheStore)
{
    auto *page = show(new SettingsAiPage(registry()));
    auto *tools = aiShownChild<SettingsToggleRow>(page, QStringLiteral("aiToolCallsSwitch"));
    ASSERT_NE(tools, nullptr);
    // The starting value matters: the click stores the opposite of what is shown, so only a switch
    // that is off can prove the change to true.
    EXPECT_FALSE(tools->value());
    // The click lands on the text beside the box, which must work like the box itself; the second
    // switch below is clicked on its box to cover the other way.
    QTest::mouseClick(tools->texts(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return repository->stored.allowAiToolCallsByDefault(); }));
    // Waited for separately from the store, because the switch changes only once the new settings
    // have come back to it.
    EXPECT_TRUE(waitFor([tools] { return tools->value(); }));

    auto *ai = aiShownChild<SettingsToggleRow>(page, QStringLiteral("aiFeaturesSwitch"));
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(ai->value());
    QTest::mouseClick(ai->checkbox()->box(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !repository->stored.aiFeaturesEnabled(); }));
    EXPECT_TRUE(waitFor([ai] { return !ai->value(); }));
}

TEST_F(AiSettingsPagesTest, ThePreviewShowsThreeEnabledSkillsAndNothingBeforeTheStoreLoads)
{
    auto *page = show(new SettingsAiPage(registry()));
    // The store has not been loaded yet. The page must not claim that there are no skills while it
    // cannot know, so both the rows and the "none" message are missing.
    EXPECT_TRUE(page->findChildren<QWidget *>(QStringLiteral("skillsPreviewRow")).isEmpty());
    EXPECT_EQ(aiShownChild(page, QStringLiteral("skillsPreviewNone")), nullptr);

    // Six shipped skills with two switched off: four enabled, three shown.
    skills->load(std::map<QString, bool>{{QStringLiteral("multi-metric"), false},
                                         {QStringLiteral("sleep-analysis"), false}});
    // Fixes the starting point: with four enabled skills, three rows prove a limit and not merely
    // a short list.
    ASSERT_EQ(skills->cachedEnabledSkills().size(), 4U);
    // The store was loaded behind the page's back, so the page is told to read it again.
    page->sync();
    tavrolo::testing::settleEvents();
    QStringList names;
    // Rows that are hidden but not yet deleted are also found by name, so they are filtered out.
    // The texts of all labels in a row are collected, which means a row showing more than the
    // skill's name would fail the comparison.
    for (QWidget *row : page->findChildren<QWidget *>(QStringLiteral("skillsPreviewRow")))
        if (row->isVisible())
            names << labelTextsOf(row);
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("fitness-progression"),
                           QStringLiteral("longitudinal-trends"),
                           QStringLiteral("session-analysis")}));

    // Each shipped skill gets an explicit false, which leaves no enabled one. The store is loaded
    // by now, so the "none" message is justified, unlike at the start.
    std::map<QString, bool> allOff;
    for (const QString &name : agent::systemSkillNames())
        allOff[name] = false;
    skills->load(allOff);
    page->sync();
    tavrolo::testing::settleEvents();
    EXPECT_NE(aiShownChild(page, QStringLiteral("skillsPreviewNone")), nullptr);
}

TEST_F(AiSettingsPagesTest, TheManagerListsSystemSkillsFirstAndOffersThemOnlyShare)
{
    storeUserSkill("taper", "Taper weeks");
    auto *manager = show(new SkillsManagementPage);
    // The list is filled after the page is shown, so the tile is waited for. The assertion also
    // guarantees that `own` below is not null.
    ASSERT_TRUE(waitFor(
        [manager] { return aiShownChild(manager, QStringLiteral("skillTile-taper")) != nullptr; }));
    EXPECT_LT(aiLabelTop(manager, QStringLiteral("System skills")),
              aiLabelTop(manager, QStringLiteral("Your skills")));
    QWidget *system = aiShownChild(manager, QStringLiteral("skillTile-sleep-analysis"));
    ASSERT_NE(system, nullptr);
    QWidget *own = aiShownChild(manager, QStringLiteral("skillTile-taper"));
    // System skills cannot be changed, so these three actions must exist on the user's tile and be
    // missing on the shipped one. Checking both tiles with the same names rules out a misspelt
    // name passing as "missing".
    for (const char *button : {"skillTileEdit", "skillTileDuplicate", "skillTileDelete"}) {
        SCOPED_TRACE(button);
        EXPECT_EQ(aiShownChild(system, QString::fromLatin1(button)), nullptr);
        EXPECT_NE(aiShownChild(own, QString::fromLatin1(button)), nullptr);
    }
    EXPECT_NE(aiShownChild(system, QStringLiteral("skillTileShare")), nullptr);
    EXPECT_NE(aiShownChild(own, QStringLiteral("skillTileShare")), nullptr);
}

TEST_F(AiSettingsPagesTest, TheMobileSectionListsTheUsersSkillsFirstAndSystemSkillsWithoutActions)
{
    storeUserSkill("taper", "Taper weeks");
    auto *page = show(new SettingsAiMobile(registry()));
    ASSERT_TRUE(waitFor(
        [page] { return aiShownChild(page, QStringLiteral("aiMobileSkill-taper")) != nullptr; }));
    // The order is the reverse of the desktop manager, which puts system skills first.
    EXPECT_LT(aiLabelTop(page, QStringLiteral("YOUR SKILLS")),
              aiLabelTop(page, QStringLiteral("SYSTEM SKILLS")))
        << labelTextsOf(page).join(u'|').toStdString();
    EXPECT_NE(aiShownChild(aiShownChild(page, QStringLiteral("aiMobileSkill-taper")),
                           QStringLiteral("aiMobileSkillMore")),
              nullptr);
    QWidget *system = aiShownChild(page, QStringLiteral("aiMobileSkill-session-analysis"));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(aiShownChild(system, QStringLiteral("aiMobileSkillMore")), nullptr);
    // A system skill has no action menu but can still be switched on and off.
    EXPECT_NE(aiShownChild(system, QStringLiteral("aiMobileSkillEnabled")), nullptr);

    // A long description stops after two lines with an ellipsis.
    host.resize(420, 1000);
    // The page is a plain child without a layout, so it does not follow the host's new size and
    // must be narrowed by hand. At 420 pixels the description needs more than two lines.
    page->resize(host.size());
    tavrolo::testing::settleEvents();
    auto *subtitle = aiShownChild<QLabel>(system, QStringLiteral("settings-tile-subtitle"));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_TRUE(subtitle->text().endsWith(QChar(0x2026))) << subtitle->text().toStdString();
    // Two line heights of the label's own font, with 4 pixels to spare for rounding and margins; a
    // third line would exceed that.
    EXPECT_LE(subtitle->height(), 2 * QFontMetrics(subtitle->font()).lineSpacing() + 4);
}

TEST_F(AiSettingsPagesTest, WithoutSkillsOfTheUserBothPagesSayThereAreNone)
{
    auto *manager = show(new SkillsManagementPage);
    EXPECT_TRUE(waitFor(
        [manager] { return aiShownChild(manager, QStringLiteral("skillsUserEmpty")) != nullptr; }));
    auto *mobile = show(new SettingsAiMobile(registry()));
    EXPECT_TRUE(waitFor(
        [mobile] { return aiShownChild(mobile, QStringLiteral("aiMobileNoSkills")) != nullptr; }));
}

TEST_F(AiSettingsPagesTest, ASkillSwitchedOffAndOnAgainLeavesNoOverride)
{
    auto *manager = show(new SkillsManagementPage);
    // Looks the tile up again on every call, because the list may be rebuilt after a save and a
    // kept pointer could then dangle. Null means that the tile is not there at the moment.
    auto checkbox = [manager] {
        QWidget *tile = aiShownChild(manager, QStringLiteral("skillTile-multi-metric"));
        return tile ? aiShownChild<kit::TavroloCheckbox>(tile, QStringLiteral("skillTileEnabled"))
                    : nullptr;
    };
    ASSERT_TRUE(waitFor([&checkbox] { return checkbox() != nullptr; }));
    QTest::mouseClick(checkbox()->box(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return repository->saves == 1; }));
    // Only the departure from the default is stored, so the map holds this one skill and not the
    // state of all of them.
    EXPECT_EQ(repository->stored.localAgent().skillEnabledOverrides,
              (std::map<QString, bool>{{QStringLiteral("multi-metric"), false}}));
    // The second click toggles what the box shows, so the test waits until it shows "off".
    // Clicking earlier could store false again.
    ASSERT_TRUE(waitFor([&checkbox] { return checkbox() && !checkbox()->value(); }));
    EXPECT_FALSE(skills->isEnabled(QStringLiteral("multi-metric")));

    QTest::mouseClick(checkbox()->box(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return repository->saves == 2; }));
    // Switching back on matches the default, so the entry is removed instead of being kept as
    // true.
    EXPECT_TRUE(repository->stored.localAgent().skillEnabledOverrides.empty());
    EXPECT_TRUE(skills->isEnabled(QStringLiteral("multi-metric")));
}

TEST_F(AiSettingsPagesTest, DeletingAsksFirstAndACancelledQuestionKeepsTheSkill)
{
    storeUserSkill("taper", "Taper weeks");
    auto *manager = show(new SkillsManagementPage);
    QWidget *overlay = kit::OverlayHost::of(manager);
    // Returns true once it has clicked, so it can serve as the condition of a wait: it is retried
    // while the tile is missing and ends with the first click.
    auto pressDelete = [manager] {
        QWidget *tile = aiShownChild(manager, QStringLiteral("skillTile-taper"));
        QWidget *remove = tile ? aiShownChild(tile, QStringLiteral("skillTileDelete")) : nullptr;
        if (remove)
            QTest::mouseClick(remove, Qt::LeftButton);
        return remove != nullptr;
    };
    ASSERT_TRUE(waitFor(pressDelete));
    ASSERT_TRUE(waitFor(
        [overlay] { return aiShownChild(overlay, QStringLiteral("dialog-cancel")) != nullptr; }));
    EXPECT_TRUE(labelTextsOf(overlay).contains(
        QStringLiteral("Are you sure you want to delete \"taper\"? This action cannot be undone.")))
        << labelTextsOf(overlay).join(u'|').toStdString();
    QTest::mouseClick(aiShownChild(overlay, QStringLiteral("dialog-cancel")), Qt::LeftButton);
    // The first question must be gone before the second one is opened; otherwise the later lookup
    // could find a button of the dialog that is closing.
    ASSERT_TRUE(waitFor(
        [overlay] { return aiShownChild(overlay, QStringLiteral("dialog-cancel")) == nullptr; }));
    EXPECT_TRUE(skills->skillByName(QStringLiteral("taper")).has_value());

    // No wait is needed this time: the list is already filled, and the cancelled question must
    // have left the tile in place.
    ASSERT_TRUE(pressDelete());
    ASSERT_TRUE(waitFor([overlay] {
        return aiShownChild(overlay, QStringLiteral("dialog-destructive")) != nullptr;
    }));
    QTest::mouseClick(aiShownChild(overlay, QStringLiteral("dialog-destructive")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !skills->skillByName(QStringLiteral("taper")); }));
    // "taper" was the only skill of the user, so the list must both lose the tile and show its
    // empty message. Checking both shows that the manager has redrawn after the deletion.
    EXPECT_TRUE(waitFor([manager] {
        return aiShownChild(manager, QStringLiteral("skillTile-taper")) == nullptr
               && aiShownChild(manager, QStringLiteral("skillsUserEmpty")) != nullptr;
    }));
}

TEST_F(AiSettingsPagesTest, ATapOnATileOpensTheDetailWhoseCopyTakesTheBodyAlone)
{
    auto *manager = show(new SkillsManagementPage);
    QWidget *texts = nullptr;
    // The condition also stores the widget it finds, so the click below uses the same one that
    // ended the wait.
    ASSERT_TRUE(waitFor([manager, &texts] {
        QWidget *tile = aiShownChild(manager, QStringLiteral("skillTile-sleep-analysis"));
        texts = tile ? aiShownChild(tile, QStringLiteral("skillTileTexts")) : nullptr;
        return texts != nullptr;
    }));
    QTest::mouseClick(texts, Qt::LeftButton);
    QWidget *overlay = kit::OverlayHost::of(manager);
    QWidget *detail = nullptr;
    ASSERT_TRUE(waitFor([overlay, &detail] {
        return (detail = aiShownChild(overlay, QStringLiteral("skillDetailDialog"))) != nullptr;
    }));
    // The size follows the window: 1400 by 1000 is above the 700 limit, which gives 760 by 880.
    EXPECT_EQ(detail->size(), skillDetailDialogSize(host.size()));
    auto *meta = aiShownChild<QLabel>(detail, QStringLiteral("skillDetailMeta"));
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->text(), QStringLiteral("v1.0.0 · System skills"));
    QTest::mouseClick(aiShownChild(detail, QStringLiteral("skillDetailCopy")), Qt::LeftButton);
    const auto skill = skills->skillByName(QStringLiteral("sleep-analysis"));
    ASSERT_TRUE(skill.has_value());
    // The detail copies the instructions only. The share dialog, in contrast, copies the whole
    // text with its front matter, which begins with "---".
    EXPECT_EQ(clipboard->text(), skill->body);
    EXPECT_FALSE(clipboard->text().startsWith(QStringLiteral("---")));
    EXPECT_EQ(aiToastText(&host), QStringLiteral("sleep-analysis"));
}

TEST_F(AiSettingsPagesTest, OnAPhoneNewSkillOpensTheEditorSheetWhoseHeaderSaves)
{
    // Narrowed before the page is built, so the page and the sheet it opens see phone width from
    // the start.
    host.resize(420, 900);
    auto *page = show(new SettingsAiMobile(registry()));
    auto *create = aiShownChild<kit::IosSettingsListTile>(page, QStringLiteral("aiMobileNewSkill"));
    ASSERT_NE(create, nullptr);
    create->tap();
    QWidget *overlay = kit::OverlayHost::of(page);
    SkillEditorPage *editor = nullptr;
    ASSERT_TRUE(waitFor([overlay, &editor] {
        return (editor = aiShownChild<SkillEditorPage>(overlay, QStringLiteral("skillEditor")))
               != nullptr;
    }));
    // Inside the sheet the editor hides its own save button, so there is only one place to save;
    // the header's button is found under the overlay and not under the editor.
    EXPECT_EQ(aiShownChild(editor, QStringLiteral("skillEditorSave")), nullptr)
        << "the sheet's header saves";
    aiTypeText(editor->nameField()->editor(), QStringLiteral("Sheet Skill"));
    aiTypeText(editor->instructionsField(), QStringLiteral("From the sheet."));
    QWidget *save = aiShownChild(overlay, QStringLiteral("skillEditorSheetSave"));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    // The sheet closes only after a successful save, so its disappearance is the signal to look
    // into the store.
    ASSERT_TRUE(waitFor(
        [overlay] { return aiShownChild(overlay, QStringLiteral("skillEditor")) == nullptr; }));
    // The skill is kept under the folder form of its name: "Sheet Skill" becomes "sheet-skill".
    EXPECT_TRUE(skills->skillByName(QStringLiteral("sheet-skill")).has_value());
    EXPECT_TRUE(waitFor([page] {
        return aiShownChild(page, QStringLiteral("aiMobileSkill-sheet-skill")) != nullptr;
    }));
}

TEST_F(AiSettingsPagesTest, TheEditorShowsTheFolderNameOnlyWhileItDiffersFromTheName)
{
    skills->load();
    auto *editor = show(new SkillEditorPage({.embedded = true}));

    struct Case
    {
        QString typed;
        QString line;
    };

    // "My Skill" becomes "my-skill", which differs, so the line is shown. "my-skill" is unchanged
    // and needs none. "ÄÖ" leaves no usable letters and hence no folder name to show. "  Long Run
    // " loses its outer blanks before the space inside turns into a hyphen.
    for (const Case &c :
         {Case{QStringLiteral("My Skill"), QStringLiteral("Directory name: my-skill")},
          Case{QStringLiteral("my-skill"), QString()},
          Case{QStringLiteral("ÄÖ"), QString()},
          Case{QStringLiteral("  Long Run  "), QStringLiteral("Directory name: long-run")}}) {
        SCOPED_TRACE(c.typed.toStdString());
        aiTypeText(editor->nameField()->editor(), c.typed);
        EXPECT_EQ(editor->directoryLine()->isVisible(), !c.line.isEmpty());
        if (!c.line.isEmpty()) {
            EXPECT_EQ(editor->directoryLine()->text(), c.line);
        }
    }

    // Nothing has been typed into the instructions, so the preview must show its hint instead of
    // an empty area.
    editor->setPreviewShown(true);
    EXPECT_TRUE(labelTextsOf(editor).contains(QStringLiteral("Start typing your instructions...")));
}

TEST_F(AiSettingsPagesTest, TheEditorRefusesANameWithoutLettersAndSavesANewSkill)
{
    skills->load();
    int saved = 0;
    auto *editor = show(new SkillEditorPage({.onSaved = [&saved] { ++saved; }, .embedded = true}));
    aiTypeText(editor->nameField()->editor(), QStringLiteral("ÄÖ"));
    // The instructions are filled in, so the name is the only thing left for the editor to refuse.
    aiTypeText(editor->instructionsField(), QStringLiteral("Compare weeks."));
    editor->save();
    EXPECT_EQ(aiToastText(&host), QStringLiteral("Skill name is required"));
    // A refused save must not call back, since the owner would take the call as a finished save
    // and could close the editor.
    EXPECT_EQ(saved, 0);

    aiTypeText(editor->nameField()->editor(), QStringLiteral("Week Compare"));
    aiTypeText(editor->descriptionField()->editor(), QStringLiteral("Two weeks side by side"));
    QWidget *save = aiShownChild(editor, QStringLiteral("skillEditorSave"));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    // Checked without a wait: the save and its callback have to be complete when the click
    // returns.
    EXPECT_EQ(saved, 1);
    const auto stored = skills->skillByName(QStringLiteral("week-compare"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->description, QStringLiteral("Two weeks side by side"));
    // The version was not entered anywhere; a new skill starts at 1.0.0.
    EXPECT_EQ(stored->version, QStringLiteral("1.0.0"));
}

TEST_F(AiSettingsPagesTest, SharingASkillDeletedMeanwhileSaysItIsNotFound)
{
    storeUserSkill("gone", "Soon gone");
    // The skill is gone before the dialog opens. The dialog gets only a name and has to look the
    // skill up itself, so it must cope with finding nothing.
    ASSERT_TRUE(skills->deleteUserSkill(QStringLiteral("gone")));
    auto *dialog = show(new SkillShareDialog(QStringLiteral("gone")));
    // Comparing the full list of labels proves that the message stands alone, with no share text
    // next to it.
    EXPECT_EQ(labelTextsOf(dialog), QStringList{QStringLiteral("Skill not found: gone")});

    // The colon followed by a space has a meaning in YAML, so this description must be written in
    // quotes; unquoted, the shared text could not be read back correctly.
    storeUserSkill("kept", "Ratio: easy");
    auto *shared = show(new SkillShareDialog(QStringLiteral("kept")));
    QLabel *text = aiShownChild<QLabel>(shared, QStringLiteral("skillShareText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(
        text->text(),
        QStringLiteral("---\nname: kept\ndescription: \"Ratio: easy\"\n---\n\nSteps for kept\n"));
    QTest::mouseClick(aiShownChild(shared, QStringLiteral("skillShareCopy")), Qt::LeftButton);
    EXPECT_EQ(clipboard->text(), text->text());
}

TEST_F(AiSettingsPagesTest, AnImportShowsTheReadersMessageUnderTheFieldAndStoresAValidText)
{
    skills->load();
    int imported = 0;
    auto *dialog = show(SkillShareDialog::importMode([&imported] { ++imported; }));
    // Pasted text has no folder to take a name from and this one has no front matter either, so
    // the reader cannot name the skill and rejects it.
    aiTypeText(dialog->importField()->editor(), QStringLiteral("No front matter here"));
    QTest::mouseClick(aiShownChild(dialog, QStringLiteral("skillImportSave")), Qt::LeftButton);
    ASSERT_TRUE(dialog->errorLabel()->isVisible());
    EXPECT_EQ(dialog->errorLabel()->text(),
              QStringLiteral("Skill is missing a \"name\" (frontmatter or directory name)."));
    // The callback tells the owner that a skill was added, so a rejected text must not trigger it.
    EXPECT_EQ(imported, 0);

    aiTypeText(
        dialog->importField()->editor(),
        QStringLiteral("---\nname: hills\ndescription: Hill repeats\n---\n\n# Hills\nClimb."));
    // The same dialog is used again: a valid text must also clear the message left by the first
    // attempt.
    QTest::mouseClick(aiShownChild(dialog, QStringLiteral("skillImportSave")), Qt::LeftButton);
    EXPECT_EQ(imported, 1);
    EXPECT_FALSE(dialog->errorLabel()->isVisible());
    ASSERT_TRUE(skills->skillByName(QStringLiteral("hills")).has_value());
}

TEST_F(AiSettingsPagesTest, BothPagesEmbedTheProviderFormAndTheRowNamesTheStoredPreset)
{
    const ByokPreset &openAi = byokPresetById(u"openai");
    LocalAgentSettings agent;
    agent.enabled = true;
    agent.provider = openAi.kind;
    // Kind and address are copied unchanged from the preset, because the label names a preset only
    // on an exact match.
    agent.baseUrl = openAi.baseUrl;
    storeSettings(SettingsModel::defaults().copyWith({.localAgent = agent}));
    auto *desktop = show(new SettingsAiPage(registry()));
    auto *form = aiShownChild<AgentSettingsForm>(desktop, QStringLiteral("agent-settings-form"));
    ASSERT_NE(form, nullptr);
    // Both pages reuse one form; embedded in a page it must know that it is not standing alone,
    // and the desktop page must choose the wide layout.
    EXPECT_TRUE(form->isEmbedded());
    EXPECT_EQ(form->layoutKind(), AgentSettingsFormLayout::desktop);

    auto *mobile = show(new SettingsAiMobile(registry()));
    QWidget *row = aiShownChild(mobile, QStringLiteral("aiMobileProviderRow"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(labelTextsOf(row).contains(openAi.displayName))
        << labelTextsOf(row).join(u'|').toStdString();
}

TEST_F(AiSettingsPagesTest, TheMobileSaveActionWaitsForChangesAndSpinsWhileSaving)
{
    // The action can be built before its form exists and must then show a disabled button instead
    // of failing.
    auto *idle = show(buildAgentSettingsSaveAction(nullptr));
    ASSERT_NE(idle->button(), nullptr);
    EXPECT_FALSE(idle->button()->isEnabled()) << "no form yet";

    // A saved cloud section: nothing to save until something changes.
    LocalAgentSettings agent;
    // Every value here has to equal what the form itself would produce for the cloud provider,
    // address and context size included. Any difference would make the form dirty on opening and
    // the next checks meaningless.
    agent.enabled = true;
    agent.provider = LocalAgentProviderType::tavroloBackend;
    agent.baseUrl = config::apiBaseUrl();
    agent.contextSize = 128000;
    storeSettings(SettingsModel::defaults().copyWith({.localAgent = agent}));
    auto *page = show(new AgentProviderSettingsMobile(registry()));
    ASSERT_NE(page->form(), nullptr);
    EXPECT_EQ(page->form()->layoutKind(), AgentSettingsFormLayout::mobile);
    AgentSettingsController &controller = page->form()->controller();
    auto *action = show(buildAgentSettingsSaveAction(page->form()));
    tavrolo::testing::settleEvents();
    // Confirms that starting point, so the disabled button below is due to the lack of changes.
    ASSERT_FALSE(controller.formDirty());
    EXPECT_FALSE(action->button()->isEnabled());

    // Set on the controller instead of typed, which is enough because the button follows the
    // controller's state and not the text field.
    controller.apiKeyText.set(QStringLiteral("sk-typed"));
    ASSERT_TRUE(controller.formDirty());
    EXPECT_TRUE(action->button()->isEnabled());
    EXPECT_FALSE(action->spinner()->isVisible());

    // The flag is set by hand to hold the saving state still; during a real save it could be over
    // before the test looks. Spinner and button replace each other, so both are checked.
    controller.isSaving.set(true);
    EXPECT_TRUE(action->spinner()->isVisible());
    EXPECT_FALSE(action->button()->isVisible());
    controller.isSaving.set(false);
    // The button must be back before it can be clicked below.
    ASSERT_TRUE(action->button()->isVisible());

    // Counted relative to the current value, so the check does not depend on saves made while the
    // page was set up.
    const int before = repository->saves;
    QTest::mouseClick(action->button(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([this, before] { return repository->saves > before; }));
    // The stored section now contains the typed key, so the form equals the store again and the
    // button goes off.
    EXPECT_TRUE(waitFor([action] { return !action->button()->isEnabled(); })) << "saved: clean";
}

// Checks only that each picture could be written; how the pages look is left to whoever opens the
// files. Custom instructions and two skills are stored first so that the blocks have content to
// show.
TEST_F(AiSettingsPagesTest, TheAiPagesAndTheSkillsManagerInLightAndDarkInEnglishAndFinnish)
{
    LocalAgentSettings agent;
    agent.customInstructions = QStringLiteral("Prefer Oura for sleep.");
    storeSettings(SettingsModel::defaults().copyWith({.localAgent = agent}));
    storeUserSkill("taper", "Taper weeks before a race");
    storeUserSkill("hills", "Hill repeats: count and pace");
    for (const bool finnish : {false, true}) {
        const char *language = finnish ? "fi" : "en";
        SCOPED_TRACE(language);
        // Set before any page is built, so that texts read during construction are already in the
        // right language.
        l10n::L10n::setActive(finnish ? l10n::AppLocalizations::finnish()
                                      : l10n::AppLocalizations::english());
        const QString suffix = QStringLiteral("_") + QString::fromLatin1(language) + ".png";
        // The builder fills a window handed to it and not `host`, so the page gets its parent and
        // size here instead of through `show()`. It needs no capture because `registry()` is
        // static.
        const auto desktop =
            tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(900, 1100), [](QWidget &at) {
                auto *page = new SettingsAiPage(registry(), &at);
                page->resize(at.size());
                page->show();
            });
        EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                         desktop.first, desktop.second, QStringLiteral("settings_ai_page") + suffix)
                         .isEmpty());
        const auto manager =
            tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(1100, 900), [](QWidget &at) {
                // The dialog is started without waiting for its end, because the picture has to be
                // taken while it is open.
                runtime::fireAndForget(showSkillsManagementDialog(&at), QStringLiteral("manager"));
            });
        EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                         manager.first, manager.second, QStringLiteral("skills_manager") + suffix)
                         .isEmpty());
        const auto mobile =
            tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(420, 1500), [](QWidget &at) {
                auto *page = new SettingsAiMobile(registry(), &at);
                page->resize(at.size());
                page->show();
            });
        EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                         mobile.first, mobile.second, QStringLiteral("settings_ai_mobile") + suffix)
                         .isEmpty());
    }
}

} // namespace
} // namespace tavrolo::settings_ui
