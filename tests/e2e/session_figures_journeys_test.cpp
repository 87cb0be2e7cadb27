// A user imports recorded sessions and reads their figures: a multisport race, a ride with
// power and a ride with long stops, the last one trimmed and saved as a route.
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/integration_services.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/bar_list/tavrolo_bar_row_list.h"
#include "screens/routes/ui/my_routes_rules.h"
#include "screens/routes/ui/route_list_tile.h"
#include "screens/training/charts/zone_graph.h"
#include "screens/training/details_view/quick_trim_controller.h"
#include "screens/training/details_view/quick_trim_view.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/recorded_files.h"
#include "tests/e2e/shown_texts.h"
#include "ui_kit/kit/range/range_slider.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

// The fenix 2 race: a summary leg over its first hours lists the laps of the legs done then.
const QString multisport = QStringLiteral("python-fitparse/activity-large-fenxi2-multisport.fit");
// A ride with heart rate and power.
const QString rideWithPower =
    QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");
// A ride of 6:33:15 with 44 minutes of stops, its heart rate starting late.
const QString rideWithStops =
    QStringLiteral("python-fitparse/2019-02-17-062644-ELEMNT-297E-195-0.fit");

class SessionFiguresJourney : public ThemedJourney
{};

// Imports the file (a recorded one, or one at an absolute path) from the palette and opens its
// page from the notice; the page, or null.
QWidget *importAndOpen(const QString &fixture)
{
    return openImportedSession(QFileInfo(fixture).isAbsolute() ? fixture
                                                               : testing::fixturePath(fixture));
}

QLabel *shownLabel(const QString &text)
{
    for (auto *label : RunningApp::instance().window()->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == text)
            return label;
    }
    return nullptr;
}

// The statistics table's row for the label: label, min, max, average, unit.
QStringList statisticsRow(const QString &label)
{
    QLabel *title = shownLabel(QStringLiteral("STATISTICS"));
    if (!title)
        return {};
    const QStringList shown = visibleTexts(title->parentWidget());
    const auto at = shown.indexOf(label);
    return at < 0 ? QStringList() : shown.mid(at, 5);
}

struct ShownLaps
{
    QStringList headings;
    std::vector<QStringList> rows;
};

// The laps table as shown: leg headings and lap rows with their cells.
ShownLaps shownLaps()
{
    ShownLaps laps;
    auto *table = qobject_cast<QTableWidget *>(visibleWidget(QStringLiteral("laps_table")));
    if (!table)
        return laps;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->columnSpan(row, 0) > 1) {
            laps.headings << table->item(row, 0)->text();
            continue;
        }
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
        laps.rows.push_back(cells);
    }
    return laps;
}

int lapColumn(const QString &header)
{
    auto *table = qobject_cast<QTableWidget *>(visibleWidget(QStringLiteral("laps_table")));
    for (int column = 0; table && column < table->columnCount(); ++column) {
        if (table->horizontalHeaderItem(column)->text().remove(QChar(0x2060)).simplified()
            == header)
            return column;
    }
    return -1;
}

// The page of the stored session, with the zone times its save adds: from the palette's search
// by its sport, the newest session of it.
QWidget *openStored(const QString &sport)
{
    closeDetailWindows();
    if (!runPaletteCommand(sport, sport.toLower()))
        return nullptr;
    QWidget *title = waitForWidget(QStringLiteral("session_title"));
    if (!title || !waitForWidget(QStringLiteral("laps_table")))
        return nullptr;
    letSessionPageSettle(false);
    return title->window();
}

// The shares the heart-rate zone bars show, in percent, once the page has built them.
double heartRateZoneShares(QWidget *page)
{
    waitUntil([] { return shownLabel(QStringLiteral("HEART RATE ZONES")) != nullptr; });
    scrollToTop(shownLabel(QStringLiteral("HEART RATE ZONES")));
    double sum = 0.0;
    for (auto *graph : page->findChildren<training_charts::ZoneGraph *>()) {
        if (!graph->isVisible() || !graph->barList())
            continue;
        for (const auto &row : graph->barList()->displayRows())
            sum += row.valueSuffix.value_or(QString()).remove(u'%').trimmed().toDouble();
        break;
    }
    return sum;
}

// Screens shot in both themes, each as "session-figures-<name>-dark|light".
void shootBothThemes(const QString &name)
{
    for (const bool dark : {true, false}) {
        setDarkTheme(dark);
        shoot(QStringLiteral("session-figures-") + name
              + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
    }
    setDarkTheme(true);
}

TEST_F(SessionFiguresJourney, TheMultisportRaceShowsEachLapOnceItsZonesWholeAndItsLowestPoint)
{
    TAVROLO_REQUIRE_FIXTURE(multisport);
    QWidget *page = importAndOpen(multisport);
    ASSERT_NE(page, nullptr) << describeVisible();

    const QStringList altitude = statisticsRow(QStringLiteral("Altitude"));
    ASSERT_EQ(altitude.size(), 5) << altitude.join(u',').toStdString();
    EXPECT_EQ(altitude[1], QStringLiteral("-20")) << "the data go down to -19.6 m";
    EXPECT_EQ(altitude[2], QStringLiteral("721"));
    scrollToTop(shownLabel(QStringLiteral("STATISTICS")));
    shootBothThemes(QStringLiteral("multisport-statistics"));

    scrollToTop(shownLabel(QStringLiteral("LAPS")));
    const ShownLaps laps = shownLaps();
    ASSERT_EQ(laps.rows.size(), 6U) << "the summary leg's three laps are not listed again";
    for (std::size_t i = 0; i < laps.rows.size(); ++i)
        EXPECT_EQ(laps.rows[i].front(), QString::number(i + 1));
    EXPECT_EQ(laps.headings,
              QStringList({QStringLiteral("Transition"),
                           QStringLiteral("Running"),
                           QStringLiteral("Transition"),
                           QStringLiteral("Running"),
                           QStringLiteral("Transition"),
                           QStringLiteral("Cycling")}));
    shootBothThemes(QStringLiteral("multisport-laps"));

    page = openStored(QStringLiteral("Multisport"));
    ASSERT_NE(page, nullptr) << describeVisible();
    EXPECT_NEAR(heartRateZoneShares(page), 100.0, 2.0);
    scrollToTop(shownLabel(QStringLiteral("HEART RATE ZONES")));
    shootBothThemes(QStringLiteral("multisport-zones"));
}

TEST_F(SessionFiguresJourney, TheRideWithPowerShowsStatisticsLapsAndZonesThatAgree)
{
    TAVROLO_REQUIRE_FIXTURE(rideWithPower);
    const QTemporaryDir folder;
    // A day of its own, far ahead; the ride goes again at the end, so that the journeys after
    // this one still find their own rides the newest.
    const QDate day(2099, 6, 1);
    const QString moved =
        recordedFitMovedTo(rideWithPower, day, folder.filePath(QStringLiteral("edge810.fit")));
    ASSERT_FALSE(moved.isEmpty());
    QWidget *page = importAndOpen(moved);
    const auto deleteRide = qScopeGuard([day] {
        closeDetailWindows();
        if (const auto stored = storedSessionOn(day))
            deleteStoredSession(stored->first);
    });
    ASSERT_NE(page, nullptr) << describeVisible();

    const QStringList speed = statisticsRow(QStringLiteral("Speed"));
    ASSERT_EQ(speed.size(), 5) << speed.join(u',').toStdString();
    EXPECT_EQ(speed[3], QStringLiteral("31.7"));
    const QStringList power = statisticsRow(QStringLiteral("Power"));
    ASSERT_EQ(power.size(), 5) << power.join(u',').toStdString();
    EXPECT_EQ(power[4], QStringLiteral("W"));
    scrollToTop(shownLabel(QStringLiteral("STATISTICS")));
    shootBothThemes(QStringLiteral("ride-statistics"));

    scrollToTop(shownLabel(QStringLiteral("LAPS")));
    const ShownLaps laps = shownLaps();
    ASSERT_EQ(laps.rows.size(), 8U);
    EXPECT_TRUE(laps.headings.isEmpty()) << "one sport: no leg headings";
    const int averageSpeed = lapColumn(QStringLiteral("Avg speed (km/h)"));
    ASSERT_GE(averageSpeed, 0);
    EXPECT_EQ(laps.rows.front()[averageSpeed], QStringLiteral("27.5"));
    const int averagePower = lapColumn(QStringLiteral("Avg power (W)"));
    ASSERT_GE(averagePower, 0);
    EXPECT_NE(laps.rows.front()[averagePower], QStringLiteral("-"));
    shootBothThemes(QStringLiteral("ride-laps"));

    // Recorded as of a day after every other ride of the journeys: the newest ride.
    page = openStored(QStringLiteral("Cycling"));
    ASSERT_NE(page, nullptr) << describeVisible();
    const QStringList stored = statisticsRow(QStringLiteral("Speed"));
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored[3], QStringLiteral("31.7")) << "the ride imported";
    EXPECT_NEAR(heartRateZoneShares(page), 100.0, 2.0);
    EXPECT_EQ(shownLabel(QStringLiteral("Pace zones")), nullptr) << "a ride has no pace zones";
    scrollToTop(shownLabel(QStringLiteral("HEART RATE ZONES")));
    shootBothThemes(QStringLiteral("ride-zones"));
}

TEST_F(SessionFiguresJourney, TheTrimViewReadsTheWholeRideAndTheDistanceKept)
{
    TAVROLO_REQUIRE_FIXTURE(rideWithStops);
    QWidget *page = importAndOpen(rideWithStops);
    ASSERT_NE(page, nullptr) << describeVisible();
    const QStringList speed = statisticsRow(QStringLiteral("Speed"));
    ASSERT_EQ(speed.size(), 5);
    scrollToTop(shownLabel(QStringLiteral("LAPS")));
    const int averageSpeed = lapColumn(QStringLiteral("Avg speed (km/h)"));
    ASSERT_GE(averageSpeed, 0);
    ASSERT_EQ(shownLaps().rows.size(), 1U);
    EXPECT_EQ(shownLaps().rows.front()[averageSpeed], speed[3])
        << "the lap and the session give one average speed";

    QWidget *sessionPanel = visibleWidget(QStringLiteral("session_title"));
    ASSERT_NE(sessionPanel, nullptr);
    const int widthBefore = sessionPanel->width();

    QWidget *trim = waitForWidget(QStringLiteral("Trim session"));
    ASSERT_NE(trim, nullptr) << describeVisible();
    click(trim);
    auto *view = qobject_cast<training_details_view::QuickTrimView *>(
        waitForWidget(QStringLiteral("quick_trim_view")));
    ASSERT_NE(view, nullptr);
    waitForStillScreen();
    auto *original = qobject_cast<QLabel *>(visibleWidget(QStringLiteral("trim_original")));
    auto *after = qobject_cast<QLabel *>(visibleWidget(QStringLiteral("trim_after")));
    ASSERT_NE(original, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(original->text(), QStringLiteral("06:33:15 • 78.94 km"));
    EXPECT_EQ(after->text(), original->text()) << "the whole ride selected";
    shootBothThemes(QStringLiteral("trim-whole"));

    // The user drags the end thumb to the middle of the ride.
    view->slider()->setValues({0.0, 0.5});
    view->controller().setRange(0.0, 0.5);
    ASSERT_TRUE(waitUntil([&] { return after->text() != original->text(); }, 3s));
    const double kept = after->text().section(u' ', 2, 2).toDouble();
    EXPECT_GT(kept, 20.0) << after->text().toStdString();
    EXPECT_LT(kept, 78.94) << after->text().toStdString();
    waitForStillScreen();
    shootBothThemes(QStringLiteral("trim-half"));

    QWidget *cancel = visibleWidget(QStringLiteral("trim_cancel"));
    ASSERT_NE(cancel, nullptr);
    click(cancel);
    ASSERT_TRUE(
        waitUntil([] { return visibleWidget(QStringLiteral("quick_trim_view")) == nullptr; }));
    waitForStillScreen();
    EXPECT_EQ(sessionPanel->width(), widthBefore) << "the session page takes its place back";
    shoot(QStringLiteral("session-figures-trim-cancelled"));
}

TEST_F(SessionFiguresJourney, ARouteSavedFromTheRideReadsTheRidesDistanceAndClimb)
{
    TAVROLO_REQUIRE_FIXTURE(rideWithStops);
    ASSERT_NE(importAndOpen(rideWithStops), nullptr) << describeVisible();
    QWidget *save = waitForWidget(QStringLiteral("Save as My Route"));
    ASSERT_NE(save, nullptr) << describeVisible();
    click(save);
    QWidget *name = waitForWidget(QStringLiteral("route-name-field"));
    ASSERT_NE(name, nullptr) << describeVisible();
    typeInto(name, QStringLiteral("Sunday long ride"));
    const NoticeRecorder notices;
    clickWhenShown(QStringLiteral("route-save-confirm"));
    ASSERT_TRUE(
        notices.waitFor(QStringLiteral("Route saved: \"Sunday long ride\" saved to My Routes")))
        << notices.notices().join(u'\n').toStdString();
    closeDetailWindows();

    ASSERT_TRUE(openMyRoutes());
    routes::RouteListTile *tile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tile = routeTile(QStringLiteral("Sunday long ride"))); }));
    // The tile's line, as it paints it: the ride's 78.94 km and 185 m, not 81.2 km and 401 m.
    const QString line = routes::routeInformationLine(tile->route());
    EXPECT_TRUE(line.contains(QStringLiteral("78.9"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("↑185 m"))) << line.toStdString();
    waitForStillScreen();
    shootBothThemes(QStringLiteral("route-from-the-ride"));
    click(sidebarEntry(QStringLiteral("Home")));
}

TEST_F(Journey, ASessionOpensInTheTrimView)
{
    ASSERT_NE(openYesterdaysRide(), nullptr) << describeVisible();
    QWidget *trim = waitForWidget(QStringLiteral("Trim session"));
    ASSERT_NE(trim, nullptr) << describeVisible();
    click(trim);
    ASSERT_NE(waitForWidget(QStringLiteral("quick_trim_view")), nullptr)
        << shoot(QStringLiteral("06-failed")).toStdString();
    shoot(QStringLiteral("06-trim-view"));
}

TEST_F(Journey, TheRaceFormOpensWholeInItsDialog)
{
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Race results")))
        << paletteRows().join(u',').toStdString();
    QWidget *add = waitForWidget(QStringLiteral("raceAddButton"));
    ASSERT_NE(add, nullptr) << describeVisible();
    shoot(QStringLiteral("09-race-results"));
    click(add);
    ASSERT_NE(waitForWidget(QStringLiteral("raceManualEntryForm")), nullptr);
    shoot(QStringLiteral("09-race-form"));
}

// The session page's charts at the size the detail window gives them.
TEST_F(Journey, TheSessionChartsKeepTheirLabelsApart)
{
    ASSERT_NE(openYesterdaysRide(), nullptr) << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    waitForStillScreen();

    const struct
    {
        const char *name;
        const char *shot;
    } sections[] = {
        {"laps_table", "11-laps-table"},
        {"hr_accumulation", "11-hr-zone-accumulation"},
        {"efficiencyTrendChart", "11-efficiency-trend"},
        {"dr_seiler_view", "11-decoupling"},
    };

    for (const auto &section : sections) {
        QWidget *widget = waitForWidget(QString::fromLatin1(section.name), 5s);
        EXPECT_NE(widget, nullptr) << section.name;
        if (!widget)
            continue;
        scrollIntoView(widget);
        shoot(QString::fromLatin1(section.shot));
    }

    // A second window beside the first: both share the layer's width.
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Cycling"), QStringLiteral("cycling")));
    ASSERT_TRUE(
        waitUntil([] { return visibleWidgets(QStringLiteral("session_title")).size() == 2; }));
    shoot(QStringLiteral("11-two-windows"));
}

// "First half: 39m 10s → Second half: 39m 09s" as the two halves in seconds.
std::pair<int, int> splitHalves(const QString &text)
{
    static const QRegularExpression half(QStringLiteral("(\\d+)m (\\d+)s"));
    std::vector<int> seconds;
    for (auto it = half.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        seconds.push_back(match.captured(1).toInt() * 60 + match.captured(2).toInt());
    }
    return seconds.size() == 2 ? std::pair(seconds[0], seconds[1]) : std::pair(-1, -1);
}

// The recorded ride read back from the stores: the statistics agree with the ride's 31.7 km/h
// as the imported ride's did, the laps carry their heart rate, the zone time and the two halves
// of the split add up to the ride's 1:18:20.
TEST_F(Journey, TheStoredRideShowsFiguresThatAgreeWithTheRide)
{
    ASSERT_NE(openYesterdaysRide(), nullptr) << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    QWidget *window = RunningApp::instance().window();
    // The split and the zone time come from the sample store after the page is built.
    QLabel *split = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto *label : window->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text().startsWith(QStringLiteral("First half: ")))
                split = label;
        }
        return split && visibleWidget(QStringLiteral("hr_accumulation"));
    })) << shoot(QStringLiteral("08-failed")).toStdString();
    waitForStillScreen();

    QLabel *statistics = labelReading(window, QStringLiteral("STATISTICS"));
    ASSERT_NE(statistics, nullptr);
    scrollToTop(statistics);
    const QStringList shown = visibleTexts(statistics->parentWidget());
    // Pace of 31.7 km/h, as the import showed it; the slowest moving pace above it (a stop's
    // 347:13 left out).
    EXPECT_TRUE(shown.contains(QStringLiteral("1:54"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("22:35"))) << shown.join(u',').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("347:13"))) << shown.join(u',').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("2:27"))) << shown.join(u',').toStdString();
    shoot(QStringLiteral("08-stored-ride-statistics"));

    QLabel *laps = labelReading(window, QStringLiteral("LAPS"));
    ASSERT_NE(laps, nullptr);
    scrollToTop(laps);
    auto *table = qobject_cast<QAbstractItemView *>(visibleWidget(QStringLiteral("laps_table")));
    ASSERT_NE(table, nullptr);
    QStringList headers;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        headers << table->model()->headerData(column, Qt::Horizontal).toString();
    const auto averageHr = headers.indexOf(QStringLiteral("Avg HR (bpm)"));
    ASSERT_GE(averageHr, 0) << headers.join(u',').toStdString();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        EXPECT_NE(table->model()->index(row, averageHr).data().toString(), QStringLiteral("0"));
    }
    shoot(QStringLiteral("08-stored-ride-laps"));

    const auto [first, second] = splitHalves(split->text());
    EXPECT_GT(first, 0) << split->text().toStdString();
    EXPECT_LE(first + second, 4700 + 5) << split->text().toStdString();
    scrollToTop(visibleWidget(QStringLiteral("hr_accumulation")));
    shoot(QStringLiteral("08-stored-ride-zone-time"));
    closeDetailWindows();
}

TEST_F(Journey, TheSessionPageNamesItsSportDeviceAndSourceAndTheWindowItsPlaces)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    ASSERT_TRUE(haveRideYesterday());
    QWidget *window = openYesterdaysRide();
    ASSERT_NE(window, nullptr) << describeVisible();
    const QStringList texts = shownTexts(window);
    EXPECT_TRUE(texts.contains(QStringLiteral("Device: Garmin Edge 810")))
        << texts.join(u'|').toStdString();
    // Imported from its file, whichever device recorded it.
    EXPECT_TRUE(texts.contains(QStringLiteral("Integration: File import")))
        << texts.join(u'|').toStdString();
    EXPECT_TRUE(showsText(window, QStringLiteral("Cycling")));
    const QStringList raw = rawNamesAmong(texts);
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
    // Opened by its id from the palette, the window is named before the session is read.
    const auto windows =
        runtime::ServiceRegistry::instance().find<navigation::TavroloWindowManagerController>();
    ASSERT_FALSE(windows->windows()().empty());
    EXPECT_EQ(windows->windows()().back().title, QStringLiteral("Training session"));
    shoot(QStringLiteral("08-session-page"));

    scrollTo(visibleWidget(QStringLiteral("laps_table")));
    shoot(QStringLiteral("08-session-laps"));

    click(window->findChild<QWidget *>(QStringLiteral("window_snap_menu_button")));
    ASSERT_TRUE(waitUntil([] { return !visibleMenuEntries().isEmpty(); }, 3s));
    EXPECT_EQ(visibleMenuEntries(),
              (QStringList{QStringLiteral("Full screen"),
                           QStringLiteral("Left half"),
                           QStringLiteral("Right half"),
                           QStringLiteral("Top left"),
                           QStringLiteral("Top right"),
                           QStringLiteral("Bottom left"),
                           QStringLiteral("Bottom right")}));
    shoot(QStringLiteral("08-snap-menu"));
}

} // namespace
} // namespace tavrolo::e2e
