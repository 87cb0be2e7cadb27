// The AI settings in the running application: opened from the settings rail and from the narrow
// layout's AI row over stored instructions, a stored provider and two skills of the user; the
// skills manager makes a skill and imports one pasted from a SKILL.md file.
#include "config/tavrolo_config.h"
#include "features/agent/store/skill_store.h"
#include "features/settings/settings_notifier.h"
#include "runtime/service_registry.h"
#include "screens/settings/ui/byok_presets.h"
#include "shell/mobile_tab_bar.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/shown_texts.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

// Every skill name the tests here may create, whether by saving, importing, duplicating or placing
// a folder. TearDown asks the store to delete them all, whichever test ran, so a test that adds a
// skill under a new name must list it here or later tests will meet it.
const QStringList journeySkills{QStringLiteral("race-taper"),
                                QStringLiteral("hill-repeats"),
                                QStringLiteral("week-compare"),
                                QStringLiteral("brick-sessions"),
                                QStringLiteral("race-taper-copy"),
                                QStringLiteral("damaged-notes"),
                                QStringLiteral("linked-out")};

// Gives each test the same start: the cloud as provider, one saved configuration, custom
// instructions and two user skills. The helpers open the AI page by the clicks a user makes, on
// the wide or the narrow layout, and return null at the first step that fails, which the tests
// assert on.
class AiSettingsJourney : public Journey
{
protected:
    void SetUp() override
    {
        // The base fixture runs first; the registry is read only after it.
        Journey::SetUp();
        auto &registry = runtime::ServiceRegistry::instance();
        m_state = registry.find<settings::SettingsNotifier>();
        m_skills = registry.find<agent::SkillStore>();
        // Taken before any change, as TearDown saves exactly this back.
        m_before = m_state->settings();
        // Address and model come from the application's preset, so the saved configuration follows
        // the preset if that changes.
        const settings_ui::ByokPreset &openAi = settings_ui::byokPresetById(u"openai");
        settings::SavedApiProviderConfig saved;
        saved.id = QStringLiteral("journey-config");
        saved.name = QStringLiteral("Work OpenAI");
        saved.baseUrl = openAi.baseUrl;
        saved.model = openAi.defaultModel;
        // The cloud saved as the provider, as its tab saves it, beside a saved configuration.
        const settings::LocalAgentSettings agent = m_before.localAgent().copyWith(
            {.baseUrl = config::apiBaseUrl(),
             .customInstructions = QStringLiteral("Prefer Oura for sleep data."),
             .savedApiProviders = std::vector{saved},
             .enabled = true,
             .provider = settings::LocalAgentProviderType::tavroloBackend,
             .model = QStringLiteral("auto"),
             .contextSize = 128000});
        // The save is waited for, so the pages opened by a test already find these settings
        // stored.
        ASSERT_TRUE(finishes(m_state->saveSettings(m_before.copyWith({.localAgent = agent}), {})));
        // The arguments run instructions, description, name. The name is what the tiles and rows
        // are later looked up by.
        ASSERT_TRUE(m_skills->saveUserSkill(QStringLiteral("Cut the volume by a third."),
                                            QStringLiteral("Taper weeks before a race"),
                                            QStringLiteral("race-taper")));
        ASSERT_TRUE(m_skills->saveUserSkill(QStringLiteral("Count repeats and pace."),
                                            QStringLiteral("Hill repeats: count and pace"),
                                            QStringLiteral("hill-repeats")));
    }

    void TearDown() override
    {
        // The base fixture finishes first, before the skills and settings behind the screens are
        // taken away.
        Journey::TearDown();
        for (const QString &name : journeySkills)
            m_skills->deleteUserSkill(name);
        // The whole settings are restored, not only the AI section. A failure is reported here, as
        // the next journey would start from the wrong settings.
        EXPECT_TRUE(finishes(m_state->saveSettings(m_before, {})));
    }

    // The settings dialog from the sidebar's footer, on its AI page.
    static QWidget *openAiPageFromTheRail()
    {
        if (!clickWhenShown(QStringLiteral("desktop_nav_settings_button")))
            return nullptr;
        // The order matters: the rail belongs to the dialog, so its AI entry is clicked only once
        // the dialog is shown.
        if (!waitForWidget(QStringLiteral("settings_dialog"), 10s)
            || !clickWhenShown(QStringLiteral("settings_rail_AI")))
            return nullptr;
        return waitForWidget(QStringLiteral("settingsAiPage"), 10s);
    }

    // The narrow layout's AI page as a user reaches it: the Settings tab, then its AI row.
    static QWidget *openAiPageOnTheNarrowLayout()
    {
        // The tests call this right after resizing the window; the layout has to settle before its
        // tab can be clicked.
        waitForStillScreen();
        if (!clickMobileTab(QStringLiteral("Settings")))
            return nullptr;
        QWidget *row = waitForWidget(QStringLiteral("settings-index-ai"), 10s);
        if (!row)
            return nullptr;
        // The row may lie below the visible part of the list, where a click would not reach it.
        scrollToTop(row);
        click(row);
        return waitForWidget(QStringLiteral("settingsAiMobile"), 10s);
    }

    // Back on the first tab with nothing open over it.
    static void leaveTheNarrowLayoutsPages()
    {
        dismissOverlays();
        // On the wide layout no tab bar is visible, the cast gives null and the tap is skipped.
        if (auto *bar =
                qobject_cast<shell::MobileTabBar *>(visibleWidget(QStringLiteral("mobileTabBar"))))
            bar->tap(0);
        waitForStillScreen();
    }

    std::shared_ptr<settings::SettingsNotifier> m_state;
    std::shared_ptr<agent::SkillStore> m_skills;
    // Holds the defaults only until SetUp copies the real settings into it.
    settings::SettingsModel m_before = settings::SettingsModel::defaults();
};

// A multi-line field takes the text as typed, replacing what it held.
void typeLines(QWidget *field, const QString &text)
{
    auto *editor = qobject_cast<QPlainTextEdit *>(field);
    // The named widget may be the editor itself or a frame around it, so its children are searched
    // when the cast fails.
    if (!editor)
        editor = field->findChild<QPlainTextEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // Select all and delete first, so the text replaces the old one; the characters then arrive as
    // single key presses, as from a keyboard.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    // Work the typing has queued runs before the caller goes on to click.
    letQueuedEventsRun();
}

// Walks one path from the settings dialog to the skills manager: the page shows what SetUp stored,
// then one skill is typed into the editor and another pasted as a file's text. Both are checked on
// screen and in the store.
TEST_F(AiSettingsJourney, TheRailsAiPageShowsTheStoredSettingsAndItsManagerMakesAndImportsSkills)
{
    QWidget *page = openAiPageFromTheRail();
    ASSERT_NE(page, nullptr) << describeVisible();
    QWidget *instructions = waitForWidget(QStringLiteral("customInstructionsField"));
    ASSERT_NE(instructions, nullptr);
    // The editor is searched for on each pass, as it and its text may arrive after the field
    // itself.
    EXPECT_TRUE(waitUntil([instructions] {
        const auto *editor = instructions->findChild<QPlainTextEdit *>();
        return editor && editor->toPlainText() == QStringLiteral("Prefer Oura for sleep data.");
    }));
    EXPECT_NE(visibleWidget(QStringLiteral("skillsPreview")), nullptr);
    // The provider form, embedded, over the stored section.
    QWidget *form = waitForWidget(QStringLiteral("agent-settings-form"));
    ASSERT_NE(form, nullptr) << describeVisible(page);
    // The form carries the same name wherever it is shown, so this proves it sits inside the page
    // and not in a dialog of its own.
    EXPECT_TRUE(page->isAncestorOf(form));
    // Taller than the dialog, the page scrolls: no block is squeezed below its own height.
    waitForStillScreen();
    // A layout short of room would press the blocks below these heights. The instructions are held
    // to their preferred height, the form only to its minimum.
    EXPECT_GE(instructions->height(), instructions->sizeHint().height());
    EXPECT_GE(form->height(), form->minimumSizeHint().height());
    shoot(QStringLiteral("settings-ai"));

    ASSERT_TRUE(clickWhenShown(QStringLiteral("aiManageSkills")));
    QWidget *manager = waitForWidget(QStringLiteral("skillsManagementPage"), 10s);
    ASSERT_NE(manager, nullptr) << describeVisible();
    // Both skills saved in SetUp have to be listed before the manager counts as loaded.
    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("skillTile-race-taper"))
               && visibleWidget(QStringLiteral("skillTile-hill-repeats"));
    })) << describeVisible(manager);
    shoot(QStringLiteral("settings-ai-skills"));

    // A new skill: typed, saved, and listed with the others.
    ASSERT_TRUE(clickWhenShown(QStringLiteral("skillsNewSkill")));
    QWidget *name = waitForWidget(QStringLiteral("skillEditorName"));
    ASSERT_NE(name, nullptr) << describeVisible(manager);
    typeInto(name, QStringLiteral("Week Compare"));
    // The folder name is derived while typing, before any save: "Week Compare" becomes
    // "week-compare", in lower case with a hyphen for the space.
    EXPECT_TRUE(waitUntil([] {
        QWidget *line = visibleWidget(QStringLiteral("skillEditorDirectory"));
        // The text is searched from the line's parent, so it counts whether the named widget or a
        // neighbour shows it.
        return line
               && showsText(line->parentWidget(), QStringLiteral("Directory name: week-compare"));
    }));
    typeInto(visibleWidget(QStringLiteral("skillEditorDescription")),
             QStringLiteral("Two weeks side by side"));
    typeLines(visibleWidget(QStringLiteral("skillEditorInstructions")),
              QStringLiteral("Compare this week with the last."));
    ASSERT_TRUE(clickWhenShown(QStringLiteral("skillEditorSave")));
    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("skillTile-week-compare")) != nullptr;
    })) << describeVisible(manager);
    // Asking the store shows that the tile stands for a saved skill with the typed description.
    EXPECT_EQ(m_skills->skillByName(QStringLiteral("week-compare"))->description,
              QStringLiteral("Two weeks side by side"));

    // An import: a SKILL.md file's text, copied and pasted into the import field.
    const QString path = QDir(homeFolder()).filePath(QStringLiteral("brick-sessions.SKILL.md"));
    // The file lies directly in the home folder and not among the user's skills, so the skill can
    // only come in through the paste.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The description is quoted because it contains a colon followed by a space, which YAML would
    // otherwise read as another key. The quotes must not be part of the imported description
    // checked below.
    file.write("---\nname: brick-sessions\ndescription: \"Bike then run: pacing off the bike\"\n"
               "when_to_use: a triathlete asks about bricks\n---\n\n# Bricks\nLook at the run's "
               "first kilometre.\n");
    file.close();
    // Opened again for reading, as the first opening could only write.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QGuiApplication::clipboard()->setText(QString::fromUtf8(file.readAll()));
    ASSERT_TRUE(clickWhenShown(QStringLiteral("skillsImportSkill")));
    QWidget *field = waitForWidget(QStringLiteral("skillImportField"));
    ASSERT_NE(field, nullptr) << describeVisible();
    auto *editor = field->findChild<QPlainTextEdit *>();
    ASSERT_NE(editor, nullptr);
    // The shortcut goes to the editor itself, so the text takes the clipboard's way in, as when a
    // user pastes it.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    letQueuedEventsRun();
    ASSERT_TRUE(clickWhenShown(QStringLiteral("skillImportSave")));
    // Both are required: a refused import could leave the field open, and a closed field alone
    // would not show that the skill was listed.
    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("skillImportField")) == nullptr
               && visibleWidget(QStringLiteral("skillTile-brick-sessions")) != nullptr;
    })) << describeVisible();
    const auto imported = m_skills->skillByName(QStringLiteral("brick-sessions"));
    // Stops the test here if the import did not reach the store, since the next lines dereference
    // the result.
    ASSERT_TRUE(imported.has_value());
    EXPECT_EQ(imported->description, QStringLiteral("Bike then run: pacing off the bike"));
    EXPECT_EQ(imported->whenToUse, QStringLiteral("a triathlete asks about bricks"));
    shoot(QStringLiteral("settings-ai-skills-added"));
}

// Skill folders the store will not read (a SKILL.md of random bytes, a folder that links out of
// agent_skills) are listed among the user's skills with the reason, in the desktop manager and
// on the narrow layout's page, and nothing of what they hold is shown.
TEST_F(AiSettingsJourney, SkillFoldersThatCannotBeReadAreListedWithTheReason)
{
    // The store names its own folder, so the two bad entries are placed where it will look.
    const QDir root(m_skills->userSkillsDirectory());
    ASSERT_TRUE(root.mkpath(QStringLiteral("damaged-notes")));
    QFile damaged(root.filePath(QStringLiteral("damaged-notes/SKILL.md")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    QByteArray noise(2048, '\0');
    // The bytes are the same on every run. Byte 0 is 13, and byte 1 is (7919 + 13) % 256 = 252, or
    // 0xFC, which never occurs in UTF-8. The text check therefore fails early in the file.
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 256);
    damaged.write(noise);
    damaged.close();
    // Has to live as long as the test body: the folder is deleted with this object, and the link
    // below needs its target.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QFile foreign(QDir(outside.path()).filePath(QStringLiteral("SKILL.md")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // A well-formed skill on purpose, so the link is the only reason left to refuse it. Its
    // description serves as the mark that must not show up in the manager.
    foreign.write("---\nname: linked-out\ndescription: From elsewhere\n---\nNot ours.\n");
    foreign.close();
    // The first argument is the target, the second the link's own path inside the skills folder.
    ASSERT_TRUE(QFile::link(outside.path(), root.filePath(QStringLiteral("linked-out"))));
    // As the next start-up reads the folder.
    m_skills->load();

    ASSERT_NE(openAiPageFromTheRail(), nullptr) << describeVisible();
    ASSERT_TRUE(clickWhenShown(QStringLiteral("aiManageSkills")));
    QWidget *manager = waitForWidget(QStringLiteral("skillsManagementPage"), 10s);
    ASSERT_NE(manager, nullptr) << describeVisible();
    // A readable skill is waited for as well: the bad folders must not keep the good ones from
    // being listed.
    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("skillRefused-damaged-notes"))
               && visibleWidget(QStringLiteral("skillRefused-linked-out"))
               && visibleWidget(QStringLiteral("skillTile-race-taper"));
    })) << describeVisible(manager);
    EXPECT_TRUE(showsText(visibleWidget(QStringLiteral("skillRefused-damaged-notes")),
                          QStringLiteral("Not loaded: SKILL.md is damaged: it is not UTF-8 text")))
        << shownTexts(manager).join(u'|').toStdString();
    EXPECT_TRUE(showsText(visibleWidget(QStringLiteral("skillRefused-linked-out")),
                          QStringLiteral("Not loaded: the folder is a link; only folders inside "
                                         "agent_skills are read")));
    // The refused entry may name the folder and the reason, but neither the linked file's
    // description nor an ordinary tile for it may appear.
    EXPECT_FALSE(showsText(manager, QStringLiteral("From elsewhere")));
    EXPECT_EQ(visibleWidget(QStringLiteral("skillTile-linked-out")), nullptr);
    scrollIntoView(visibleWidget(QStringLiteral("skillRefused-linked-out")));
    waitForStillScreen();
    shoot(QStringLiteral("settings-ai-skills-refused"));
    // The manager and the dialog are closed before the window narrows, so the mobile page is
    // reached with nothing over it.
    dismissOverlays();

    ResizedWindow narrow(QSize(420, 900));
    // Declared after the resized window, so it runs before that object is destroyed, while the
    // mobile tab bar it taps is still there. It also runs when an assertion returns early.
    const auto leave = qScopeGuard([] { leaveTheNarrowLayoutsPages(); });
    QWidget *page = openAiPageOnTheNarrowLayout();
    ASSERT_NE(page, nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("aiMobileSkillRefused-damaged-notes")) != nullptr;
    })) << describeVisible(page);
    // The narrow page has to give the same reason, word for word, as the desktop manager.
    EXPECT_TRUE(showsText(visibleWidget(QStringLiteral("aiMobileSkillRefused-linked-out")),
                          QStringLiteral("Not loaded: the folder is a link; only folders inside "
                                         "agent_skills are read")));
    scrollIntoView(visibleWidget(QStringLiteral("aiMobileSkillRefused-linked-out")));
    waitForStillScreen();
    shoot(QStringLiteral("settings-ai-mobile-skills-refused"));
    goBackPages(3);
}

// Follows the mobile page down: the user's skills, the menu of one of them, and the row that leads
// to the provider's page. The skill is duplicated through that menu, while nothing is changed on
// the provider's page.
TEST_F(AiSettingsJourney, TheNarrowLayoutsAiRowOpensTheMobilePageWithTheUsersSkillsFirst)
{
    ResizedWindow narrow(QSize(420, 900));
    const auto leave = qScopeGuard([] { leaveTheNarrowLayoutsPages(); });
    QWidget *page = openAiPageOnTheNarrowLayout();
    ASSERT_NE(page, nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("aiMobileSkill-race-taper"))
               && visibleWidget(QStringLiteral("aiMobileSkill-hill-repeats"));
    })) << describeVisible(page);
    EXPECT_NE(visibleWidget(QStringLiteral("aiSettingsMore")), nullptr) << "the header's menu";
    const QStringList texts = shownTexts(page);
    EXPECT_LT(texts.indexOf(QStringLiteral("YOUR SKILLS")),
              texts.indexOf(QStringLiteral("SYSTEM SKILLS")))
        << texts.join(u'|').toStdString();
    shoot(QStringLiteral("settings-ai-mobile"));

    // A skill's actions rise from the bottom; a duplicate joins the user's group.
    QWidget *taper = visibleWidget(QStringLiteral("aiMobileSkill-race-taper"));
    // Searched within the race-taper row, as the button's name does not say which skill it belongs
    // to.
    QWidget *more = visibleChild(taper, QStringLiteral("aiMobileSkillMore"));
    ASSERT_NE(more, nullptr) << describeVisible(taper);
    scrollIntoView(more);
    click(more);
    // The menu may take a moment to appear, so its entries are polled until the three others are
    // there; "Duplicate" is then checked by picking it.
    EXPECT_TRUE(waitUntil([] {
        const QStringList entries = visibleMenuEntries();
        return entries.contains(QStringLiteral("Edit")) && entries.contains(QStringLiteral("Share"))
               && entries.contains(QStringLiteral("Delete"));
    })) << visibleMenuEntries().join(u'|').toStdString();
    ASSERT_TRUE(pickMenuEntry(QStringLiteral("Duplicate")));
    // The copy is named after its source: "race-taper" gives "race-taper-copy".
    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("aiMobileSkill-race-taper-copy")) != nullptr;
    })) << describeVisible(page);
    // The duplicate keeps the source's description; only the name differs.
    EXPECT_EQ(m_skills->skillByName(QStringLiteral("race-taper-copy"))->description,
              QStringLiteral("Taper weeks before a race"));

    // The provider row names the stored provider and opens its page, saved from the header.
    QWidget *provider = visibleWidget(QStringLiteral("aiMobileProviderRow"));
    ASSERT_NE(provider, nullptr) << describeVisible(page);
    // SetUp stored the cloud as provider and "Work OpenAI" merely as a saved configuration, so the
    // row must name the cloud.
    EXPECT_TRUE(showsText(provider, QStringLiteral("Tavrolo Cloud")))
        << shownTexts(provider).join(u'|').toStdString();
    scrollToTop(provider);
    click(provider);
    QWidget *providerPage = waitForWidget(QStringLiteral("agentProviderSettingsMobile"), 10s);
    ASSERT_NE(providerPage, nullptr) << describeVisible();
    EXPECT_NE(waitForWidget(QStringLiteral("agent-settings-form")), nullptr);
    QWidget *save = waitForWidget(QStringLiteral("agentProviderSave"));
    ASSERT_NE(save, nullptr) << describeVisible();
    // Opening the page must not count as a change, so Save stays disabled over settings that are
    // already stored.
    EXPECT_FALSE(save->isEnabled()) << "nothing changed yet";
    shoot(QStringLiteral("settings-ai-mobile-provider"));
    goBackPages(3);
}

} // namespace
} // namespace tavrolo::e2e
