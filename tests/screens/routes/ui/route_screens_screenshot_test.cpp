/*
 * Renders the saved-routes list, the section page, the separate route detail blocks and the whole
 * route page as named PNG pictures. Each test hands shoot a file name, a window size and a
 * callback that puts widgets into the window. Pages read the fixture's stores, so rows are written
 * before the shot that shows them, while the blocks test builds its widgets from values in memory.
 * The tests assert nothing themselves; their data brings long names, missing values, ties and
 * near-limit distances into the pictures.
 */
#include "screens/routes/ui/matched_sessions_table.h"
#include "screens/routes/ui/my_routes_controller.h"
#include "screens/routes/ui/my_routes_list_page.h"
#include "screens/routes/ui/route_detail_blocks.h"
#include "screens/routes/ui/route_detail_page.h"
#include "screens/routes/ui/section_compare_panel.h"
#include "screens/routes/ui/section_detail_controller.h"
#include "screens/routes/ui/section_detail_page.h"
#include "screens/routes/ui/section_trend_chart.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "themed_route_stores_test.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/maps/generated_tile_provider.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;

const QColor sectionBlue(0x25, 0x63, 0xEB);
const QColor sectionAmber(0xF5, 0x9E, 0x0B);

// The effort belongs to section "hill" whatever its id. Days count from a fixed start, so day 3
// gives 1'741'168'800 + 259'200 = 1'741'428'000 and the pictures do not depend on the clock.
database::SectionEffort fixtureEffort(const QString &id,
                                      int day,
                                      std::optional<std::int64_t> seconds,
                                      std::optional<std::int64_t> hr,
                                      std::optional<std::int64_t> rank)
{
    database::SectionEffort effort;
    effort.id = id;
    effort.sectionId = QStringLiteral("hill");
    // Route matches have to use the same "session-" prefix, since the session id is what ties a
    // match to its effort.
    effort.sessionId = QStringLiteral("session-") + id;
    effort.startTime = common::DateTime::fromSecondsSinceEpoch(1'741'168'800 + day * 86'400);
    effort.durationSeconds = seconds;
    // The divisor is the 850 m of fixtureSection in kilometres: 312 s give about 367 s per
    // kilometre. Without a time there is no pace either.
    effort.paceAverage = seconds ? std::optional(*seconds / 0.85) : std::nullopt;
    effort.hrAverage = hr;
    // Power is twice the heart rate, 316 for 158, so leaving out the heart rate drops both values.
    effort.powerAverage = hr ? std::optional(2.0 * *hr) : std::nullopt;
    effort.cadenceAverage = 172.4;
    effort.prRank = rank;
    effort.createdAt = common::DateTime::fromSecondsSinceEpoch(1);
    return effort;
}

// Belongs to the route "lake", which tests that store the section add first. The index range is
// not set here; a test that needs one sets it on the returned copy.
database::RouteSection fixtureSection(const QString &id, const QString &name)
{
    database::RouteSection section;
    section.id = id;
    section.routeId = QStringLiteral("lake");
    section.name = name;
    section.distance = 850;
    section.elevationGain = 24;
    return section;
}

class RouteScreensScreenshotTest : public testing::ThemedRouteStoresTest
{
protected:
    /// Fills the window with the widget.
    static void fill(QWidget &window, QWidget *content)
    {
        // Passing the window installs the layout on it, and a widget takes a single layout, so
        // call this once per window. Adding the content makes it a child that the window deletes.
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

    void openRoutesPage(QWidget &window)
    {
        // The lambda copies m_sampleStore as it is now; assigning the member later would not reach
        // this controller.
        auto controller = std::make_shared<MyRoutesController>(
            database(), [store = m_sampleStore] { return store; });
        // The routes are loaded before the page is built, so it starts from a finished list.
        awaitTask(controller->loadRoutes());
        MyRoutesPageServices services;
        services.controller = controller;
        services.tiles = []() -> maps::TileProvider * { return new maps::GeneratedTileProvider; };
        // A handler that does nothing still counts as one. With no handler set, the rows would
        // have no "Open" button.
        services.openRoute = [](const database::SavedRoute &) {};
        fill(window, new MyRoutesListPage({}, std::move(services)));
    }
};

TEST_F(RouteScreensScreenshotTest, MyRoutesWithRoutesAndEmpty)
{
    // This shot has to come before the first addRoute, while the list is still empty.
    shoot(QStringLiteral("my_routes_empty.png"), {900, 460}, [this](QWidget &window) {
        openRoutesPage(window);
    });

    openSampleStore();
    addRoute(QStringLiteral("ride"),
             QStringLiteral("cycling"),
             1,
             {},
             {{60.15, 24.90}, {60.18, 24.95}, {60.21, 24.93}, {60.19, 24.86}});
    addRoute(QStringLiteral("hike"), QStringLiteral("Trail Running"), 2);
    // The last point repeats the first, which closes the loop; the ride above ends away from its
    // start, and the hike is given no points.
    addRoute(
        QStringLiteral("lake"),
        QStringLiteral("running"),
        3,
        {},
        {{60.170, 24.930}, {60.175, 24.945}, {60.172, 24.960}, {60.165, 24.950}, {60.170, 24.930}});
    auto routes = awaitTask(getAllSavedRoutes(m_database));
    // Each row is read back, edited and written whole, so the columns not touched here keep what
    // addRoute stored.
    for (auto &route : routes) {
        route.name = route.id == QStringLiteral("lake") ? QStringLiteral("Lake loop")
                     : route.id == QStringLiteral("ride")
                         ? QStringLiteral("Coastal ride with a very long name that is cut")
                         : QStringLiteral("Forest trail");
        // 999.6 m lies just below a kilometre but rounds to 1000 whole metres, which puts the
        // switch between units into the picture.
        route.totalDistance = route.id == QStringLiteral("lake")   ? 5'230.0
                              : route.id == QStringLiteral("ride") ? 42'800.0
                                                                   : 999.6;
        route.elevationGain = route.id == QStringLiteral("hike") ? 0.0 : 245.0;
        awaitTask(m_database.upsert(database::SavedRoutesCompanion::wholeRow(route)));
    }
    // The lake gets three matches and the ride below gets one, while the hike has none, so the run
    // line appears in its plural, singular and empty cases.
    for (const char *session : {"a", "b", "c"})
        awaitTask(
            insertRouteSessionMatch(m_database,
                                    RouteSessionMatch{QStringLiteral("lake"),
                                                      QString::fromLatin1(session),
                                                      1.0,
                                                      common::DateTime::fromSecondsSinceEpoch(1)}));
    awaitTask(
        insertRouteSessionMatch(m_database,
                                RouteSessionMatch{QStringLiteral("ride"),
                                                  QStringLiteral("d"),
                                                  1.0,
                                                  common::DateTime::fromSecondsSinceEpoch(1)}));
    shoot(QStringLiteral("my_routes_list.png"), {900, 640}, [this](QWidget &window) {
        openRoutesPage(window);
    });
}

TEST_F(RouteScreensScreenshotTest, SectionPageWithTrendAndComparison)
{
    addRoute(QStringLiteral("lake"), QStringLiteral("running"), 1);
    const auto section = fixtureSection(QStringLiteral("hill"), QStringLiteral("Observatory hill"));
    awaitTask(insertRouteSection(m_database, section));
    // The five efforts leave out different values: e3 has no heart rate and so no power, e4 has no
    // rank, and e5 has neither time, pace nor rank.
    awaitTask(insertSectionEffort(m_database, fixtureEffort("e1", 0, 312, 158, 2)));
    awaitTask(insertSectionEffort(m_database, fixtureEffort("e2", 3, 298, 163, 1)));
    awaitTask(insertSectionEffort(m_database, fixtureEffort("e3", 9, 340, std::nullopt, 3)));
    awaitTask(insertSectionEffort(m_database, fixtureEffort("e4", 14, 355, 151, std::nullopt)));
    awaitTask(
        insertSectionEffort(m_database, fixtureEffort("e5", 20, std::nullopt, 149, std::nullopt)));
    shoot(
        QStringLiteral("section_detail_page.png"),
        {820, 1080},
        [&](QWidget &window) {
            fill(window,
                 new SectionDetailPage(
                     section, QStringLiteral("Lake loop"), sectionBlue, database()));
        },
        [](QWidget &window) {
            // Looks the chart up in the filled window. The check is needed because the page has no
            // chart when the section has no efforts.
            if (auto *chart = window.findChild<SectionTrendChart *>())
                chart->hoverController().showAtX(2);
        });
}

TEST_F(RouteScreensScreenshotTest, RouteDetailBlocks)
{
    const auto hill = fixtureSection(QStringLiteral("hill"), QStringLiteral("Observatory hill"));
    const auto bridge = fixtureSection(QStringLiteral("bridge"), QStringLiteral("Bridge sprint"));
    // e1 and e3 tie at 312 s, and e4 has no time, so it stays out of the chosen set below.
    const std::vector<database::SectionEffort> efforts{
        fixtureEffort("e1", 0, 312, 158, 2),
        fixtureEffort("e2", 3, 298, 163, 1),
        fixtureEffort("e3", 9, 312, std::nullopt, 3),
        fixtureEffort("e4", 14, std::nullopt, 151, std::nullopt),
    };
    const EffortIdSet chosen{"e1", "e2", "e3"};
    // Builds the same session id as fixtureEffort, so "e1" meets its effort while "x" finds none.
    const auto matchAt = [](const char *session, int day, std::optional<double> score) {
        return RouteSessionMatch{
            QStringLiteral("lake"),
            QStringLiteral("session-") + QString::fromLatin1(session),
            score,
            common::DateTime::fromSecondsSinceEpoch(1'741'168'800 + day * 86'400)};
    };
    shoot(QStringLiteral("route_detail_blocks.png"), {760, 760}, [&](QWidget &window) {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        column->addWidget(
            new CreationBanner(SectionCreationStep::PickingStart, SectionCreationInput::Map, {}));
        column->addWidget(new CreationBanner(
            SectionCreationStep::PickingEnd, SectionCreationInput::Elevation, {}));
        // The text is fixed but agrees with the efforts above: the best is 298 s, or 4:58, and
        // (312 + 298 + 312) / 3 is about 307 s, or 5:07.
        column->addWidget(new SectionTile(
            hill, sectionBlue, QStringLiteral("Best 4:58 · Avg 5:07 · 3 efforts"), {}));
        column->addWidget(new SectionTile(bridge, sectionAmber, QString(), {}));
        // The efforts are sorted by duration before the chosen ones are picked, so e2 with 298 s
        // leads the comparison.
        column->addWidget(new SectionComparePanel(
            hill, efforts, chosen, chosenEfforts(effortsByDuration(efforts), chosen), {}, {}));
        // The third match has neither a score nor an effort, and the bridge has no entry in the
        // effort map, so the table has empty cells to draw.
        column->addWidget(new MatchedSessionsTable(
            {matchAt("e1", 0, 0.93), matchAt("e2", 3, 1.0), matchAt("x", 5, std::nullopt)},
            {hill, bridge},
            {{QStringLiteral("hill"), efforts}},
            {sectionBlue}));
        // The stretch takes up the spare height; without it the blocks would be spread over the
        // window.
        column->addStretch(1);
    });
}

TEST_F(RouteScreensScreenshotTest, RouteDetailPage)
{
    openSampleStore();
    addRoute(QStringLiteral("lake"), QStringLiteral("running"), 1);
    std::vector<RoutePoint> points;
    for (int i = 0; i < 60; ++i) {
        // Dividing by 59.0 keeps the fraction; an integer division would give 0 up to i = 58. The
        // angle runs from 0 to 6.283, just short of a full turn, so the last point nearly meets
        // the first.
        const double t = i / 59.0 * 6.283;
        // The points form an ellipse around 60.170, 24.940, with two waves between 5 and 35 in the
        // fourth value. The last value grows by 90 a point and ends at 59 * 90 = 5310, the total
        // distance set below.
        points.push_back({i,
                          60.170 + 0.004 * std::sin(t),
                          24.940 + 0.008 * std::cos(t),
                          20.0 + 15.0 * std::sin(t * 2),
                          i * 90.0});
    }
    awaitTask(m_sampleStore->executeWithConnection(testing::WriteRoutePoints{"lake", points}));
    // Dereferencing without a check relies on the "lake" route added above.
    auto route = *awaitTask(getSavedRouteById(m_database, QStringLiteral("lake")));
    route.name = QStringLiteral("Lake loop");
    route.totalDistance = 5310;
    route.elevationGain = 118;
    awaitTask(m_database.upsert(database::SavedRoutesCompanion::wholeRow(route)));
    auto hill = fixtureSection(QStringLiteral("hill"), QStringLiteral("Observatory hill"));
    // Both ranges must stay within the 60 points, indices 0 to 59. They do not overlap, so the two
    // sections can be told apart on the route.
    hill.startIndex = 5;
    hill.endIndex = 14;
    auto bridge = fixtureSection(QStringLiteral("bridge"), QStringLiteral("Bridge sprint"));
    bridge.startIndex = 30;
    bridge.endIndex = 38;
    bridge.sortOrder = 1;
    awaitTask(insertRouteSection(m_database, hill));
    awaitTask(insertRouteSection(m_database, bridge));
    // Both efforts go to the hill, as fixtureEffort fixes the section, which leaves the bridge
    // without any.
    awaitTask(insertSectionEffort(m_database, fixtureEffort("e1", 0, 463, 158, 1)));
    awaitTask(insertSectionEffort(m_database, fixtureEffort("e2", 3, 495, 163, 2)));
    for (const char *session : {"e1", "e2"}) {
        awaitTask(insertRouteSessionMatch(
            m_database,
            RouteSessionMatch{QStringLiteral("lake"),
                              QStringLiteral("session-") + QString::fromLatin1(session),
                              0.91,
                              common::DateTime::fromSecondsSinceEpoch(1'741'168'800)}));
    }
    shoot(QStringLiteral("route_detail_page.png"), {900, 1300}, [&](QWidget &window) {
        auto *page = new RouteDetailPage(
            route,
            {.dependencies = {.database = database(), .sampleStore = m_sampleStore},
             .tiles = []() -> maps::TileProvider * { return new maps::GeneratedTileProvider; }});
        fill(window, page);
        // The load has to finish first, so that the hill and its efforts are there when its
        // comparison starts.
        awaitTask(page->controller().load());
        page->controller().startCompare(QStringLiteral("hill"));
    });
}

} // namespace
} // namespace tavrolo::routes
