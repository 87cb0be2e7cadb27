// A Finnish user's journeys: the screens that have Finnish words speak them, the rest stays
// English, and no screen shows an internal name.
#include "features/home/home_page_controller.h"
#include "features/settings/locale_provider.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "navigation/destinations.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "screens/custom_scripting/ui/custom_tavrolo_script_help_widget.h"
#include "screens/training/charts/chip_legend.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/shown_texts.h"
#include "ui_kit/content_widgets/markdown_views.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

// Drives the running application in Finnish and compares the texts on screen with lists of Finnish
// words that must show and English ones that must not. The suite's set-up stores "fi" and
// restarts, its tests share that setting, and the tear-down puts the earlier locale back and
// restarts once more. A test reaches its screen through the sidebar, the palette or the settings
// dialog, waits for it to settle, reads its texts once and filters them through missingAmong,
// presentAmong and rawNamesAmong, where an empty result is a pass. The last test stands outside
// that suite: it swaps only the active translations, for as long as one guard object lives.
const QString rideInFinnish =
    QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");

// A Finnish user: the application is started with "fi" chosen as its language, so that every
// page is built in Finnish (a built page keeps the words it was built with), and started again
// with the language it had once the journeys are done.
class FinnishJourney : public ::testing::Test
{
protected:
    // GoogleTest runs this once, before the suite's first test, so the restart is paid for once
    // and not by each test. The earlier locale must be read before "fi" is set: with the two steps
    // swapped, the tear-down would put "fi" back and leave the suites after this one in Finnish.
    static void SetUpTestSuite()
    {
        (void)RunningApp::instance();
        const auto locale = runtime::ServiceRegistry::instance().find<settings::LocaleProvider>();
        chosenBefore() = locale->locale();
        locale->setLocaleCode(QStringLiteral("fi"));
        RunningApp::restart();
    }

    static void TearDownTestSuite()
    {
        (void)RunningApp::instance();
        // The provider is looked up again rather than kept from the set-up, because the
        // application has been restarted between the two.
        runtime::ServiceRegistry::instance().find<settings::LocaleProvider>()->setLocaleCode(
            chosenBefore());
        RunningApp::restart();
    }

    void SetUp() override
    {
        (void)RunningApp::instance();
        // With no language installed, value_or falls back to English, so that state fails as a
        // plain mismatch instead of reading an empty optional. A fatal failure here makes
        // GoogleTest skip the test's body, while TearDown still runs.
        ASSERT_EQ(l10n::L10n::active()
                      .value_or(l10n::AppLocalizations::english())
                      .localeName()
                      .toStdString(),
                  "fi");
        // From the home page, as the application starts.
        closeDetailWindows();
        // The entry is asked for as "Home" although it reads "Koti": sidebarEntry takes the
        // English name, while sidebarEntries lists the names as shown. With no such entry nothing
        // is clicked.
        if (QWidget *home = sidebarEntry(QStringLiteral("Home")))
            click(home);
    }

    void TearDown() override
    {
        // GoogleTest runs this after a failed assertion too, so a test that stopped with a menu or
        // dialog open is cleaned up as well. Overlays go first, then the detail windows, and only
        // then is Home clicked in what is left.
        dismissOverlays();
        closeDetailWindows();
        if (QWidget *home = sidebarEntry(QStringLiteral("Home")))
            click(home);
    }

private:
    static std::optional<QString> &chosenBefore()
    {
        // The suite's hooks are static and have no fixture object to keep a value in, so it lives
        // in a function-local static. The set-up assigns through the returned reference and the
        // tear-down reads it; an empty optional is handed back as it came.
        static std::optional<QString> chosen;
        return chosen;
    }
};

// Puts a list on one line, so {"Koti", "Uni"} gives "Koti | Uni" and an empty list gives "". The
// checks compare with "" for that reason: a failure then prints the offending texts themselves
// instead of a bare true or false.
std::string joined(const QStringList &texts)
{
    return texts.join(QStringLiteral(" | ")).toStdString();
}

// The listed texts missing from `shown`, for the failure message.
QStringList missingAmong(const QStringList &shown, std::initializer_list<const char *> wanted)
{
    QStringList missing;
    for (const char *text : wanted) {
        // The match is on a whole entry and minds upper and lower case: "Tuo" is not found in a
        // screen that shows only "Tuo GPX". The literals hold letters such as "ä" as UTF-8, hence
        // the conversion before comparing.
        if (!shown.contains(QString::fromUtf8(text)))
            missing << QString::fromUtf8(text);
    }
    return missing;
}

// The counterpart of missingAmong: returns the unwanted texts that do show, by the same
// whole-entry match. An unwanted "Import" is therefore not set off by a button that reads "Import
// route plan".
QStringList presentAmong(const QStringList &shown, std::initializer_list<const char *> unwanted)
{
    QStringList present;
    for (const char *text : unwanted) {
        if (shown.contains(QString::fromUtf8(text)))
            present << QString::fromUtf8(text);
    }
    return present;
}

// Checks the still screen under `root`: every text of `wanted` shows, none of `unwanted`, and
// no raw name.
void expectScreenTexts(QWidget *root,
                       std::initializer_list<const char *> wanted,
                       std::initializer_list<const char *> unwanted)
{
    // The texts are read once, after the screen stands still, and all three checks judge that one
    // reading. They are EXPECTs, so a missing word, a leftover English one and a raw name are
    // reported together.
    waitForStillScreen();
    const QStringList shown = shownTexts(root);
    EXPECT_EQ(joined(missingAmong(shown, wanted)), "") << joined(shown);
    EXPECT_EQ(joined(presentAmong(shown, unwanted)), "");
    EXPECT_EQ(joined(rawNamesAmong(shown)), "");
}

// The sidebar speaks Finnish, its settings entry and the sign-in state with it; the
// palette's own texts exist in English only, and the race results command has its Finnish name.
TEST_F(FinnishJourney, TheSidebarSpeaksFinnishAndTheRaceResultsCommandReadsFinnish)
{
    QWidget *window = RunningApp::instance().window();
    ASSERT_TRUE(waitUntil([] { return sidebarEntry(QStringLiteral("Planning")) != nullptr; }))
        << describeVisible();
    const QStringList entries = sidebarEntries();
    EXPECT_EQ(joined(missingAmong(entries,
                                  {"Koti", "Tutki", "Suunnittelu", "Integraatiot", "Asetukset"})),
              "")
        << joined(entries);
    // "Planning" is unwanted here although sidebarEntry has just found an entry by that name: the
    // lookup goes by the English name and this list by the shown one, so both hold at once.
    EXPECT_EQ(
        joined(presentAmong(entries, {"Home", "Explore", "Planning", "Integrations", "Settings"})),
        "");
    QWidget *sessions = exploreGroupEntry(QStringLiteral("Sessions"));
    ASSERT_NE(sessions, nullptr) << joined(sidebarEntries());
    // Read a second time, because the first list was taken before the Explore group was asked for
    // its entry, and the names under that group are expected only from here on.
    const QStringList opened = sidebarEntries();
    EXPECT_EQ(joined(missingAmong(opened, {"Sessiot", "Uni", "Mittarit", "Omat reitit"})), "")
        << joined(opened);
    // The sign-in state is painted: its name carries its text.
    QWidget *status = visibleWidget(QStringLiteral("desktop_nav_auth_status"));
    ASSERT_NE(status, nullptr) << describeVisible();
    EXPECT_EQ(status->accessibleName(), QStringLiteral("Ei kirjautunut sisään"));
    shoot(QStringLiteral("60-sidebar-in-finnish"));

    ASSERT_NE(openPalette(), nullptr) << describeVisible();
    // The English palette texts are listed as wanted, so giving one of them a Finnish wording
    // fails this check until the list is changed with it.
    expectScreenTexts(window,
                      {"Kilpailutulokset",
                       "Search, ask or type a command",
                       "Create new dashboard",
                       "Import training file (.tcx, .fit)",
                       "Manage tags"},
                      {"Race results"});
    shoot(QStringLiteral("60-palette-in-finnish"));
}

// The settings rail names its pages in Finnish.
TEST_F(FinnishJourney, TheSettingsRailNamesItsPagesInFinnish)
{
    click(waitForWidget(QStringLiteral("desktop_nav_settings_button")));
    QWidget *dialog = waitForWidget(QStringLiteral("settings_dialog"), 10s);
    ASSERT_NE(dialog, nullptr) << describeVisible();
    waitForStillScreen();
    QStringList rail;
    // The rail's entries are told by the prefix of their object names and read by their accessible
    // names. reachStop relies on the same naming: it clicks the prefix followed by the page's
    // English name, as in "settings_rail_Tags".
    for (QWidget *widget : dialog->findChildren<QWidget *>()) {
        if (widget->isVisible()
            && widget->objectName().startsWith(QStringLiteral("settings_rail_")))
            rail << widget->accessibleName();
    }
    EXPECT_EQ(
        joined(missingAmong(rail, {"Yleiset", "Omat mittarit", "Tunnisteet", "Omat skriptit"})), "")
        << joined(rail);
    EXPECT_EQ(joined(presentAmong(rail, {"General", "Custom Metrics", "Tags", "Custom Scripts"})),
              "");
    expectScreenTexts(dialog, {"Asetukset"}, {"Settings"});
    shoot(QStringLiteral("60-settings-in-finnish"));
}

// The planning page's own texts stay English; its dialogs speak Finnish.
TEST_F(FinnishJourney, ThePlanningDialogsSpeakFinnishBesideThePagesEnglish)
{
    QWidget *window = RunningApp::instance().window();
    click(sidebarEntry(QStringLiteral("Planning")));
    ASSERT_NE(waitForWidget(QStringLiteral("planning-calendar")), nullptr) << describeVisible();
    // The month view is chosen where its button shows, so that the texts checked below do not hang
    // on the view the page opened with.
    if (QWidget *month = visibleWidget(QStringLiteral("planning-view-month")))
        click(month);
    waitForStillScreen();
    const QStringList page = shownTexts(window);
    EXPECT_EQ(joined(missingAmong(page, {"Month", "Week", "Training block", "Import route plan"})),
              "")
        << joined(page);
    EXPECT_EQ(joined(rawNamesAmong(page)), "");
    shoot(QStringLiteral("61-planning-in-finnish"));

    struct Dialog
    {
        const char *action;
        std::initializer_list<const char *> finnish;
        std::initializer_list<const char *> english;
        const char *screenshot;
    };

    // Each entry's lists are only views of arrays, which live as long as this table because it is
    // initialised in place as an aggregate. Were Dialog given a constructor that takes the lists,
    // those arrays would be gone once the table is built and the loop would read dead memory.
    const Dialog dialogs[] = {
        {"planning_action_create",
         {"Ajoita harjoitus", "Valitse malli", "Päivämäärä", "Aika", "Peruuta", "Ajoita"},
         {"Schedule training session", "Select template", "Cancel", "Schedule"},
         "61-planning-schedule-in-finnish"},
        {"planning_action_import_route",
         {"Tuo reittisuunnitelma",
          "Tuo tallennettu reittisuunnitelma kalenteriin suunniteltuina harjoituksina.",
          "Säilytä lepopäivät (älä luo harjoituksia)",
          "Lisää mallin otsikon eteen reitin nimi",
          "Peruuta",
          "Tuo"},
         {"Import a saved route plan as planned sessions into your calendar.", "Cancel", "Import"},
         "61-planning-route-plan-in-finnish"},
        {"planning_action_training_block",
         {"Luo harjoitusjakso",
          "Luo toistuva harjoitusohjelma harjoitusmalleistasi.",
          "Mallit",
          "Joka päivä",
          "Vain arkipäivät",
          "Säilytä lepopäivät (älä luo harjoituksia)",
          "Peruuta",
          "Luo"},
         {"Create training block", "Every day", "Cancel", "Create"},
         "61-planning-training-block-in-finnish"},
    };
    for (const Dialog &dialog : dialogs) {
        SCOPED_TRACE(dialog.action);
        clickWhenShown(QString::fromLatin1(dialog.action));
        // The first Finnish text of an entry serves as the dialog's mark: it tells when the dialog
        // has opened and, further down, when it has gone. It must therefore be a text the page
        // behind does not show, so keep the dialog's own title first. Copying the list copies no
        // strings.
        const auto finnish = dialog.finnish;
        ASSERT_TRUE(waitUntil([&] {
            return showsText(window, QString::fromUtf8(*finnish.begin()));
        })) << describeVisible();
        // The whole window is read, the page behind the dialog included, so an English text that
        // stays on the page cannot be listed as unwanted. "Import route plan" is such a text, and
        // the route plan's entry names the English sentence below the title instead.
        expectScreenTexts(window, dialog.finnish, dialog.english);
        shoot(QString::fromLatin1(dialog.screenshot));
        dismissOverlays();
        // The next pass must not start while this dialog is still up: "Peruuta" is wanted in all
        // three, so a dialog that lingers could answer for the next one.
        ASSERT_TRUE(
            waitUntil([&] { return !showsText(window, QString::fromUtf8(*finnish.begin())); }));
    }
}

// The session page reads in Finnish where its sections have Finnish words: the laps table,
// the chart's menus, the heart-rate accumulation and the trim view.
TEST_F(FinnishJourney, TheSessionPageSpeaksFinnishInItsLapsChartsAndTrim)
{
    TAVROLO_REQUIRE_FIXTURE(rideInFinnish);
    // Made before the import is started, since a notice shown earlier than its recorder could be
    // missed.
    const NoticeRecorder notices;
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                                  QStringLiteral("Import training")));
    ASSERT_TRUE(testing::typeIntoFileDialog(testing::fixturePath(rideInFinnish)));
    // A journey before, or an earlier run of this one, may have stored the ride already.
    ASSERT_TRUE(notices.waitForStoredSession()) << joined(notices.notices());
    click(waitForWidget(QStringLiteral("toast-action")));
    ASSERT_NE(waitForWidget(QStringLiteral("laps_table")), nullptr) << describeVisible();
    // The page builds itself again once the athlete settings are in.
    letSessionPageSettle(false);
    QWidget *window = RunningApp::instance().window();
    // A section that reads its own data (the heart-rate accumulation) may fill in after the
    // page first stands still, later still on a busy machine.
    const std::initializer_list<const char *> finnish = {"KIERROKSET",
                                                         "Lisää sarake",
                                                         "Kesto",
                                                         "Matka (km)",
                                                         "Syke ka (bpm)",
                                                         "Syke max (bpm)",
                                                         "Nopeus ka (km/h)",
                                                         "Kadenssi ka (spm)",
                                                         "Kalorit (kcal)",
                                                         "Nousu (m)",
                                                         "Lasku (m)",
                                                         "Teho ka (W)",
                                                         "Teho max (W)",
                                                         "Sykealueiden ajan kertyminen",
                                                         "Kuvaaja-asetukset",
                                                         "Lisää",
                                                         // English only on this page.
                                                         "STATISTICS",
                                                         "TRAINING DATA",
                                                         "Tag options",
                                                         "Trim session"};
    QStringList page;
    // The result of the wait is dropped on purpose. Each poll stores its reading in page, so after
    // ten seconds without success the check below still has the last reading and names the texts
    // that are missing, which a failed wait could not.
    waitUntil([&] { return missingAmong(page = shownTexts(window), finnish).isEmpty(); }, 10s);
    EXPECT_EQ(joined(missingAmong(page, finnish)), "") << joined(page);
    EXPECT_EQ(
        joined(presentAmong(
            page,
            {"LAPS", "Add column", "Heart rate zone time accumulation", "Graph options", "More"})),
        "");
    EXPECT_EQ(joined(rawNamesAmong(page)), "");
    shoot(QStringLiteral("62-session-in-finnish"));

    clickWhenShown(QStringLiteral("graphMoreButton"));
    ASSERT_TRUE(waitUntil([] { return !visibleMenuEntries().isEmpty(); }, 3s));
    // Taken while the menu is open and kept, so that the three checks below read the same entries.
    const QStringList menu = visibleMenuEntries();
    EXPECT_EQ(joined(missingAmong(menu, {"Vyöhykkeet", "Näkymä"})), "") << joined(menu);
    EXPECT_EQ(joined(presentAmong(menu, {"Zones", "View"})), "");
    EXPECT_EQ(joined(rawNamesAmong(menu)), "");
    shoot(QStringLiteral("62-session-graph-menu-in-finnish"));
    dismissOverlays();

    clickWhenShown(QStringLiteral("Trim session"));
    ASSERT_NE(waitForWidget(QStringLiteral("quick_trim_view")), nullptr) << describeVisible();
    waitForStillScreen();
    const QStringList trim = shownTexts(window);
    EXPECT_EQ(joined(missingAmong(trim, {"Peruuta", "Käytä rajaus"})), "") << joined(trim);
    EXPECT_EQ(joined(presentAmong(trim, {"Cancel", "Apply trim"})), "");
    shoot(QStringLiteral("62-session-trim-in-finnish"));
    // Left by its cancel button and not by "Käytä rajaus": the ride stays stored and may be opened
    // again by another journey or a later run, which expects it whole.
    clickWhenShown(QStringLiteral("trim_cancel"));
}

// The Sessions page: its own words in Finnish, the column heads and chips of the session
// fields with them.
TEST_F(FinnishJourney, TheSessionsPageSpeaksFinnishAroundItsFieldColumns)
{
    QWidget *window = RunningApp::instance().window();
    QWidget *sessions = exploreGroupEntry(QStringLiteral("Sessions"));
    ASSERT_NE(sessions, nullptr) << joined(sidebarEntries());
    click(sessions);
    ASSERT_TRUE(waitUntil([&] { return showsText(window, QStringLiteral("Sessiot")); }))
        << describeVisible();
    // Whole-entry matching keeps "Matka" and "Matka · Harjoitus" two separate checks, as it does
    // "Distance" and "Distance · Training". A column head in Finnish thus does not cover for a
    // chip still in English.
    expectScreenTexts(window,
                      {"Sessiot",
                       "Aikaväli",
                       "Suodatin",
                       "Sarakkeet",
                       "Lisää sarake",
                       "Näyttö",
                       "Näytä tunnisteet",
                       "Päivitä tiedot",
                       "Kilpailutulokset",
                       "Tiivistä selaimen sivupaneeli",
                       "Päivämäärä",
                       "Tunnisteet",
                       "Matka",
                       "Kesto",
                       "Kalorit",
                       "Matka · Harjoitus",
                       "Kirjoita päivämäärät",
                       "Pikavalinnat"},
                      {"Time range",
                       "Filter",
                       "Columns",
                       "Refresh data",
                       "Date",
                       "Tags",
                       "Distance",
                       "Duration",
                       "Calories",
                       "Distance · Training",
                       "Type dates",
                       "Quick ranges"});
    shoot(QStringLiteral("63-sessions-in-finnish"));
}

// One stop of the walk over every page: where it is, the Finnish texts it always shows and the
// English texts whose Finnish it has, which must not show.
struct PageStop
{
    // The page's English name, whatever the screen shows. It finds the sidebar entry or completes
    // the settings rail's object name, labels the failure trace and is the key for the expected
    // top bar title. The section after it is empty for an entry outside any group, such as "Home".
    const char *entry;
    const char *section; // the sidebar group, or a Settings page when "Settings"
    std::initializer_list<const char *> finnish;
    std::initializer_list<const char *> english;
};

// What every page around it shows: the top bar and the sidebar.
constexpr std::initializer_list<const char *> chromeInFinnish = {
    "Komentopaletti (Ctrl+Shift+P)", "Ohjeet ja aloitus", "Ei kirjautunut sisään"};
// Both wordings of the mode switch are here, as either one in English is a failure whichever mode
// is on. The Finnish list names neither, so that no required text depends on the mode.
constexpr std::initializer_list<const char *> chromeInEnglish = {"Command Palette (Ctrl+Shift+P)",
                                                                 "Help & Getting Started",
                                                                 "Switch to light mode",
                                                                 "Switch to dark mode",
                                                                 "Not signed in"};

// Brings up the stop's page and tells whether that worked; only entry and section are read, never
// the text lists. A sidebar stop first clears the overlays, which also takes away a settings
// dialog left by the stop before it.
bool reachStop(const PageStop &stop)
{
    const QString entry = QString::fromUtf8(stop.entry);
    if (qstrcmp(stop.section, "Settings") != 0) {
        dismissOverlays();
        return openSidebarPage(entry, QString::fromUtf8(stop.section));
    }
    // An open dialog is kept, so consecutive settings stops only change the page in it. The button
    // is pressed for the first of them.
    if (!visibleWidget(QStringLiteral("settings_dialog")))
        click(waitForWidget(QStringLiteral("desktop_nav_settings_button")));
    return waitForWidget(QStringLiteral("settings_dialog"), 10s)
           && clickWhenShown(QStringLiteral("settings_rail_") + entry);
}

// Shows a dashboard of the journey's own that holds no widget, made the first time; true once
// it is the one shown.
bool showOwnEmptyDashboard()
{
    const QString name = QStringLiteral("Aloitus");
    if (!openSidebarPage(QStringLiteral("Home")))
        return false;
    // Once the name is in the list the dashboard is only switched to, so neither a second call nor
    // a later run that finds it stored makes another of the same name.
    if (dashboardNames().contains(name))
        return switchToDashboard(name);
    // Creating the dashboard is not enough, since the caller needs it shown: the wait goes on
    // until the home controller reports this name as the selected one.
    return createDashboard(name) && waitUntil([&name] {
               return runtime::ServiceRegistry::instance()
                          .find<home::HomePageController>()
                          ->selectedDashboardName()
                      == name;
           });
}

// Every sidebar page and every Settings page, in Finnish: each shows the Finnish texts it has
// and none of their English; the top bar names the page as the sidebar does.
TEST_F(FinnishJourney, EveryPageAndSettingsPageSpeaksFinnishWhereItHasFinnishWords)
{
    // Texts that depend on the stored data, such as "No saved routes yet", are listed only in
    // English: their absence can be demanded in any state, their Finnish wording cannot. A stop
    // with two empty lists is still worth its visit, as raw names are checked on it, and on a
    // sidebar page the top bar and sidebar too. The settings pages stand together at the end, so
    // their dialog is opened once.
    const PageStop stops[] = {
        {"Home",
         "",
         {"Liitä tietoja viestiin", "Lähetä viesti"},
         {"No integrations connected yet.",
          "Connect integrations",
          "Attach data to message",
          "Send message"}},
        {"Sessions",
         "Explore",
         // Its columns have a journey of their own.
         {"Suodatin", "Vaihda visuaaliseen tilaan", "Ohje"},
         {"Filter", "Enter filter (e.g., status = pending)", "Switch to visual mode", "Help"}},
        {"Sleep",
         "Explore",
         {"Päivitä unitiedot", "Laajenna/tiivistä kaikki", "Tyhjennä työpöytä"},
         {"Refresh Sleep Data",
          "Expand/Collapse All",
          "Sort Newest First",
          "Sort Oldest First",
          "Clear Workbench",
          "No sleep data",
          "No sleep data selected",
          "Nights arrive from a connected Oura, Polar or Garmin.",
          "Click on sleep records in the sidebar to add them to the workbench"}},
        {"Metrics", "Explore", {"Pikavalinnat"}, {"Assistant", "Type dates", "Quick ranges"}},
        {"My Routes",
         "Explore",
         {"+ Uusi reitti", "Tuo GPX"},
         {"+ New Route",
          "Import GPX",
          "No saved routes yet",
          "Save a route from a training session with GPS data.",
          "Go to Sessions"}},
        {"Planning", "", {}, {}},
        {"Integrations", "", {}, {}},
        {"General",
         "Settings",
         {"Sykeasetukset", "Maksimisyke",      "Laske alueet",
          "Syntymävuosi",  "Sykealueet",       "Lisää alue",
          "Tallenna",      "Tehoasetukset",    "Paino (kg)",
          "Tehoalueet",    "Lisää tehoalue",   "Nopeuden yksikkö",
          "Vauhtialueet",  "Lisää vauhtialue", "Suorituskyvyn kynnysarvot",
          "Aluehistoria",  "Hallitse",         "Poista alue",
          "Alaraja",       "Yläraja"},
         {"Heart Rate Settings",
          "Max Heart Rate",
          "Calculate Zones",
          "Year of birth",
          "Heart Rate Zones",
          "Add Zone",
          "Save",
          "Power Settings",
          "Weight (kg)",
          "Power Zones",
          "Add Power Zone",
          "Speed Unit",
          "Pace Zones",
          "Add Pace Zone",
          "Performance Thresholds",
          "Zone Revisions",
          "Manage",
          "Remove zone",
          "Lower",
          "Upper"}},
        {"AI", "Settings", {"Oma palveluntarjoaja (edistynyt)"}, {"Custom Provider (advanced)"}},
        {"Custom Metrics", "Settings", {}, {"No custom metrics found"}},
        {"Tags", "Settings", {}, {}},
        {"Custom Scripts",
         "Settings",
         {"Omat skriptit",
          "Suorita",
          "Tallenna",
          "Ohje",
          "Uusi skripti",
          "Muotoile koodi",
          "Poista skripti",
          "Skriptin ominaisuudet",
          "Lataa tallennettu skripti",
          "Skriptin nimi",
          "harjoitus",
          "Kyseltävät tulosmittarit",
          "Lisää muuttuja",
          "Valmiiksi lasketut mittarit",
          "Esikatselu / tuloste",
          "Testiharjoituksen valinta",
          "Hae ja valitse harjoitus, jolla skriptiä testataan:",
          "Tuloste",
          "Harjoitus",
          "Hae harjoituksia...",
          "Skriptieditori"},
         {"Custom Scripts",
          "Run",
          "Save",
          "Help",
          "New Script",
          "Format Code",
          "Delete Script",
          "Script Properties",
          "Load Saved Script",
          "Script Name",
          "Script Type",
          "session",
          "Result Queryable Metrics",
          "Add Variable",
          "Pre-calculated Metrics",
          "Preview / Output",
          "Test Session Selection",
          "Search and select a training session to test your script against:",
          "Training Session",
          "Search for training sessions...",
          "Output",
          "Script Editor",
          "Give the script a name to run or save it",
          "Scripts are limited to 5 seconds execution time. Complex calculations may timeout."}},
    };
    // Home shows an empty dashboard, whose page holds the widget creator with its attach chip:
    // the journey's own, whatever dashboard a journey before left shown.
    ASSERT_TRUE(showOwnEmptyDashboard()) << describeVisible();
    QWidget *window = RunningApp::instance().window();
    for (const PageStop &stop : stops) {
        SCOPED_TRACE(stop.entry);
        // Fatal, unlike the text checks below: a page that cannot be reached ends the walk, while
        // a wrong word on one page lets the remaining pages be visited.
        ASSERT_TRUE(reachStop(stop)) << describeVisible();
        const bool inSettings = qstrcmp(stop.section, "Settings") == 0;
        // A settings stop is read from the dialog alone, so the window behind it adds no texts to
        // either check.
        QWidget *root = inSettings ? visibleWidget(QStringLiteral("settings_dialog")) : window;
        ASSERT_NE(root, nullptr) << describeVisible();
        // A page fills in what it reads (the athlete's zones, the columns) after it first shows.
        QStringList shown;
        // As the dialog holds neither the top bar nor the sidebar, their texts are not waited for
        // on a settings stop; otherwise each of those would use up the full ten seconds. A wait
        // that runs out is not a failure in itself: the last reading stays in shown and the checks
        // below name what is missing.
        waitUntil(
            [&] {
                waitForStillScreen();
                shown = shownTexts(root);
                return missingAmong(shown, stop.finnish).isEmpty()
                       && (inSettings || missingAmong(shown, chromeInFinnish).isEmpty());
            },
            10s);
        EXPECT_EQ(joined(missingAmong(shown, stop.finnish)), "") << joined(shown);
        EXPECT_EQ(joined(presentAmong(shown, stop.english)), "");
        EXPECT_EQ(joined(rawNamesAmong(shown)), "");
        if (inSettings) {
            EXPECT_EQ(joined(missingAmong(shown, {"Asetukset"})), "");
            continue;
        }
        EXPECT_EQ(joined(missingAmong(shown, chromeInFinnish)), "") << joined(shown);
        EXPECT_EQ(joined(presentAmong(shown, chromeInEnglish)), "");
        // The banner shows only while no integration is connected.
        if (visibleWidget(QStringLiteral("noIntegrationsBanner"))) {
            // Only the Finnish wording needs the banner to be up. Its English wording is among the
            // unwanted texts of the Home stop and is checked there whether the banner shows or
            // not.
            EXPECT_EQ(
                joined(missingAmong(
                    shown, {"Integraatioita ei ole vielä yhdistetty.", "Yhdistä integraatioita"})),
                "");
        }
        // A title that is absent or hidden leads to the else branch, which accepts that on Home
        // and fails on any other page. Where there is a title, the expected label is worked out
        // from the entry's English name, so the table holds no titles.
        if (const auto *title =
                qobject_cast<QLabel *>(visibleWidget(QStringLiteral("topBarTitle"))))
            EXPECT_EQ(title->text(),
                      navigation::shownDestinationLabel(QString::fromUtf8(stop.entry)));
        else
            EXPECT_STREQ(stop.entry, "Home") << "the top bar names no page";
    }
    dismissOverlays();
}

// The scripts' help in Finnish: its prose, headings and the built-in functions' notes, opened
// from Custom Scripts above the settings.
TEST_F(FinnishJourney, TheScriptsHelpSpeaksFinnish)
{
    // The text lists stay empty because reachStop does not look at them; the help's texts are
    // checked by hand below.
    ASSERT_TRUE(reachStop({"Custom Scripts", "Settings", {}, {}})) << describeVisible();
    ASSERT_TRUE(clickWhenShown(QStringLiteral("scriptHelp")));
    QWidget *help = waitForWidget(QStringLiteral("customScriptHelp"));
    ASSERT_NE(help, nullptr) << describeVisible();
    waitForStillScreen();
    // The prose is a shown document: its lines, the code blocks' texts beside them.
    QStringList prose;
    for (const auto *view : help->findChildren<content_widgets::MarkdownDocumentView *>()) {
        if (view->isVisible())
            prose << view->document().toPlainText().split(u'\n');
    }
    // Unlike the documents above, code blocks are taken whether they are visible or not.
    for (const auto *block : help->findChildren<custom_scripting_ui::CustomCodeBlock *>())
        prose << block->code().split(u'\n');
    // Looks for the text inside a line, where missingAmong wants a whole entry, since most of the
    // phrases below are parts of longer sentences. A phrase that runs across a line break is not
    // found.
    const auto holding = [&prose](const char *text) {
        return std::ranges::any_of(
            prose, [text](const QString &line) { return line.contains(QString::fromUtf8(text)); });
    };
    for (const char *finnish : {"Skriptin rakenne",
                                "Harjoitusskriptit",
                                "Päiväskriptit",
                                "Käytettävissä olevat tiedot",
                                "Valmiit funktiot",
                                "Palautusarvot",
                                "Esimerkkiskriptit",
                                "Tärkeää:",
                                "lisää viestin ajon lokiin omaksi rivikseen"})
        EXPECT_TRUE(holding(finnish)) << finnish << " in " << joined(prose);
    // Keep these long enough to be distinctive: as any part of a line counts, a short English word
    // could turn up in a code sample and fail the check.
    for (const char *english : {"Script Structure",
                                "Session Scripts",
                                "Date Scripts",
                                "Available Data",
                                "Built-in Functions",
                                "Return Values",
                                "Example Scripts",
                                "Important Notes",
                                "Scripts perform custom calculations",
                                "The main function's name must match",
                                "adds the message",
                                "Get the training templates",
                                "Query Tavrolo metrics"})
        EXPECT_FALSE(holding(english)) << english;
    shoot(QStringLiteral("64-script-help-in-finnish"));
}

// A Finnish user: the screens read the installed language when they are built.
class FinnishForTheJourney
{
public:
    // Changes the active translations and nothing else. The stored locale stays and the
    // application is not restarted, so a page built before this point keeps its earlier words.
    FinnishForTheJourney() { l10n::L10n::setActive(l10n::AppLocalizations::finnish()); }

    // Runs on each way out of the test, an early return from a failed ASSERT included, so the
    // journeys that follow get their language back.
    ~FinnishForTheJourney() { l10n::L10n::setActive(m_before); }

private:
    // A member initialiser runs before the constructor's body, so this holds the language that was
    // active before the switch. Read after setActive, it would hold Finnish and the destructor
    // would restore nothing.
    std::optional<l10n::AppLocalizations> m_before = l10n::L10n::active();
};

// Built on the Journey fixture and not on FinnishJourney, so it covers the other way into Finnish:
// a page built after the language has changed in an application that keeps running.
TEST_F(Journey, InFinnishTheSessionPageSpeaksFinnish)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    ASSERT_TRUE(haveRideYesterday());
    // Stands between having the ride and opening its page. The page takes its words when it is
    // built, so one opened before this line would still read in the earlier language.
    const FinnishForTheJourney finnish;
    QWidget *window = openYesterdaysRide();
    ASSERT_NE(window, nullptr) << describeVisible();
    const QStringList texts = shownTexts(window);
    for (const char *text :
         {"Lisää sarake", "Kesto", "Matka (km)", "Syke ka (bpm)", "Nopeus max (km/h)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(texts.contains(QStringLiteral("Add column")));
    EXPECT_TRUE(texts.contains(QStringLiteral("KIERROKSET")));
    EXPECT_FALSE(texts.contains(QStringLiteral("LAPS")));
    const auto windows =
        runtime::ServiceRegistry::instance().find<navigation::TavroloWindowManagerController>();
    // Fatal, because back() on an empty list is undefined. The last window in the list is taken
    // for the session page just opened.
    ASSERT_FALSE(windows->windows()().empty());
    EXPECT_EQ(windows->windows()().back().title, QStringLiteral("Treenisessio"));
    scrollTo(visibleWidget(QStringLiteral("laps_table")));
    shoot(QStringLiteral("09-session-laps-in-finnish"));

    // The power curve's legend names its curves in Finnish; the unit after them stays "W".
    QWidget *curve = nullptr;
    // The chart can be there before its legend, so the wait asks for both. It leaves the chart in
    // curve, and the lookup of the legend below relies on that.
    ASSERT_TRUE(waitUntil([&] {
        curve = visibleChild(window, QStringLiteral("session-power-chart"));
        return curve && curve->findChild<training_charts::ChipLegend *>();
    })) << describeVisible(window);
    QStringList legend;
    for (const auto &chip : curve->findChild<training_charts::ChipLegend *>()->chips())
        legend << chip.label;
    for (const char *label : {"Harjoitus", "Kaikkien aikojen", "Viim. 90 pv"})
        EXPECT_TRUE(legend.contains(QString::fromUtf8(label)))
            << label << " in " << legend.join(u',').toStdString();
    // The unit must be the last chip: with four chips, index 3 has to read "W". For an empty
    // legend the index is -1 and value() gives an empty string, so the check fails instead of
    // reading out of range.
    EXPECT_EQ(legend.value(legend.size() - 1), QStringLiteral("W"));
    scrollTo(curve);
    shoot(QStringLiteral("09-session-power-curve-in-finnish"));
}

} // namespace
} // namespace tavrolo::e2e
