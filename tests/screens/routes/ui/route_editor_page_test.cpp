#include "screens/routes/ui/route_editor_page.h"

#include "data/database/tavrolo_database.h"
#include "features/routes/gpx_route_files.h"
#include "features/routes/route_data_access.h"
#include "screens/routes/ui/route_editor_controller.h"
#include "screens/routes/ui/route_elevation_graph.h"
#include "screens/routes/ui/route_map_widget.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/fake_url_launcher.h"
#include "support/fixtures.h"
#include "support/street_tile.h"
#include "support/temp_app_folder.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/maps/network_tile_provider.h"
#include "ui_kit/maps/tile_map_widget.h"
#include "ui_kit/maps/tile_url_template.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::runFor;

const QString recordedTrack = QStringLiteral("gpxpy/korita-zbevnica.gpx");

std::optional<ImportedGpxRoute> readTrack()
{
    QFile file(tavrolo::testing::fixturePath(recordedTrack));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto route = importGpxRoute({QStringLiteral("korita-zbevnica.gpx"), file.readAll(), {}});
    if (!route)
        return std::nullopt;
    return route.value();
}

/// Every nth point of the track, with the last.
std::vector<RoutePointInput> thinned(const std::vector<RoutePointInput> &points, std::size_t every)
{
    std::vector<RoutePointInput> kept;
    for (std::size_t i = 0; i < points.size(); i += every)
        kept.push_back(points[i]);
    if (kept.back() != points.back())
        kept.push_back(points.back());
    return kept;
}

using ImportAnswer = common::Result<std::optional<ImportedGpxRoute>, GpxError>;

QCoro::Task<ImportAnswer> answerWith(ImportAnswer answer)
{
    co_return answer;
}

class RouteEditorPageTest : public gallery::ThemedGalleryTest
{
protected:
    void SetUp() override
    {
        ThemedGalleryTest::SetUp();
        m_server.setHandler(
            [tile = tavrolo::testing::streetTilePng()](const tavrolo::testing::RecordedRequest &) {
                tavrolo::testing::ScriptedResponse response;
                response.body = tile;
                return response;
            });
    }

    RouteEditorPageServices services(int width = 1000)
    {
        RouteEditorPageServices services;
        services.database = m_database;
        services.pathBuilder = {std::make_shared<StraightLineRoutePathBuilder>(), false};
        services.tiles = [this]() -> maps::TileProvider * { return tiles(); };
        services.windowWidth = [width] { return width; };
        services.close = [this](bool result) { m_closed = result; };
        return services;
    }

    maps::TileProvider *tiles()
    {
        return new maps::NetworkTileProvider(*maps::TileUrlTemplate::parse(
            m_server.baseUrl().toString() + u"/tiles/{z}/{x}/{y}.png"));
    }

    struct EditorShot
    {
        QSize size{};
        RouteEditorPageArguments arguments{};
        std::function<void(RouteEditorPage &)> prepare{};
        /// What the map shows.
        maps::GeoBounds view{};
        /// Looks at the shown page before it is grabbed.
        std::function<void(RouteEditorPage &)> check{};
    };

    /// The editor as a window of the shot's width shows it, once its tiles arrived.
    QImage shootEditor(const EditorShot &shot, bool dark)
    {
        m_theme->setDarkMode(dark);
        auto host = themedPage(shot.size);
        auto *page = new RouteEditorPage(shot.arguments, services(shot.size.width()), host.get());
        page->resize(host->size());
        shot.prepare(*page);
        host->show();
        runFor(50);
        page->map()->fitBounds(shot.view, {.padding = 24});
        EXPECT_TRUE(m_server.waitForRequests(4));
        runFor(400);
        if (shot.check)
            shot.check(*page);
        return host->grab().toImage();
    }

    template<typename T = QAbstractButton>
    static T *child(const QWidget &page, const char *name)
    {
        return page.findChild<T *>(QString::fromLatin1(name));
    }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::FakeHttpServer m_server;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::optional<bool> m_closed;
};

TEST_F(RouteEditorPageTest, ANewEditorStartsEmptyOverHelsinki)
{
    RouteEditorPage page({}, services());
    page.resize(1000, 700);
    page.show();
    runFor(50);
    EXPECT_EQ(child(page, "saveRoute")->text(), QStringLiteral("Save Route"));
    EXPECT_FALSE(child(page, "saveCopy")->isVisible());
    EXPECT_FALSE(child(page, "saveRoute")->isEnabled());
    EXPECT_TRUE(child<QLabel>(page, "noWaypoints")->isVisible());
    EXPECT_EQ(page.map()->camera().zoom, 5.0);
    EXPECT_EQ(page.map()->camera().center, (maps::GeoPoint{60.1699, 24.9384}));
    EXPECT_EQ(
        child<QLabel>(page, "routeSummary")->text(),
        QStringLiteral("Waypoints: 0 · Route points: 0 · Distance: 0 m · Elevation gain: 0 m"));
    // The opening snapshot: undo empties the route again.
    EXPECT_TRUE(child(page, "undo")->isEnabled());
    EXPECT_TRUE(child(page, "deletePoint")->isEnabled());
    child(page, "deletePoint")->click();
    EXPECT_TRUE(page.controller().waypoints().empty());
}

TEST_F(RouteEditorPageTest, AWaypointIsDraggedAndTappedOnTheMap)
{
    RouteEditorPage page(
        {.initialName = QStringLiteral("Loop"),
         .initialPoints = std::vector<RoutePointInput>{{60.0, 24.0}, {60.002, 24.004}}},
        services());
    page.resize(1000, 700);
    page.show();
    runFor(50);
    maps::TileMapWidget &map = *page.map();
    const QPoint second = map.geoToScreen({60.002, 24.004}).toPoint();
    const QPoint dropped = second + QPoint(40, 30);
    QTest::mousePress(&map, Qt::LeftButton, {}, second);
    QTest::mouseMove(&map, second + QPoint(20, 10));
    QTest::mouseMove(&map, dropped);
    QTest::mouseRelease(&map, Qt::LeftButton, {}, dropped);

    ASSERT_EQ(page.controller().waypoints().size(), 2u);
    const RoutePointInput &moved = page.controller().waypoints()[1];
    const QPointF at = map.geoToScreen({moved.latitude, moved.longitude});
    EXPECT_NEAR(at.x(), dropped.x(), 1.0);
    EXPECT_NEAR(at.y(), dropped.y(), 1.0);
    EXPECT_EQ(page.controller().waypoints()[0], (RoutePointInput{60.0, 24.0}));

    QTest::mouseClick(&map, Qt::LeftButton, {}, map.geoToScreen({60.0, 24.0}).toPoint());
    EXPECT_EQ(page.controller().current().selectedIndex, 0);
}

TEST_F(RouteEditorPageTest, ButtonsFollowTheWaypointsAndTheName)
{
    RouteEditorPage page({.initialName = QStringLiteral("Loop"),
                          .initialPoints = std::vector<RoutePointInput>{{60.0, 24.0}}},
                         services());
    page.resize(1000, 700);
    page.show();
    EXPECT_EQ(page.map()->camera().zoom, 13.0);
    page.controller().setPathMode(RouteEditorPathMode::followTrails);

    struct Case
    {
        const char *button;
        bool oneWaypoint;
        bool twoWaypoints;
    };

    const Case cases[] = {
        {"reverseRoute", false, true},
        {"exportGpx", false, true},
        {"generateTrailRoute", false, false}, // routing is not available
        {"saveRoute", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(child(page, c.button)->isEnabled(), c.oneWaypoint);
    }
    page.controller().addPoint(60.01, 24.0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(child(page, c.button)->isEnabled(), c.twoWaypoints);
    }
    page.controller().setRouteName(QStringLiteral("   "));
    EXPECT_FALSE(child(page, "saveRoute")->isEnabled());
}

TEST_F(RouteEditorPageTest, ThePanelMovesBelowTheMapUnderNineHundredPixels)
{
    for (const int width : {899, 900}) {
        SCOPED_TRACE(width);
        RouteEditorPage page({}, services(width));
        page.resize(width, 800);
        page.show();
        runFor(20);
        const QRect panel = child<QWidget>(page, "waypointPanel")->geometry();
        const QRect map = page.map()->parentWidget()->geometry();
        if (width < 900) {
            EXPECT_GT(panel.top(), map.bottom());
            EXPECT_EQ(panel.height(), 260);
        } else {
            EXPECT_GT(panel.left(), map.right());
            EXPECT_EQ(panel.width(), 300);
        }
    }
}

TEST_F(RouteEditorPageTest, ImportReplacesTheWaypointsInOneUndoableStep)
{
    auto withImport = services();
    std::optional<ImportAnswer> answer;
    withImport.importGpx = [&answer] { return answerWith(*answer); };
    RouteEditorPage page({.initialName = QStringLiteral("Old"),
                          .initialSportType = QStringLiteral("running"),
                          .initialPoints = std::vector<RoutePointInput>{{60.0, 24.0}}},
                         std::move(withImport));
    page.show();
    answer = common::Failure{GpxError{GpxErrorKind::InvalidXml, QStringLiteral("bad")}};
    awaitTask(page.importGpx());
    EXPECT_EQ(page.controller().waypoints().size(), 1U);

    answer = std::optional<ImportedGpxRoute>{
        ImportedGpxRoute{QStringLiteral("Coast"), {{61.0, 25.0}, {61.1, 25.1}, {61.2, 25.2}}}};
    awaitTask(page.importGpx());
    EXPECT_EQ(page.controller().waypoints().size(), 3U);
    EXPECT_EQ(page.controller().current().routeName, QStringLiteral("Coast"));
    EXPECT_EQ(page.controller().current().sportType, QStringLiteral("running"));
    EXPECT_EQ(child<kit::TavroloTextField>(page, "routeName")->text(), QStringLiteral("Coast"));
    page.controller().undo();
    EXPECT_EQ(page.controller().waypoints(), (std::vector<RoutePointInput>{{60.0, 24.0}}));
}

TEST_F(RouteEditorPageTest, SaveCopyStoresASecondRouteAndClosesThePage)
{
    database::SavedRoute existing;
    existing.id = QStringLiteral("r1");
    existing.name = QStringLiteral("Coast");
    existing.sportType = QStringLiteral("hiking");
    awaitTask(insertSavedRoute(*m_database, existing));
    RouteEditorPage page(
        {.existingRoute = existing,
         .initialPoints = std::vector<RoutePointInput>{{61.0, 25.0}, {61.1, 25.1}}},
        services());
    page.show();
    EXPECT_EQ(child(page, "saveRoute")->text(), QStringLiteral("Save Changes"));
    EXPECT_TRUE(child(page, "saveCopy")->isVisible());
    awaitTask(page.save(true));
    EXPECT_EQ(m_closed, true);
    const auto routes = awaitTask(getAllSavedRoutes(*m_database));
    ASSERT_EQ(routes.size(), 2U);
    const auto first = awaitTask(getSavedRouteById(*m_database, QStringLiteral("r1")));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->totalDistance, existing.totalDistance);
}

TEST_F(RouteEditorPageTest, TheEditorWithARecordedTrackInLightAndDark)
{
    TAVROLO_REQUIRE_FIXTURE(recordedTrack);
    const auto track = readTrack();
    ASSERT_TRUE(track);
    const EditorShot shot{
        .size = {960, 720},
        .arguments = {.initialName = track->name,
                      .initialSportType = QStringLiteral("hiking"),
                      .initialPoints = thinned(track->points, 90)},
        .prepare = [](RouteEditorPage &page) { page.controller().selectPoint(3); },
        .view = {.north = 45.464, .south = 45.367, .east = 14.168, .west = 14.003}};
    const QImage light = shootEditor(shot, false);
    const QImage dark = shootEditor(shot, true);
    EXPECT_FALSE(
        gallery::saveSideBySide(light, dark, QStringLiteral("route_editor.png")).isEmpty());
}

TEST_F(RouteEditorPageTest, ANarrowEditorWithTheStatusLineInLightAndDark)
{
    TAVROLO_REQUIRE_FIXTURE(recordedTrack);
    const auto track = readTrack();
    ASSERT_TRUE(track);
    const EditorShot shot{
        .size = {600, 900},
        .arguments = {.initialName = QStringLiteral("Korita loop"),
                      .initialPoints = thinned(track->points, 40)},
        .prepare =
            [](RouteEditorPage &page) {
                page.controller().setPathMode(RouteEditorPathMode::followTrails);
            },
        .view = {.north = 45.392, .south = 45.367, .east = 14.168, .west = 14.135},
        .check =
            [](RouteEditorPage &page) {
                EXPECT_TRUE(page.findChild<QLabel *>(QStringLiteral("routeStatus"))->isVisible());
            }};
    const QImage light = shootEditor(shot, false);
    const QImage dark = shootEditor(shot, true);
    EXPECT_FALSE(
        gallery::saveSideBySide(light, dark, QStringLiteral("route_editor_narrow.png")).isEmpty());
}

TEST_F(RouteEditorPageTest, TheRouteMapAndProfileInLightAndDark)
{
    TAVROLO_REQUIRE_FIXTURE(recordedTrack);
    const auto track = readTrack();
    ASSERT_TRUE(track);
    std::vector<maps::GeoPoint> points;
    for (const auto &point : track->points)
        points.push_back({point.latitude, point.longitude});
    const RouteSaveGeometry geometry = routeSaveGeometry(track->points);
    const int count = static_cast<int>(points.size());
    const QString path = shootInBothThemes(QStringLiteral("route_map.png"), [&](QImage &shot) {
        auto host = themedPage({620, 520});
        auto *layout = new QVBoxLayout(host.get());
        auto *map = new RouteMapWidget(
            {.points = points,
             .height = 340,
             .sectionOverlays = {{QColor(0x10, 0xB9, 0x81), count / 8, count / 3},
                                 {QColor(0xA8, 0x55, 0xF7), count / 2, count * 2 / 3}},
             .selectedStartIndex = count * 3 / 4,
             .selectedEndIndex = count * 7 / 8},
            tiles());
        layout->addWidget(map);
        const double km = geometry.points.back().distanceFromStart.value_or(0) / 1000.0;
        auto *profile =
            new RouteElevationGraph({.points = geometry.points,
                                     .sectionBands = {{km / 8, km / 3, QColor(0x10, 0xB9, 0x81)}},
                                     .selectedStartKm = km * 0.8,
                                     .selectedEndKm = km * 0.75});
        layout->addWidget(profile);
        host->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return map->isFitted(); }, 2000));
        ASSERT_TRUE(m_server.waitForRequests(4));
        runFor(400);
        EXPECT_FALSE(profile->isEmpty());
        shot = host->grab().toImage();
    });
    EXPECT_FALSE(path.isEmpty());
}

TEST_F(RouteEditorPageTest, AOnePointRouteMapOpensAtZoomFourteen)
{
    RouteMapWidget map({.points = {{60.17, 24.94}}}, tiles());
    map.resize(400, 240);
    map.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return map.isFitted(); }, 2000));
    EXPECT_EQ(map.tileMap()->camera().zoom, 14.0);
    RouteMapWidget empty({});
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));
    EXPECT_EQ(empty.tileMap(), nullptr);
}

TEST(RouteEditorPageServicesTest, TheAttributionLinkOpensOnlyWhatThePlatformCanOpen)
{
    runtime::ServiceRegistry registry;
    const auto launcher = std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    registry.put<platform::UrlLauncher>(launcher);
    const RouteEditorPageServices services = RouteEditorPageServices::fromRegistry(registry);
    ASSERT_TRUE(services.openLink);
    const QUrl page(QStringLiteral("https://www.openstreetmap.org/copyright"));
    services.openLink(page);
    launcher->canOpen = false;
    services.openLink(page);
    EXPECT_EQ(launcher->launched, std::vector{page});
    // Without a registered launcher the desktop's opens it.
    runtime::ServiceRegistry empty;
    EXPECT_TRUE(RouteEditorPageServices::fromRegistry(empty).openLink);
}

} // namespace
} // namespace tavrolo::routes
