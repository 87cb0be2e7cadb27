// New data shows at once: a ride stored behind the page reaches the dashboard's tiles with one
// press of the refresh button, and the Sessions page's row menu clips a session.
#include "common/date_time.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "data/database/tavrolo_database.h"
#include "features/dashboard/dashboard_use_cases.h"
#include "features/home/home_page_controller.h"
#include "features/training/data/save_session.h"
#include "features/training/model/training_session.h"
#include "runtime/service_registry.h"
#include "screens/explorer/training/session_explorer_page.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "support/await_task.h"
#include "tests/e2e/app_driver.h"
#include "ui_kit/content_widgets/query_value_widget.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace tavrolo::e2e {
namespace {

class FreshData : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        closeDetailWindows();
    }
};

const QString freshDashboard = QStringLiteral("Fresh data");
const QString freshTileTitle = QStringLiteral("Distance of the month");

/// A ride of an hour on `day` at seven, its distance (and with `withSamples` its samples) in one
/// lap, as an import would hand it to the save; its id is `name` made unique, so that each run
/// adds a ride.
training::TrainingSession
rideOn(const QString &name, QDate day, double meters, bool withSamples = false)
{
    const QString id = name + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDateTime start(day, QTime(7, 0));
    const auto at = [&start](int seconds) {
        return common::DateTime::fromQDateTime(start.addSecs(seconds));
    };
    training::IntSeries::Builder heartRate;
    training::RealSeries::Builder speed;
    training::RealSeries::Builder power;
    for (int seconds = 0; seconds <= 3600; seconds += 60) {
        heartRate.insert(at(seconds), 130 + (seconds / 600));
        speed.insert(at(seconds), meters / 3600.0);
        power.insert(at(seconds), 180.0 + (seconds / 360));
    }
    training::LapFields lap;
    lap.id = id + QStringLiteral("-lap");
    lap.subSessionId = id + QStringLiteral("-sub");
    lap.startTime = at(0);
    lap.endTime = at(3600);
    lap.duration = std::chrono::seconds(3600);
    lap.type = QStringLiteral("Cycling");
    lap.totalDistance = meters;
    lap.hrAverage = 133;
    lap.powerAverage = 185.0;
    // Samples only where the journey shows them: they are written to the sample store after
    // the rows, and a write still running when the program ends is cut off.
    if (withSamples) {
        lap.hrSamples = std::move(heartRate).build();
        lap.speedSamples = std::move(speed).build();
        lap.powerSamples = std::move(power).build();
    }
    training::TrainingSubSessionFields sub;
    sub.id = id + QStringLiteral("-sub");
    sub.type = QStringLiteral("cycling");
    sub.startTime = at(0);
    sub.endTime = at(3600);
    sub.duration = std::chrono::seconds(3600);
    sub.totalDistance = meters;
    sub.laps = {training::Lap(std::move(lap))};
    training::TrainingSessionFields ride;
    ride.id = id;
    ride.type = QStringLiteral("Cycling");
    ride.integration = QStringLiteral("unknown");
    ride.date = at(0);
    ride.startTime = at(0);
    ride.endTime = at(3600);
    ride.duration = std::chrono::seconds(3600);
    ride.startTimeUtcOffset = start.offsetFromUtc();
    ride.totalDistance = meters;
    ride.hrAverage = 133;
    ride.powerAverage = 185.0;
    ride.sessions = {training::TrainingSubSession(std::move(sub))};
    return training::TrainingSession(std::move(ride));
}

/// A day of the tile's month with no stored session yet: the tile's query takes one value a
/// day, so each ride it should count needs a day of its own.
QDate dayOfItsOwn()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const auto rows = tavrolo::testing::awaitTask(
        database->customSelect(QStringLiteral("SELECT start_time FROM training_sessions")));
    QSet<QDate> ridden;
    for (const auto &row : rows) {
        if (const auto *seconds =
                std::get_if<std::int64_t>(&row.value(QStringLiteral("start_time"))))
            ridden.insert(QDateTime::fromSecsSinceEpoch(*seconds).date());
    }
    // Yesterday and the days just before are the other journeys' days; the clip's is its own.
    for (int back = 4; back < 29; ++back) {
        const QDate day = QDate::currentDate().addDays(-back);
        if (back != 14 && !ridden.contains(day))
            return day;
    }
    return QDate::currentDate().addDays(-28);
}

/// Stores the ride through the save use case, as an import or a sync does, not through a screen.
void storeBehindThePage(const training::TrainingSession &ride)
{
    auto &registry = runtime::ServiceRegistry::instance();
    tavrolo::testing::awaitTask(training::saveTrainingSession(
        *registry.find<database::TavroloDatabase>(), registry, ride, {.shouldOverride = true}));
}

/// A dashboard of one tile, the distance summed over the widget's default month, stored behind
/// the page.
void storeFreshDashboard()
{
    widget_spec::MetricsQueryData data;
    data.metrics.push_back({.key = QStringLiteral("distance"),
                            .metric = QStringLiteral("training.distance"),
                            .name = QStringLiteral("Distance")});
    widget_spec::WidgetLayout layout;
    layout.width = 4;
    layout.height = 2;
    dashboard::Dashboard board;
    board.name = freshDashboard;
    board.id = QStringLiteral("e2e-fresh-data");
    board.widgets = {
        widget_spec::TavroloWidgetSpecV2(QStringLiteral("e2e-fresh-distance"),
                                         freshTileTitle,
                                         widget_spec::WidgetKind::Visualization,
                                         layout,
                                         data,
                                         widget_spec::StatCardPresentation{},
                                         widget_spec::TavroloTimeRange::defaultTimeRange())};
    const auto save = runtime::ServiceRegistry::instance().find<dashboard::SaveDashboardUseCase>();
    ASSERT_TRUE(tavrolo::testing::awaitTask(save->call({board})).isSuccess());
}

home::HomePageController &homeController()
{
    return *runtime::ServiceRegistry::instance().find<home::HomePageController>();
}

// The top bar's switcher lists the dashboards; true once the chosen one is shown.
bool chooseDashboard(const QString &name)
{
    // The switcher takes no press while the dashboards load.
    QWidget *switcher = visibleWidget(QStringLiteral("dashboard-title-switcher"));
    if (!switcher || !waitUntil([switcher] {
            return switcher->isEnabled() && !homeController().isLoading.value();
        }))
        return false;
    click(switcher);
    QWidget *entry = nullptr;
    if (!waitUntil([&] { return (entry = visibleMenuEntry(name)) != nullptr; }, 3s)) {
        dismissOverlays();
        return false;
    }
    click(entry);
    return waitUntil([&name] { return homeController().selectedDashboardName() == name; });
}

content_widgets::QueryValueWidget *freshTile()
{
    for (QWidget *card : visibleWidgets(QStringLiteral("homeDashboardCard"))) {
        if (!showsText(card, freshTileTitle))
            continue;
        for (auto *shown : card->findChildren<content_widgets::QueryValueWidget *>()) {
            if (shown->isVisible())
                return shown;
        }
    }
    return nullptr;
}

/// What the tile reads: its value and how many values are behind it ("–" and 0 without data).
struct TileReading
{
    QString value;
    int count = 0;

    bool operator==(const TileReading &) const = default;
};

std::optional<TileReading> readFreshTile()
{
    const auto *tile = freshTile();
    if (!tile)
        return std::nullopt;
    TileReading reading{.value = tile->valueText()};
    if (const auto count = tile->countText()) {
        const auto digits = QRegularExpression(QStringLiteral("\\d+")).match(*count);
        reading.count = digits.hasMatch() ? digits.captured().toInt() : 0;
    }
    return reading;
}

/// Presses the top bar's refresh button until a reload of the shown dashboard's tiles has
/// ended; false when none did.
bool refreshTiles()
{
    const int before = homeController().reloadGeneration.value();
    // On a busy machine a press can land while the page still settles and start no load: the
    // user presses again.
    for (int press = 0; press < 5; ++press) {
        clickWhenShown(QStringLiteral("refresh-dashboards"));
        if (waitUntil(
                [before] {
                    return homeController().reloadGeneration.value() > before
                           && !homeController().isLoading.value();
                },
                10s))
            return true;
    }
    return false;
}

/// The fresh-data dashboard shown, its tile read once its load has ended.
std::optional<TileReading> showFreshDashboard()
{
    openSidebarPage(QStringLiteral("Home"));
    if (!waitForWidget(QStringLiteral("refresh-dashboards"))) {
        ADD_FAILURE() << "the home page's top bar did not show";
        return std::nullopt;
    }
    const auto &names = homeController().dashboardNames.value();
    if (std::find(names.begin(), names.end(), freshDashboard) == names.end()) {
        storeFreshDashboard();
        // The button reloads the list of dashboards too.
        clickWhenShown(QStringLiteral("refresh-dashboards"));
        if (!waitUntil([] {
                const auto &listed = homeController().dashboardNames.value();
                return std::find(listed.begin(), listed.end(), freshDashboard) != listed.end();
            })) {
            ADD_FAILURE() << "the stored dashboard is not listed after a refresh";
            return std::nullopt;
        }
    }
    if (!chooseDashboard(freshDashboard)) {
        ADD_FAILURE() << "the switcher did not show the dashboard: "
                      << visibleMenuEntries().join(u',').toStdString();
        return std::nullopt;
    }
    // The tile may still show what it read when a journey before showed the dashboard, before
    // other journeys stored rides: it reads the store as it is now.
    if (!refreshTiles()) {
        ADD_FAILURE() << "no press of refresh reloaded the tiles";
        return std::nullopt;
    }
    std::optional<TileReading> reading;
    // Read twice a while apart: the first load of the tile has ended.
    waitUntil([&reading] {
        const auto first = readFreshTile();
        idle(400ms);
        reading = readFreshTile();
        return first && reading && *first == *reading && !homeController().isLoading.value();
    });
    return reading;
}

// What a failed step saw: the tile, the load and the dashboard shown.
std::string tileState(const TileReading &before)
{
    const TileReading now = readFreshTile().value_or(TileReading{});
    return "the tile reads " + now.value.toStdString() + " of " + std::to_string(now.count)
           + " values (" + before.value.toStdString() + " of " + std::to_string(before.count)
           + " before), loading: " + (homeController().isLoading.value() ? "yes" : "no")
           + ", shown: " + homeController().selectedDashboardName().toStdString();
}

// One press of the top bar's button reads the tiles again: the ride stored behind the page adds
// one value to the tile and changes its figure, without a restart or the shortcut.
TEST_F(FreshData, ARideStoredBehindThePageShowsOnATileAfterOnePressOfRefresh)
{
    const auto before = showFreshDashboard();
    ASSERT_TRUE(before) << describeVisible();
    storeBehindThePage(rideOn(QStringLiteral("e2e-fresh-ride-1"), dayOfItsOwn(), 42'000.0));
    idle(500ms);
    // Nothing reads the store by itself: the tile shows what it read.
    EXPECT_EQ(readFreshTile(), before);

    clickWhenShown(QStringLiteral("refresh-dashboards"));
    EXPECT_TRUE(waitUntil([&before] {
        const auto now = readFreshTile();
        return now && now->count == before->count + 1 && now->value != before->value;
    })) << tileState(*before);
    shoot(QStringLiteral("fresh-01-refreshed-tile"));
}

// A press while a load runs is kept for when that load ends, and the tiles then show the ride.
TEST_F(FreshData, ARefreshPressedDuringALoadShowsTheNewValueWhenTheLoadEnds)
{
    const auto before = showFreshDashboard();
    ASSERT_TRUE(before) << describeVisible();
    storeBehindThePage(rideOn(QStringLiteral("e2e-fresh-ride-2"), dayOfItsOwn(), 17'500.0));

    QWidget *refresh = visibleWidget(QStringLiteral("refresh-dashboards"));
    ASSERT_NE(refresh, nullptr);
    // On a busy machine a press can land while the page still settles and start no load: the
    // user presses again, until one runs.
    for (int press = 0; press < 5 && !homeController().isLoading.value(); ++press) {
        if (press > 0)
            idle(200ms);
        clickAtOnce(refresh);
    }
    ASSERT_TRUE(homeController().isLoading.value()) << "no press started a load";
    clickAtOnce(refresh);
    EXPECT_TRUE(waitUntil([&before] {
        const auto now = readFreshTile();
        return !homeController().isLoading.value() && now && now->count == before->count + 1
               && now->value != before->value;
    })) << tileState(*before);
}

// "Clip session" in a row's menu on the Sessions page opens the trim view of that session.
TEST_F(FreshData, ClipSessionInTheSessionsRowMenuOpensTheTrimView)
{
    storeBehindThePage(rideOn(
        QStringLiteral("e2e-fresh-clip"), QDate::currentDate().addDays(-14), 25'000.0, true));
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Sessions"), QStringLiteral("Explore")))
        << sidebarEntries().join(u',').toStdString();
    auto *page = qobject_cast<explorer::SessionExplorerPage *>(
        waitForWidget(QStringLiteral("session-explorer-page")));
    ASSERT_NE(page, nullptr) << describeVisible();
    // The page may have listed the sessions before the ride was stored.
    tavrolo::testing::awaitTask(page->controller().loadTrainingSessions());
    QTableView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = page->findChild<QTableView *>(QStringLiteral("tavroloDataTableView"));
        return table && table->isVisible() && table->model() && table->model()->rowCount() > 0
               && !page->controller().isLoading();
    })) << describeVisible();
    waitForStillScreen();
    ASSERT_TRUE(openRowMenuOffering(
        [&] { return page->findChild<QTableView *>(QStringLiteral("tavroloDataTableView")); },
        QStringLiteral("Clip session"),
        1))
        << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Clip session")));
    ASSERT_NE(waitForWidget(QStringLiteral("quick_trim_view")), nullptr)
        << shoot(QStringLiteral("fresh-03-failed")).toStdString();
    shoot(QStringLiteral("fresh-03-clip-from-the-sessions-page"));
    closeDetailWindows();
}

} // namespace
} // namespace tavrolo::e2e
