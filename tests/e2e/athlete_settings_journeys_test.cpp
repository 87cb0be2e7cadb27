// The athlete settings screens in the running application: the desktop card and the phone
// page over the registered form state, store and app-wide notifier.
#include "app_driver.h"
#include "features/settings/athlete_load_metric_choices.h"
#include "features/settings/athlete_settings_controller.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/settings/zone_table.h"
#include "features/training/zone_revisions/zone_revision_repository.h"
#include "navigation/session_openers.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/bar_list/tavrolo_bar_row_list.h"
#include "screens/settings/ui/athlete_settings_mobile.h"
#include "screens/settings/ui/athlete_settings_view.h"
#include "screens/training/charts/zone_graph.h"
#include "screens/training/details_view/training_session_details.h"
#include "support/await_task.h"
#include "support/fixtures.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/input/whole_label.h"

#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tavrolo::e2e {
namespace {

// A ride with heart rate through most of its hours.
const QString rideWithHeartRate =
    QStringLiteral("python-fitparse/2019-02-17-062644-ELEMNT-297E-195-0.fit");

// The stored session's page, as its row in the sessions list opens it: read from the store, with
// the zone seconds its reading counts.
QWidget *openStoredSession(const QString &sessionId)
{
    closeDetailWindows();
    navigation::openTrainingSessionDetailsById(runtime::ServiceRegistry::instance(), sessionId);
    QWidget *title = waitForWidget(QStringLiteral("session_title"));
    if (!title || !waitForWidget(QStringLiteral("laps_table")))
        return nullptr;
    letSessionPageSettle(false);
    return title->window();
}

// The id of the session the page shows.
QString shownSessionId(QWidget *page)
{
    const auto *details =
        page ? page->findChild<training_details_view::TrainingSessionDetails *>() : nullptr;
    return details ? details->controller().session().id() : QString();
}

// The heart-rate zone bars of the page, one "zone: time share" each; empty until built.
QStringList heartRateZoneRows(QWidget *page)
{
    QStringList rows;
    if (!page)
        return rows;
    // The page builds its parts as they scroll into view.
    for (auto *title : page->findChildren<QLabel *>()) {
        if (title->text() == QStringLiteral("HEART RATE ZONES") && title->isVisible()) {
            scrollToTop(title);
            break;
        }
    }
    for (auto *graph : page->findChildren<training_charts::ZoneGraph *>()) {
        if (!graph->barList())
            continue;
        for (const auto &row : graph->barList()->displayRows())
            rows << row.label + QStringLiteral(": ") + row.value + u' '
                        + row.valueSuffix.value_or(QString());
        // The heart-rate zones come first.
        break;
    }
    return rows;
}

class AthleteSettingsJourney : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        closeDetailWindows();
        // The journeys after this one meet the athlete profile this one found.
        if (m_found)
            (void)tavrolo::testing::awaitTask(store()->saveSettings(*m_found));
    }

    static std::shared_ptr<settings::AbstractAthleteSettingsRepository> store()
    {
        return runtime::ServiceRegistry::instance()
            .find<settings::AbstractAthleteSettingsRepository>();
    }

    /// The stored profile, kept to be put back after the journey.
    settings::AthleteSettings found()
    {
        m_found = tavrolo::testing::awaitTask(store()->loadAthleteSettings());
        return *m_found;
    }

private:
    std::optional<settings::AthleteSettings> m_found;
};

TEST_F(AthleteSettingsJourney, TheDesktopCardSavesNewZonesAndThePhonePageOpensAZoneSheet)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto store = registry.find<settings::AbstractAthleteSettingsRepository>();
    settings::AthleteSettings stored;
    const settings::AthleteSettings before = found();
    stored.acuteLoadMetric = QStringLiteral("A");
    stored.chronicLoadMetric = QStringLiteral("C");
    // An FTP the form has not shown yet tells when the card's own load has filled it.
    const std::int64_t previousFtp = tavrolo::testing::awaitTask(store->loadAthleteSettings()).ftp;
    stored.ftp = previousFtp == 265 ? 266 : 265;
    (void)tavrolo::testing::awaitTask(store->saveSettings(stored));

    // The planning settings find the registered form state, holding the stored load metrics.
    const auto choices = registry.tryFind<settings::AthleteLoadMetricChoices>();
    ASSERT_NE(choices, nullptr);
    const auto controller = registry.find<settings::AthleteSettingsController>();
    EXPECT_EQ(dynamic_cast<settings::AthleteSettingsController *>(choices.get()), controller.get());

    NoticeRecorder notices;
    navigation::TavroloNavigator::to(new settings_ui::AthleteSettingsView(registry, nullptr),
                                     QStringLiteral("Athlete"));
    QWidget *maximum = waitForWidget(QStringLiteral("athlete-settings-max-heart-rate"));
    ASSERT_NE(maximum, nullptr) << describeVisible();
    QWidget *ftp = visibleWidget(QStringLiteral("athlete-settings-ftp"));
    ASSERT_NE(ftp, nullptr);
    const QString ftpText = QString::number(stored.ftp);
    ASSERT_TRUE(waitUntil([&] { return ftp->findChild<QLineEdit *>()->text() == ftpText; }));
    // The window's opening may show the card more than once, each a load of its own that fills
    // the form anew over what was typed: typed and calculated again then.
    waitForStillScreen();
    EXPECT_EQ(choices->acuteLoadMetric(), QStringLiteral("A"));
    EXPECT_EQ(choices->chronicLoadMetric(), QStringLiteral("C"));

    const auto firstZoneFrom115 = [] {
        QWidget *lower = visibleWidget(QStringLiteral("athlete-settings-heart-rate-zone-1-lower"));
        return lower && lower->findChild<QLineEdit *>()->text() == "115";
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        QWidget *typed = waitForWidget(QStringLiteral("athlete-settings-max-heart-rate"));
        ASSERT_NE(typed, nullptr) << describeVisible();
        typeInto(typed->findChild<QLineEdit *>(), QStringLiteral("190"));
        clickWhenShown(QStringLiteral("athlete-settings-calculate-heart-rate"));
        if (waitUntil(firstZoneFrom115, 3s) && waitForStillScreen(300ms, 2s) && firstZoneFrom115())
            break;
    }
    ASSERT_NE(waitForWidget(QStringLiteral("athlete-settings-heart-rate-zone-1-lower")), nullptr);
    EXPECT_TRUE(waitUntil(firstZoneFrom115));
    clickWhenShown(QStringLiteral("athlete-settings-save"));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Settings saved successfully")));
    const auto athlete = registry.find<settings::AthleteSettingsNotifier>();
    EXPECT_TRUE(waitUntil([&] {
        return athlete->settings().heartRateZones == settings::automaticHeartRateZones(190);
    })) << "the app-wide profile follows the save";
    EXPECT_EQ(athlete->settings().acuteLoadMetric, QStringLiteral("A"));
    shoot(QStringLiteral("athlete-settings-desktop"));

    clickWhenShown(QStringLiteral("athlete-settings-manage-revisions"));
    EXPECT_NE(waitForWidget(QStringLiteral("zoneRevisionManagerPage")), nullptr)
        << describeVisible();
    closeDetailWindows();

    // The phone page, with the window's minimum lifted as the narrow journeys do.
    QWidget *window = RunningApp::instance().window();
    const QSize wide = window->size();
    const QSize least = window->minimumSize();
    window->setMinimumSize(QSize(0, 0));
    window->resize(420, 860);
    waitForStillScreen();
    auto *mobile = new settings_ui::AthleteSettingsMobile(registry, nullptr);
    const QPointer<QWidget> mobilePage(mobile);
    navigation::TavroloNavigator::to(mobile, QStringLiteral("Athlete"));
    QWidget *row = waitForWidget(QStringLiteral("athlete-mobile-max-heart-rate"));
    ASSERT_NE(row, nullptr) << describeVisible();
    EXPECT_TRUE(showsText(row, QStringLiteral("190 bpm")));
    shoot(QStringLiteral("athlete-settings-mobile"));
    auto *pace = qobject_cast<kit::IosSettingsListTile *>(
        visibleWidget(QStringLiteral("athlete-mobile-pace-zones")));
    ASSERT_NE(pace, nullptr);
    pace->tap();
    QWidget *save = waitForWidget(QStringLiteral("zone-sheet-save"));
    ASSERT_NE(save, nullptr) << describeVisible();
    shoot(QStringLiteral("athlete-settings-mobile-pace-sheet"));
    click(save);
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Pace zones saved")));
    dismissOverlays();
    if (mobilePage)
        navigation::TavroloNavigator::close(mobilePage);
    EXPECT_TRUE(waitUntil([&] { return !mobilePage || !mobilePage->isVisible(); }, 5s));
    closeDetailWindows();
    window->resize(wide);
    window->setMinimumSize(least);
    waitForStillScreen();
}

TEST_F(AthleteSettingsJourney, SavedZonesCountTheSecondsOfASessionPageOpenAndOpenedAfter)
{
    TAVROLO_REQUIRE_FIXTURE(rideWithHeartRate);
    auto &registry = runtime::ServiceRegistry::instance();
    const settings::AthleteSettings before = found();
    const std::int64_t maximum = before.maxHeartRate == 150 ? 160 : 150;
    const QString sessionId =
        shownSessionId(openImportedSession(testing::fixturePath(rideWithHeartRate)));
    ASSERT_FALSE(sessionId.isEmpty()) << describeVisible();
    const QPointer<QWidget> open = openStoredSession(sessionId);
    ASSERT_NE(open, nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([&] { return !heartRateZoneRows(open).isEmpty(); }))
        << visibleTexts(open).join(u'|').toStdString();
    const QStringList oldRows = heartRateZoneRows(open);

    NoticeRecorder notices;
    navigation::TavroloNavigator::to(new settings_ui::AthleteSettingsView(registry, nullptr),
                                     QStringLiteral("Athlete"));
    ASSERT_NE(waitForWidget(QStringLiteral("athlete-settings-max-heart-rate")), nullptr)
        << describeVisible();
    // The card's own loads fill the field first, then the user types. The opening may show the
    // card more than once, each a load of its own: typed again when a later load filled it anew.
    const auto shownMaximum = [] {
        QWidget *field = visibleWidget(QStringLiteral("athlete-settings-max-heart-rate"));
        return field ? field->findChild<QLineEdit *>() : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] {
        return shownMaximum() && shownMaximum()->text() == QString::number(before.maxHeartRate);
    }));
    const QString typed = QString::number(maximum);
    for (int attempt = 0; attempt < 3 && !(shownMaximum() && shownMaximum()->text() == typed);
         ++attempt) {
        waitForStillScreen();
        typeInto(shownMaximum(), typed);
        waitForStillScreen(300ms, 2s);
    }
    clickWhenShown(QStringLiteral("athlete-settings-calculate-heart-rate"));
    clickWhenShown(QStringLiteral("athlete-settings-save"));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Settings saved successfully")));
    const auto athlete = registry.find<settings::AthleteSettingsNotifier>();
    ASSERT_TRUE(waitUntil([&] {
        return athlete->settings().heartRateZones == settings::automaticHeartRateZones(maximum);
    }));

    // The page open all along counts its seconds again, in the new bounds.
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(waitUntil([&] { return heartRateZoneRows(open) != oldRows; }))
        << oldRows.join(u'|').toStdString();
    const QStringList reread = heartRateZoneRows(open);
    const QPointer<QWidget> opened = openStoredSession(sessionId);
    ASSERT_NE(opened, nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([&] { return !heartRateZoneRows(opened).isEmpty(); }));
    EXPECT_EQ(heartRateZoneRows(opened), reread) << "as a page opened after the save counts them";
    shoot(QStringLiteral("athlete-settings-session-zones"));
}

TEST_F(AthleteSettingsJourney, ThePlanningSettingsKeepTheStoredLoadMetricsThroughTheFormState)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto store = registry.find<settings::AbstractAthleteSettingsRepository>();
    settings::AthleteSettings stored = found();
    stored.acuteLoadMetric = QStringLiteral("A");
    stored.chronicLoadMetric = QStringLiteral("C");
    (void)tavrolo::testing::awaitTask(store->saveSettings(stored));
    const auto athlete = registry.find<settings::AthleteSettingsNotifier>();
    ASSERT_TRUE(waitUntil([&] { return athlete->settings().chronicLoadMetric == "C"; }));

    NoticeRecorder notices;
    click(sidebarEntry(QStringLiteral("Planning")));
    QWidget *button = waitForWidget(QStringLiteral("planning-settings-button"));
    ASSERT_NE(button, nullptr) << describeVisible();
    click(button);
    ASSERT_NE(waitForWidget(QStringLiteral("planning-settings-dialog")), nullptr)
        << describeVisible();
    const auto choices = registry.tryFind<settings::AthleteLoadMetricChoices>();
    ASSERT_NE(choices, nullptr) << "the dialog finds the registered form state";
    EXPECT_EQ(choices->acuteLoadMetric(), QStringLiteral("A"));
    EXPECT_EQ(choices->chronicLoadMetric(), QStringLiteral("C"));
    clickWhenShown(QStringLiteral("planning-settings-save"));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Planning settings saved successfully")))
        << notices.notices().join(u'|').toStdString();
    const settings::AthleteSettings after =
        tavrolo::testing::awaitTask(store->loadAthleteSettings());
    EXPECT_EQ(after.acuteLoadMetric, QStringLiteral("A"));
    EXPECT_EQ(after.chronicLoadMetric, QStringLiteral("C"));
    click(sidebarEntry(QStringLiteral("Home")));
    waitForStillScreen();
}

// The text of the line edit inside the visible widget named so; "<none>" while it does not show.
QString athleteFieldText(const QString &objectName)
{
    QWidget *field = visibleWidget(objectName);
    auto *line = field ? field->findChild<QLineEdit *>() : nullptr;
    return line ? line->text() : QStringLiteral("<none>");
}

// Signed out, in the settings from the sidebar: the top card says so; the athlete card's
// labels are whole; "Calculate Zones" keeps the user's zone names; switching the page with a
// typed maximum asks to save or discard (the user stays, then saves); the save records a
// heart-rate revision, which "Manage" shows above the settings.
TEST_F(AthleteSettingsJourney, InTheSettingsTypedZonesAskBeforeTheyAreLeftAndTheirSaveIsARevision)
{
    auto &registry = runtime::ServiceRegistry::instance();
    settings::AthleteSettings before = found();
    const std::int64_t maximum = before.maxHeartRate == 185 ? 186 : 185;
    const auto revisions = registry.find<zone_revisions::ZoneRevisionRepository>();
    const auto heartRevisions = [&] {
        return tavrolo::testing::awaitTask(revisions->getRevisions(
            zone_revisions::SportType::Cycling, zone_revisions::ZoneType::HeartRate));
    };
    const std::size_t revisionsBefore = heartRevisions().size();

    click(waitForWidget(QStringLiteral("desktop_nav_settings_button")));
    QWidget *dialog = waitForWidget(QStringLiteral("settings_dialog"), 10s);
    ASSERT_NE(dialog, nullptr) << describeVisible();
    QWidget *account = waitForWidget(QStringLiteral("settingsNoUserCard"));
    ASSERT_NE(account, nullptr) << describeVisible();
    EXPECT_TRUE(showsText(account, QStringLiteral("Not signed in")));
    EXPECT_FALSE(showsText(account, QStringLiteral("No user info found")));
    ASSERT_TRUE(waitUntil([&] {
        return athleteFieldText(QStringLiteral("athlete-settings-max-heart-rate"))
               == QString::number(before.maxHeartRate);
    }));
    waitForStillScreen();

    // Every field of the card is wide enough for its whole label.
    auto *card = visibleWidget(QStringLiteral("athlete-settings-view"));
    ASSERT_NE(card, nullptr);
    const auto fields = card->findChildren<kit::TavroloDenseTextField *>();
    ASSERT_GT(fields.size(), 30);
    for (const kit::TavroloDenseTextField *field : fields)
        EXPECT_GE(field->width(), kit::wholeLabelWidth(*field->field()))
            << field->field()->look().label.toStdString();
    scrollIntoView(visibleWidget(QStringLiteral("athlete-settings-ftp")));
    shoot(QStringLiteral("athlete-settings-labels-whole-power"));
    scrollIntoView(visibleWidget(QStringLiteral("athlete-settings-vo2max")));
    shoot(QStringLiteral("athlete-settings-labels-whole-thresholds"));

    // A zone renamed, then calculated from a new maximum: the name stays.
    QWidget *fourth = visibleWidget(QStringLiteral("athlete-settings-heart-rate-zone-3-name"));
    ASSERT_NE(fourth, nullptr) << describeVisible();
    scrollIntoView(fourth);
    typeInto(fourth->findChild<QLineEdit *>(), QStringLiteral("Threshold"));
    QWidget *typedMaximum = visibleWidget(QStringLiteral("athlete-settings-max-heart-rate"));
    scrollIntoView(typedMaximum);
    typeInto(typedMaximum->findChild<QLineEdit *>(), QString::number(maximum));
    ASSERT_TRUE(clickWhenShown(QStringLiteral("athlete-settings-calculate-heart-rate")));
    const auto calculated = settings::automaticHeartRateZones(maximum);
    ASSERT_TRUE(waitUntil([&] {
        return athleteFieldText(QStringLiteral("athlete-settings-heart-rate-zone-3-upper"))
               == QString::number(calculated[3].upperBound);
    }));
    EXPECT_EQ(athleteFieldText(QStringLiteral("athlete-settings-heart-rate-zone-3-name")),
              u"Threshold");
    shoot(QStringLiteral("athlete-settings-calculate-keeps-names"));

    // Another page: asked first; the user stays, and what is typed stays too.
    ASSERT_TRUE(clickWhenShown(QStringLiteral("settings_rail_Tags")));
    QWidget *question = waitForWidget(QStringLiteral("dialog-kit-alert"), 5s);
    ASSERT_NE(question, nullptr) << describeVisible();
    EXPECT_TRUE(showsText(question, QStringLiteral("Unsaved changes")));
    shoot(QStringLiteral("settings-unsaved-changes"));
    ASSERT_TRUE(clickWhenShown(QStringLiteral("dialog-cancel")));
    ASSERT_TRUE(
        waitUntil([] { return visibleWidget(QStringLiteral("dialog-kit-alert")) == nullptr; }));
    EXPECT_EQ(athleteFieldText(QStringLiteral("athlete-settings-max-heart-rate")),
              QString::number(maximum));
    EXPECT_NE(visibleWidget(QStringLiteral("settingsPage")), nullptr);

    // Asked again, saved: the page switches and the store holds what was typed.
    NoticeRecorder notices;
    ASSERT_TRUE(clickWhenShown(QStringLiteral("settings_rail_Tags")));
    ASSERT_NE(waitForWidget(QStringLiteral("dialog-kit-alert"), 5s), nullptr);
    ASSERT_TRUE(clickWhenShown(QStringLiteral("dialog-confirm")));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Settings saved successfully")));
    ASSERT_NE(waitForWidget(QStringLiteral("settingsTagsPage")), nullptr) << describeVisible();
    const settings::AthleteSettings saved =
        tavrolo::testing::awaitTask(store()->loadAthleteSettings());
    EXPECT_EQ(saved.maxHeartRate, maximum);
    ASSERT_EQ(saved.heartRateZones.size(), 5U);
    EXPECT_EQ(saved.heartRateZones[3].name, u"Threshold");

    // The save is a revision of the heart-rate zones, the open one; "Manage" shows it above
    // the settings.
    ASSERT_TRUE(waitUntil([&] { return heartRevisions().size() == revisionsBefore + 1; }));
    const zone_revisions::ZoneRevision current = heartRevisions().back();
    EXPECT_TRUE(current.isOpen());
    const auto held = tavrolo::testing::awaitTask(revisions->getRevision(current.id));
    ASSERT_TRUE(held);
    ASSERT_EQ(held->zones.size(), 5U);
    EXPECT_EQ(held->zones[3].name, u"Threshold");
    EXPECT_EQ(held->capacities.front().value, static_cast<double>(maximum));

    ASSERT_TRUE(clickWhenShown(QStringLiteral("settings_rail_General")));
    QWidget *manage = waitForWidget(QStringLiteral("athlete-settings-manage-revisions"));
    ASSERT_NE(manage, nullptr) << describeVisible();
    EXPECT_TRUE(showsText(card,
                          QStringLiteral("Track how your zones change over time: each save "
                                         "that changes your zones records a revision from "
                                         "that day on. Sessions are analysed with your "
                                         "current zones.")));
    scrollIntoView(manage);
    click(manage);
    QWidget *manager = waitForWidget(QStringLiteral("zoneRevisionManagerPage"));
    ASSERT_NE(manager, nullptr) << describeVisible();
    ASSERT_TRUE(chooseFromDropdown(visibleWidget(QStringLiteral("zone_revision_zone_type")),
                                   QStringLiteral("Heart rate")));
    ASSERT_TRUE(chooseFromDropdown(visibleWidget(QStringLiteral("zone_revision_sport")),
                                   QStringLiteral("Cycling")));
    ASSERT_NE(waitForWidget(QStringLiteral("zone_revision_tile_") + current.id), nullptr)
        << describeVisible(manager);
    EXPECT_NE(visibleChild(manager, QStringLiteral("zone_revision_current_chip")), nullptr);
    waitForStillScreen();
    QWidget *window = RunningApp::instance().window();
    QWidget *seen = window->childAt(manager->mapTo(window, manager->rect().center()));
    EXPECT_TRUE(seen == manager || manager->isAncestorOf(seen)) << "above the settings";
    shoot(QStringLiteral("zone-revisions-above-settings"));
    ASSERT_TRUE(clickBesideDialog(manager));
    ASSERT_TRUE(waitUntil(
        [] { return visibleWidget(QStringLiteral("zoneRevisionManagerPage")) == nullptr; }));
    EXPECT_NE(visibleWidget(QStringLiteral("settings_dialog")), nullptr) << "back on the settings";

    // Nothing unsaved now: the settings close without a question.
    ASSERT_TRUE(clickBesideDialog(visibleWidget(QStringLiteral("settings_dialog"))));
    EXPECT_TRUE(
        waitUntil([] { return visibleWidget(QStringLiteral("settings_dialog")) == nullptr; }));
    EXPECT_EQ(visibleWidget(QStringLiteral("dialog-kit-alert")), nullptr);
}

} // namespace
} // namespace tavrolo::e2e
