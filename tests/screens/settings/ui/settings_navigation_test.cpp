// The settings' way in: the rail and its pages in the desktop dialog, the phone index, the
// General page's choices and the account blocks, over the registry as the application fills it.
#include "config/app_directory.h"
#include "features/settings/athlete_settings_controller.h"
#include "features/settings/locale_provider.h"
#include "features/settings/settings_notifier.h"
#include "features/user_themes/tavrolo_theme_notifier.h"
#include "l10n/l10n.h"
#include "navigation/main_navigation_controller.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/account_header.h"
#include "screens/settings/ui/app_config_sheet.h"
#include "screens/settings/ui/settings_account.h"
#include "screens/settings/ui/settings_base_page.h"
#include "screens/settings/ui/settings_general_page.h"
#include "screens/settings/ui/settings_general_rules.h"
#include "screens/settings/ui/settings_metrics_page_controller.h"
#include "screens/settings/ui/settings_mobile_index.h"
#include "screens/settings/ui/settings_tags_page_controller.h"
#include "screens/settings/ui/settings_toggle_row.h"
#include "support/event_turns.h"
#include "support/label_texts.h"
#include "support/loopback_sign_in.h"
#include "support/recording_navigator.h"
#include "support/screenshots.h"
#include "support/temp_app_folder.h"
#include "support/theme_date_pattern.h"
#include "support/themed_test.h"
#include "support/wait_for.h"
#include "support/window_shots.h"
#include "tests/features/settings/settings_fakes.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/notice/toaster.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_outcome.h"
#include "ui_kit/kit/tavrolo_button.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using navigation::Page;
using tavrolo::testing::labelTextsOf;
using tavrolo::testing::runFor;
using tavrolo::testing::waitFor;

// Searches the whole tree below root, which must not be null, and returns the first visible match
// or null. Pages and buttons that are built but hidden are passed over, so a null result means
// "not on screen" rather than "does not exist".
template<typename T = QWidget>
T *shownChild(QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>(name)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

TEST(SettingsRulesTest, TheRailListsAPageOnceItsScreenIsInstalled)
{
    auto titles = [](const std::function<bool(Page)> &installed) {
        QStringList shown;
        for (const SettingsDestination &destination : settingsDestinations(installed))
            shown << destination.title;
        return shown;
    };
    // An empty function counts as nothing installed and leaves the three pages that need no
    // installing. AI goes in second when present, moving the later pages down by one, so a page's
    // index depends on what is installed.
    EXPECT_EQ(titles({}), (QStringList{"General", "Custom Metrics", "Tags"}));
    EXPECT_EQ(titles([](Page page) { return page == Page::settingsCustomScripts; }),
              (QStringList{"General", "Custom Metrics", "Tags", "Custom Scripts"}));
    EXPECT_EQ(titles([](Page) { return true; }),
              (QStringList{"General", "AI", "Custom Metrics", "Tags", "Custom Scripts"}));
}

TEST(SettingsRulesTest, TheContentIsTheRailAndItsPageAt78PercentOfTheWindowHeight)
{
    struct Case
    {
        bool scripts;
        int windowHeight;
        QSize size;
    };

    // At 800 the height is 78 percent, 624. At 1000 that would be 780 and is capped at 760; at 600
    // it would be 468 and is raised to 520. The scripts page changes only the width, from 712 to
    // 1112.
    for (const Case &c : {Case{false, 1000, {712, 760}},
                          Case{false, 600, {712, 520}},
                          Case{false, 800, {712, 624}},
                          Case{true, 1000, {1112, 760}}}) {
        SCOPED_TRACE(c.windowHeight);
        EXPECT_EQ(settingsContentSize(c.scripts, c.windowHeight), c.size);
    }
}

TEST(SettingsRulesTest, DateFormatsAndLanguagesAsTheGeneralPageShowsThem)
{
    EXPECT_EQ(dateFormatChoices().size(), 8U);
    // Without an active theme the format counts as the first one.
    EXPECT_EQ(dateFormatLabel(selectedDateFormat(currentDateFormat(std::nullopt))),
              "2024-03-21 14:30");
    // The theme's own default is not offered: the desktop selects the first, the phone row
    // names it as it is.
    EXPECT_EQ(selectedDateFormat("yyyy-MM-dd"), "yyyy-MM-dd HH:mm");
    EXPECT_EQ(dateFormatLabel("yyyy-MM-dd"), "yyyy-MM-dd");
    // An offered format is labelled by writing one sample moment with it, while a pattern outside
    // the offered ones, as in the line before, is its own label.
    EXPECT_EQ(dateFormatLabel("MMM dd, yyyy HH:mm"), "Mar 21, 2024 14:30");
    // No stored code and an empty one both mean the system's language. A stored language that is
    // not offered, here "sv", falls back to English and not to the system choice. In the other
    // direction "system" becomes no code at all, so nothing is stored for it.
    EXPECT_EQ(languageChoice(std::nullopt), "system");
    EXPECT_EQ(languageChoice(QString()), "system");
    EXPECT_EQ(languageChoice(QStringLiteral("fi")), "fi");
    EXPECT_EQ(languageChoice(QStringLiteral("en")), "en");
    EXPECT_EQ(languageChoice(QStringLiteral("sv")), "en");
    EXPECT_EQ(localeCodeOfChoice("system"), std::nullopt);
    EXPECT_EQ(localeCodeOfChoice("fi"), QStringLiteral("fi"));
}

TEST(SettingsRulesTest, TheConfigurationSheetListsEndpointsAndNoKey)
{
    QStringList labels;
    for (const ConfigRow &row : appConfigRows()) {
        labels << row.label;
        // Guards the sheet against showing a credential: no value may contain "key" in upper or
        // lower case.
        EXPECT_FALSE(row.value.contains(QStringLiteral("key"), Qt::CaseInsensitive))
            << row.label.toStdString();
    }
    // The whole list is compared in order, so a row that is added, dropped or moved has to be
    // reflected here.
    EXPECT_EQ(labels,
              (QStringList{"Environment",
                           "App profile",
                           "Backend API",
                           "Frontend",
                           "Hosted auth URL",
                           "Update feed",
                           "Garmin data path"}));
}

/// The settings over a registered settings state, locale holder and theme, in a desktop host.
class SettingsScreensTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        // The registry finds a service by the type it was registered under. The type is named
        // where the code asks for an interface and the test supplies its own implementation.
        registry().put<platform::PreferencesStore>(preferences);
        registry().put(state);
        registry().put(locale);
        registry().put<common::NavigationContext>(snackbars);
        registry().put<settings::AbstractAthleteSettingsRepository>(athleteStore);
        // Built on the first find, and then from the registry, so it picks up the repository
        // registered just above.
        registry().lazyPut<settings::AthleteSettingsController>(
            [] { return std::make_shared<settings::AthleteSettingsController>(registry()); });
        host.resize(1400, 1000);
        host.show();
    }

    void TearDown() override
    {
        // The dialogs use the services below, so they are closed and their pending events handled
        // before any service is removed.
        kit::OverlayHost::of(&host)->dismissAll();
        tavrolo::testing::settleEvents();
        for (const auto &remove : m_removals)
            remove();
        registry().remove<navigation::MainNavigationController>();
        registry().remove<SettingsTagsPageController>();
        registry().remove<SettingsMetricsPageController>();
        registry().remove<settings::AthleteSettingsController>();
        registry().remove<settings::AbstractAthleteSettingsRepository>();
        registry().remove<user_themes::TavroloThemeNotifier>();
        registry().remove<common::NavigationContext>();
        registry().remove<settings::LocaleProvider>();
        registry().remove<settings::SettingsNotifier>();
        registry().remove<platform::PreferencesStore>();
        // The active language is shared by the whole process, so a test that picked one must not
        // leave it to the next.
        l10n::L10n::setActive(std::nullopt);
        ThemedTest::TearDown();
    }

    static runtime::ServiceRegistry &registry() { return runtime::ServiceRegistry::instance(); }

    /// A main navigation whose scripts page is a stand-in screen.
    void installScriptsStandIn()
    {
        auto shell = std::make_shared<navigation::MainNavigationController>(registry());
        // Giving the page a factory is what makes it count as installed. Without this the rail has
        // no Custom Scripts entry.
        shell->setPageFactory(Page::settingsCustomScripts, [] {
            auto *page = new QLabel(QStringLiteral("Scripts stand-in"));
            page->setObjectName(QStringLiteral("scriptsStandIn"));
            return page;
        });
        registry().put(shell);
    }

    // Starts the settings without awaiting them, since their task lasts as long as the dialog is
    // open. On a timeout the failure is recorded and null is returned, so callers check the
    // pointer first. The cast relies on the object named "settings_dialog" being the base page.
    SettingsBasePage *openSettings()
    {
        runtime::fireAndForget(showSettingsNavigation(&host), QStringLiteral("settings"));
        EXPECT_TRUE(waitFor([this] { return shownChild(&host, "settings_dialog") != nullptr; }));
        return static_cast<SettingsBasePage *>(shownChild(&host, "settings_dialog"));
    }

    // Finds the rail entry by its title, which is part of its object name. A failed assertion ends
    // only this helper, not the calling test.
    void tapRail(SettingsBasePage *page, const QString &title)
    {
        auto *item = shownChild(page, QStringLiteral("settings_rail_") + title);
        ASSERT_NE(item, nullptr) << title.toStdString();
        QTest::mouseClick(item, Qt::LeftButton);
        runFor(20);
    }

    tavrolo::testing::TempAppFolder appFolder;
    // Declared before the locale provider, which is constructed with it.
    std::shared_ptr<platform::InMemoryPreferencesStore> preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<settings::SettingsNotifier> state =
        std::make_shared<settings::SettingsNotifier>(
            settings::SettingsModel::defaults(), nullptr, &registry());
    std::shared_ptr<settings::LocaleProvider> locale =
        std::make_shared<settings::LocaleProvider>(preferences);
    std::shared_ptr<settings::testing::MemoryAthleteSettingsStore> athleteStore =
        std::make_shared<settings::testing::MemoryAthleteSettingsStore>();
    std::shared_ptr<settings::testing::RecordingSnackbars> snackbars =
        std::make_shared<settings::testing::RecordingSnackbars>();
    // Declared after the services, so it is destroyed before them, together with any widget still
    // parented to it.
    QWidget host;
    std::vector<std::function<void()>> m_removals;
};

TEST_F(SettingsScreensTest, EachOpeningStartsOnGeneralAndTheScriptsPageWidensTheContent)
{
    installScriptsStandIn();
    SettingsBasePage *page = openSettings();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->selectedIndex(), 0);
    EXPECT_EQ(page->size(), QSize(712, 760));
    EXPECT_NE(shownChild(page, "settingsPage"), nullptr) << "General is built at once";

    tapRail(page, "Custom Scripts");
    EXPECT_EQ(page->size(), QSize(1112, 760));
    EXPECT_NE(shownChild(page, "scriptsStandIn"), nullptr);
    tapRail(page, "Tags");
    EXPECT_EQ(page->size(), QSize(712, 760));
    EXPECT_NE(shownChild(page, "settingsTagsPage"), nullptr);
    // A page is built once and kept while the dialog is open.
    QWidget *tags = page->pageAt(3);
    tapRail(page, "General");
    tapRail(page, "Tags");
    EXPECT_EQ(page->pageAt(3), tags);

    kit::OverlayHost::of(&host)->dismissAll();
    // The old dialog must be gone before opening again, or openSettings would find it by name and
    // return it instead of the new one.
    ASSERT_TRUE(waitFor([this] { return shownChild(&host, "settings_dialog") == nullptr; }));
    page = openSettings();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->selectedIndex(), 0);
    EXPECT_EQ(page->destinations()[0].title, "General");
}

TEST_F(SettingsScreensTest, LeavingAPageOrTheSettingsWithUnsavedEditsAsksToSaveOrDiscard)
{
    SettingsBasePage *page = openSettings();
    ASSERT_NE(page, nullptr);
    // The page's athlete card edits this same registered controller, so typing in the field can be
    // checked through form, also after the dialog has closed.
    const auto form = registry().find<settings::AthleteSettingsController>();
    // Waits for the stored settings to arrive. Typing earlier could be overwritten by the load.
    ASSERT_TRUE(
        waitFor([&] { return form->text(settings::AthleteTextField::maxHeartRate) == "180"; }));
    const auto typeMaximum = [&](const QString &text) {
        // The athlete card is built once it is scrolled to.
        auto *scroll = shownChild<QScrollArea>(page, "settingsPageScroll");
        ASSERT_NE(scroll, nullptr);
        kit::TavroloDenseTextField *field = nullptr;
        // Each poll scrolls to the slot again, because the layout may still move while cards are
        // being built. The loop ends when the real field has taken its place.
        ASSERT_TRUE(waitFor([&] {
            if (auto *slot = shownChild(page, "settingsAthleteSlot"))
                scroll->ensureWidgetVisible(slot, 0, 0);
            field = shownChild<kit::TavroloDenseTextField>(page, "athlete-settings-max-heart-rate");
            return field != nullptr;
        }));
        scroll->ensureWidgetVisible(field);
        auto *editor = qobject_cast<QLineEdit *>(field->editor());
        editor->selectAll();
        QTest::keyClicks(editor, text);
    };
    // The question is an overlay on the host, not a child of the settings page, so its buttons are
    // searched from the host.
    const auto answer = [&](const char *button) {
        QWidget *choice = nullptr;
        ASSERT_TRUE(waitFor([&] {
            return (choice = shownChild(&host, QString::fromLatin1(button))) != nullptr;
        })) << button;
        QTest::mouseClick(choice, Qt::LeftButton);
        runFor(20);
    };
    typeMaximum(QStringLiteral("185"));
    ASSERT_TRUE(form->hasUnsavedEdits());
    // The index of Tags is looked up by title because optional pages would shift it.
    int tags = 0;
    while (tags < static_cast<int>(page->destinations().size())
           && page->destinations()[static_cast<std::size_t>(tags)].title != u"Tags")
        ++tags;

    // Staying keeps the page and what is typed.
    tapRail(page, "Tags");
    ASSERT_NE(shownChild(&host, "dialog-kit-alert"), nullptr) << "the switch asks first";
    EXPECT_EQ(page->selectedIndex(), 0);
    answer("dialog-cancel");
    EXPECT_EQ(page->selectedIndex(), 0);
    EXPECT_EQ(form->text(settings::AthleteTextField::maxHeartRate), "185");

    // Discarding puts the stored value back and goes on.
    tapRail(page, "Tags");
    answer("dialog-destructive");
    EXPECT_EQ(page->selectedIndex(), tags);
    EXPECT_EQ(form->text(settings::AthleteTextField::maxHeartRate), "180");
    // Discarding only resets the form; nothing is written to the store.
    EXPECT_EQ(athleteStore->writes, 0);

    // Closing with edits asks as well; saving stores them and closes.
    tapRail(page, "General");
    EXPECT_EQ(page->selectedIndex(), 0) << "nothing unsaved: no question";
    ASSERT_TRUE(
        waitFor([&] { return form->text(settings::AthleteTextField::maxHeartRate) == "180"; }));
    typeMaximum(QStringLiteral("185"));
    // The dialog sits inside the overlay's barrier, so walking up the parents reaches the barrier
    // that belongs to this dialog. A click at (4, 4) hits its corner, away from the dialog, and
    // counts as a click outside.
    QWidget *barrier = page;
    while (barrier && barrier->objectName() != u"overlay-barrier")
        barrier = barrier->parentWidget();
    ASSERT_NE(barrier, nullptr);
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(4, 4));
    runFor(20);
    EXPECT_NE(shownChild(&host, "settings_dialog"), nullptr) << "still open while it asks";
    answer("dialog-confirm");
    ASSERT_TRUE(waitFor([this] { return shownChild(&host, "settings_dialog") == nullptr; }));
    // Checked before the dereference below, because nothing is stored until the first save.
    ASSERT_TRUE(athleteStore->stored);
    EXPECT_EQ(athleteStore->stored->maxHeartRate, 185);

    // Without edits it closes at once.
    page = openSettings();
    // The reopened form shows the 185 saved above, which also means it has no unsaved edits.
    ASSERT_TRUE(
        waitFor([&] { return form->text(settings::AthleteTextField::maxHeartRate) == "185"; }));
    for (barrier = page; barrier && barrier->objectName() != u"overlay-barrier";)
        barrier = barrier->parentWidget();
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(waitFor([this] { return shownChild(&host, "settings_dialog") == nullptr; }));
    // The dialog closed without leaving a question behind.
    EXPECT_EQ(shownChild(&host, "dialog-kit-alert"), nullptr);
}

TEST_F(SettingsScreensTest, TheHeightFollowsTheWindowAndBelow850ThePhoneIndexTakesOver)
{
    // Set before opening, so the dialog is sized for this window from the start: 78 percent of 600
    // is 468, which is raised to the minimum of 520.
    host.resize(1400, 600);
    SettingsBasePage *page = openSettings();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->height(), 520);
    EXPECT_FALSE(page->showsMobileIndex());

    // Resized while the dialog is open, so the same page has to swap its rail for the index
    // instead of being opened anew.
    host.resize(800, 600);
    ASSERT_TRUE(waitFor([page] { return page->showsMobileIndex(); }));
    EXPECT_NE(shownChild(page, "settingsPageMobile"), nullptr);
    EXPECT_EQ(shownChild(page, "settings_rail_General"), nullptr);
}

TEST_F(SettingsScreensTest, APhoneSizeWindowPushesTheIndexInsteadOfTheDialog)
{
    // It is not passed to anything: while it exists it receives the pages pushed by the code under
    // test and keeps them in its list. It therefore has to be created before the settings are
    // shown.
    tavrolo::testing::RecordingNavigator navigator;
    host.resize(420, 800);
    runtime::fireAndForget(showSettingsNavigation(&host), QStringLiteral("settings"));
    ASSERT_TRUE(waitFor([&navigator] { return !navigator.pages.empty(); }));
    QWidget *pushed = navigator.pages.front().get();
    // The index may be pushed as it is or inside a wrapping page; both are accepted.
    EXPECT_TRUE(qobject_cast<SettingsPageMobile *>(pushed)
                || pushed->findChild<SettingsPageMobile *>());
    EXPECT_EQ(shownChild(&host, "settings_dialog"), nullptr);
}

TEST_F(SettingsScreensTest, ThePhoneIndexOffersOnlyInstalledPagesAndNothingForASignedOutHeader)
{
    tavrolo::testing::RecordingNavigator navigator;
    auto *index = new SettingsPageMobile(registry(), &host);
    index->resize(420, 900);
    index->show();
    runFor(20);
    // No main navigation is registered in this test, so neither optional page is installed.
    // findChild also sees hidden widgets, so null means the rows were not built at all.
    EXPECT_EQ(index->findChild<QWidget *>("settings-index-ai"), nullptr);
    EXPECT_EQ(index->findChild<QWidget *>("settings-index-custom-scripts"), nullptr);
    for (const char *row : {"general",
                            "athlete",
                            "custom-metrics",
                            "tags",
                            "privacy",
                            "terms",
                            "support",
                            "licenses",
                            "feedback",
                            "share-logs"})
        EXPECT_NE(
            index->findChild<QWidget *>(QStringLiteral("settings-index-") + QLatin1String(row)),
            nullptr)
            << row;

    // Signed out, the account header offers sign-in and has no row leading to an account.
    EXPECT_NE(index->findChild<QWidget *>(QStringLiteral("signInRow")), nullptr);
    EXPECT_EQ(index->findChild<QWidget *>(QStringLiteral("userRow")), nullptr);
    // Building the index pushes nothing, so the single page counted after the tap comes from that
    // tap.
    EXPECT_TRUE(navigator.pages.empty());

    auto *tags = index->findChild<kit::IosSettingsListTile *>("settings-index-tags");
    tags->tap();
    ASSERT_EQ(navigator.pages.size(), 1U);
}

TEST_F(SettingsScreensTest, ALongPressOnLicensesOpensTheConfigurationSheetOnly)
{
    tavrolo::testing::RecordingNavigator navigator;
    auto *index = new SettingsPageMobile(registry(), &host);
    index->resize(420, 1200);
    index->show();
    runFor(20);
    auto *licenses = index->findChild<QWidget *>("settings-index-licenses");
    ASSERT_NE(licenses, nullptr);
    // The button is held for 650 milliseconds, long enough to count as a long press. The release
    // that follows must not be taken for a tap as well, which would push the licence page on top
    // of the sheet.
    QTest::mousePress(licenses, Qt::LeftButton);
    runFor(650);
    QTest::mouseRelease(licenses, Qt::LeftButton);
    runFor(50);
    EXPECT_NE(shownChild(&host, "appConfigSheet"), nullptr);
    EXPECT_TRUE(navigator.pages.empty()) << "the licence page is not opened";

    // The sheet is closed first, so the plain click meets the index in its normal state.
    kit::OverlayHost::of(&host)->dismissAll();
    runFor(20);
    QTest::mouseClick(licenses, Qt::LeftButton);
    runFor(20);
    EXPECT_EQ(navigator.pages.size(), 1U) << "a tap opens the licences";
}

TEST_F(SettingsScreensTest, SharingLogsFromAnEmptyLogFolderSaysThereAreNone)
{
    // Points the application folder at the test's own temporary one, so that no real logs are
    // found or shared.
    config::setTavroloAppDirectoryOverride(appFolder.path());
    // The folder is created but left empty, which tests "no logs" rather than a missing folder.
    QDir(appFolder.path()).mkpath(QStringLiteral("logs"));
    auto *index = new SettingsPageMobile(registry(), &host);
    index->resize(420, 1200);
    index->show();
    runFor(20);
    index->findChild<kit::IosSettingsListTile *>("settings-index-share-logs")->tap();
    ASSERT_TRUE(waitFor([this] { return kit::Toaster::of(&host)->currentToast() != nullptr; }));
    EXPECT_TRUE(labelTextsOf(kit::Toaster::of(&host)->currentToast())
                    .contains("Application logs: No application logs are available to share."));
    config::setTavroloAppDirectoryOverride({});
}

TEST_F(SettingsScreensTest, TheGeneralPageFollowsTheThemeAndTheLanguageChoice)
{
    // This pattern is not among the offered formats. The desktop dropdown therefore falls back to
    // the first one and shows "2024-03-21 14:30", while the phone row at the end shows the pattern
    // itself.
    tavrolo::testing::useThemeDatePattern(QStringLiteral("yyyy-MM-dd"));
    locale->setLocaleCode(QStringLiteral("fi"));
    SettingsPage page(registry());
    page.resize(900, 2400);
    page.show();
    runFor(30);
    auto *format = page.findChild<kit::TavroloDropdownButton<QString> *>("settingsDateFormat");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->shownText(), "2024-03-21 14:30");
    auto *language = page.findChild<kit::TavroloDropdownButton<QString> *>("settingsLanguage");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->shownText(), "Suomi");

    // "System default" removes the stored choice.
    language->pickIndex(0);
    runFor(10);
    // The entry is removed rather than set to "system", so a missing entry is how the system's
    // language is remembered.
    EXPECT_FALSE(
        preferences->contains(QString::fromLatin1(settings::LocaleProvider::preferenceKey)));
    EXPECT_EQ(language->shownText(), "System default");

    GeneralSettingsMobile phone(registry());
    phone.resize(420, 800);
    phone.show();
    runFor(20);
    EXPECT_TRUE(labelTextsOf(&phone).contains("yyyy-MM-dd"));
}

TEST_F(SettingsScreensTest, SignedOutTheGeneralPageOffersSignInOnlyWhereASignInServerIsThere)
{
    // Builds a new page on each call, so the answer reflects the sign-in server at that moment. It
    // returns a bool and not the button, because the page and its children are gone when the
    // lambda returns.
    const auto signInButton = [this] {
        SettingsPage page(registry());
        page.resize(900, 2400);
        page.show();
        runFor(20);
        // The top card says what the user is, not that a record is missing.
        EXPECT_TRUE(labelTextsOf(&page).contains("Not signed in"));
        EXPECT_FALSE(labelTextsOf(&page).contains("No user info found"));
        return page.findChild<QWidget *>("settingsSignInButton") != nullptr;
    };
    EXPECT_TRUE(signInButton());
    // The server counts as absent for as long as this object lives, so it is created between the
    // two calls.
    const tavrolo::testing::WithoutSignInServer noServer;
    EXPECT_FALSE(signInButton());
}

TEST_F(SettingsScreensTest, TheToggleRowAsksForTheOppositeOfWhatItShows)
{
    std::vector<bool> asked;
    SettingsToggleRow row({.title = "Automatically check for updates",
                           .subtitle = "subtitle",
                           .value = true,
                           .onChanged = [&asked](bool value) { asked.push_back(value); }});
    row.resize(500, 60);
    row.show();
    runFor(10);
    // The click lands on the texts, not on the switch, so the whole row has to react.
    QTest::mouseClick(row.texts(), Qt::LeftButton);
    // Shown as true, the row asks once for false. It does not flip itself: its owner decides and
    // hands the new value back.
    EXPECT_EQ(asked, std::vector<bool>{false});
    EXPECT_TRUE(row.value()) << "the row shows what it is given";
}

// A context whose error notice stays until the test lets it go, as a shown snackbar does.
class HeldSnackbars final : public common::NavigationContext
{
public:
    explicit HeldSnackbars(std::shared_ptr<kit::SurfaceOutcome> gate)
        : m_gate(std::move(gate))
    {}

    bool isMounted() const override { return true; }

    double logicalWidth() const override { return 1400; }

    // Suspends its caller until the test resolves the gate. Whatever awaits this notice stays
    // unfinished for that time, which makes a short-lived running state observable.
    QCoro::Task<void> showErrorSnackbar(QString, QString) override
    {
        co_await kit::awaitOutcome(m_gate);
    }

    // The other notices finish at once, so only an error can hold a caller up.
    QCoro::Task<void> showSuccessSnackbar(QString, QString) override { co_return; }

    QCoro::Task<void> showInfoSnackbar(QString, QString) override { co_return; }

private:
    std::shared_ptr<kit::SurfaceOutcome> m_gate;
};

TEST_F(SettingsScreensTest, CheckForUpdatesIsDisabledWhileACheckRuns)
{
    const auto gate = std::make_shared<kit::SurfaceOutcome>();
    // The recording context from SetUp is registered under the same type and has to make way. This
    // happens before the page is built and before the check looks for a context.
    registry().remove<common::NavigationContext>();
    registry().put<common::NavigationContext>(std::make_shared<HeldSnackbars>(gate));
    SettingsPage page(registry());
    page.resize(900, 2400);
    page.show();
    runFor(30);
    auto *check = shownChild<kit::TavroloButton>(&page, "settingsCheckUpdates");
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton);
    runFor(30);
    // The check ends in an error notice here, and the notifier counts as checking until that
    // notice has finished. The closed gate thus keeps the running state in place for the
    // assertions that follow.
    ASSERT_TRUE(state->isCheckingForUpdates());
    // Idle and running are told apart by object name, and only one of the two is visible at a
    // time.
    EXPECT_EQ(shownChild(&page, "settingsCheckUpdates"), nullptr);
    auto *running = shownChild<kit::TavroloButton>(&page, "settingsCheckUpdatesRunning");
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(running->isEnabled());
    gate->resolve();
    // Resolving the gate only lets the waiting task go on, so the end of the check is waited for.
    ASSERT_TRUE(waitFor([this] { return !state->isCheckingForUpdates(); }));
    EXPECT_NE(shownChild(&page, "settingsCheckUpdates"), nullptr);
}

// Builds a signed-in user with a fixed email. Integrations are added exactly as given, repeats
// included, so each view has to decide for itself what to do with duplicates.
authentication::TavroloUserInfo userWith(QString displayName, QStringList integrations)
{
    authentication::TavroloUserInfo info;
    info.user.email = QStringLiteral("runner@example.fi");
    info.user.displayName = std::move(displayName);
    for (const QString &name : integrations)
        info.integrations.push_back({name});
    return info;
}

TEST_F(SettingsScreensTest, AnEmptyDisplayNameShowsTheEmailAndEachIntegrationOnce)
{
    UserInfoCard card(userWith({}, {"garmin", "garmin", "polar_unknown"}));
    card.resize(600, 300);
    card.show();
    runFor(20);
    EXPECT_EQ(card.findChild<QLabel *>("userInfoName")->text(), "runner@example.fi");
    EXPECT_EQ(card.findChild<display_blocks::TavroloUserAvatar *>()->initials(), "R");
    // Three entries give two chips: the repeated "garmin" is merged, and a name the card may not
    // know still gets its own chip.
    EXPECT_EQ(card.findChildren<QWidget *>("userInfoIntegrationChip").size(), 2);
    EXPECT_TRUE(labelTextsOf(&card).contains("Active Integrations"));

    UserInfoCard plain(userWith("Ann Lee", {}));
    // Two words still give a single initial, that of the first name.
    EXPECT_EQ(plain.findChild<display_blocks::TavroloUserAvatar *>()->initials(), "A");
    // Without this check the loop below would also pass for a card that has no labels at all.
    EXPECT_FALSE(plain.findChildren<QLabel *>().isEmpty());
    for (const QLabel *label : plain.findChildren<QLabel *>())
        EXPECT_NE(label->text(), "Active Integrations");
}

TEST_F(SettingsScreensTest, ThePhoneAccountPageListsEveryEntryAndATapOutsideDeletesNothing)
{
    AccountSettingsMobile page(registry());
    page.resize(420, 900);
    page.show();
    // Hands the page a user directly, so the test needs no sign-in.
    page.showUser(userWith("Ann", {"garmin", "garmin"}));
    runFor(20);
    // Unlike the card on the General page, this list does not merge repeats: two "garmin" entries
    // give two rows.
    EXPECT_EQ(page.findChildren<QWidget *>("account-connected-service").size(), 2);

    page.findChild<kit::IosSettingsListTile *>("account-delete")->tap();
    // The page has no parent and is a window of its own, so its alert appears in its own overlay
    // host and not in the fixture's.
    QWidget *overlay = kit::OverlayHost::of(&page);
    ASSERT_TRUE(
        waitFor([overlay] { return shownChild(overlay, "dialog-destructive") != nullptr; }));
    // A press on the barrier, away from the alert, dismisses it without a choice.
    QWidget *barrier = overlay->childAt(5, 5);
    ASSERT_NE(barrier, nullptr);
    QTest::mouseClick(barrier, Qt::LeftButton, {}, barrier->mapFrom(overlay, QPoint(5, 5)));
    ASSERT_TRUE(
        waitFor([overlay] { return shownChild(overlay, "dialog-destructive") == nullptr; }));
    // No notice was shown, neither success nor error, so the account deletion was not even tried.
    EXPECT_TRUE(snackbars->shown.isEmpty()) << "nothing was deleted";
}

TEST_F(SettingsScreensTest, TheSettingsDialogAndThePhoneIndexInLightAndDark)
{
    // The callback gets the window to be photographed and fills it. At 1400 by 1000 this is the
    // desktop dialog, whose task is left running because it ends only when the dialog closes.
    const auto dialog =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(1400, 1000), [](QWidget &at) {
            runtime::fireAndForget(showSettingsNavigation(&at), QStringLiteral("settings"));
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     dialog.first, dialog.second, QStringLiteral("settings_dialog_general.png"))
                     .isEmpty());
    // The index is built directly instead of through showSettingsNavigation, which would push it
    // to a navigator at this width rather than place it in the window.
    const auto phone =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(420, 1250), [](QWidget &at) {
            auto *index = new SettingsPageMobile(registry(), &at);
            index->resize(at.size());
            index->show();
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     phone.first, phone.second, QStringLiteral("settings_mobile_index.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::settings_ui
