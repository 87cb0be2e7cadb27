#include "common_components/widget_controllers/widget_controller_registry.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "features/training/recorded_session.h"
#include "features/training/sample_builders.h"
#include "runtime/service_registry.h"
#include "screens/training/map/multi_session_map.h"
#include "screens/training/map/multi_session_map_controller.h"
#include "screens/training/map/multi_session_map_edit_view.h"
#include "screens/training/map/multi_session_map_with_query.h"
#include "screens/training/map/session_map_marker_widgets.h"
#include "screens/training/map/training_session_map.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_http_server.h"
#include "support/fake_url_launcher.h"
#include "support/fixtures.h"
#include "support/street_tile.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/maps/generated_tile_provider.h"
#include "ui_kit/maps/network_tile_provider.h"
#include "ui_kit/maps/session_map_widget.h"
#include "ui_kit/maps/tile_map_widget.h"
#include "ui_kit/maps/tile_url_template.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::training_map {
namespace {

using training::testing::readRecordedRide;
using training::testing::recordedRide;

/// Serves one street tile for every request.
class StreetTiles
{
public:
    StreetTiles()
    {
        const QByteArray tile = tavrolo::testing::streetTilePng();
        m_server.setHandler([tile](const tavrolo::testing::RecordedRequest &) {
            tavrolo::testing::ScriptedResponse response;
            response.body = tile;
            return response;
        });
    }

    [[nodiscard]] maps::TileProvider *provider() const
    {
        return new maps::NetworkTileProvider(*maps::TileUrlTemplate::parse(
            m_server.baseUrl().toString() + u"/tiles/{z}/{x}/{y}.png"));
    }

    bool waitForRequests(int count) { return m_server.waitForRequests(count); }

private:
    tavrolo::testing::FakeHttpServer m_server;
};

/// The ride's position sample at the given share of its positions.
std::optional<maps::GeoPoint> positionAt(const training::TrainingSession &ride, double share)
{
    std::vector<std::pair<common::DateTime, training::Coordinate>> positions;
    for (const auto &subSession : ride.sessions()) {
        for (const auto &lap : subSession.laps()) {
            for (std::size_t i = 0; i < lap.positionSamples().size(); ++i)
                positions.emplace_back(lap.positionSamples().timeAt(i),
                                       lap.positionSamples().valueAt(i));
        }
    }
    if (positions.empty())
        return std::nullopt;
    const auto &[time, at] = positions[static_cast<std::size_t>(share * (positions.size() - 1))];
    return maps::GeoPoint{at.latitude, at.longitude};
}

std::optional<common::DateTime> timeAt(const training::TrainingSession &ride, double share)
{
    const auto &lap = ride.sessions().front().laps().front();
    if (lap.positionSamples().isEmpty())
        return std::nullopt;
    return lap.positionSamples().timeAt(
        static_cast<std::size_t>(share * (lap.positionSamples().size() - 1)));
}

using TrainingSessionMapScreenshotTest = gallery::ThemedGalleryTest;

TEST_F(TrainingSessionMapScreenshotTest, MarkersForTheCurrentTimeLapsAndTheSelection)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const auto ride = readRecordedRide();
    ASSERT_TRUE(ride);
    StreetTiles tiles;
    QImage shots[2];
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        training_notifiers::SessionSelectionNotifier notifier;
        TrainingSessionMap map({.session = *ride, .darkTheme = dark}, tiles.provider(), &notifier);
        map.resize(640, 420);
        map.show();
        map.setIntensitySource(IntensitySource::heartRate);
        tavrolo::testing::settleEvents();
        ASSERT_TRUE(tiles.waitForRequests(4));
        QTest::qWait(300);
        for (const double share : {0.2, 0.45}) {
            const auto point = positionAt(*ride, share);
            ASSERT_TRUE(point);
            emit map.tileMap()->tapped(*point, QPointF(), {});
        }
        map.setCurrentTime(timeAt(*ride, 0.7));
        tavrolo::testing::settleEvents();
        ASSERT_TRUE(map.currentTimeMarker()->isVisible());
        EXPECT_FALSE(map.currentTimeMarker()->label().isEmpty());
        QTest::qWait(200);
        shots[dark ? 1 : 0] = map.grab().toImage();
    }
    const QString path = gallery::saveSideBySide(
        shots[0], shots[1], QStringLiteral("training_session_map_markers.png"));
    EXPECT_FALSE(path.isEmpty());
}

/// A loop of 30 positions around a start, as a card row.
session_routes::TrainingSessionWithRoute
loopRow(const QString &id, const QString &type, double latitude, double longitude, double size)
{
    session_routes::TrainingSessionWithRoute row;
    row.id = id;
    row.type = type;
    row.startTime = common::DateTime::utc(2025, 3, 5, 10);
    row.endTime = row.startTime.add(std::chrono::minutes(40));
    session_routes::Track track;
    for (int i = 0; i <= 30; ++i) {
        const double angle = i * 2.0 * M_PI / 30.0;
        track.push_back(
            {latitude + size * std::sin(angle), longitude + 2.0 * size * (1.0 - std::cos(angle))});
    }
    row.routePoints = {{QStringLiteral("lap"), track}};
    row.totalDistance = 8000.0 * size / 0.004;
    session_routes::TagModel tag;
    tag.id = id + u"-tag";
    tag.tagTypeCode = QStringLiteral("commute");
    tag.customName = QStringLiteral("Commute");
    tag.color = QStringLiteral("#FFC107");
    row.tags = {tag};
    return row;
}

TEST_F(TrainingSessionMapScreenshotTest, TheSessionMapCardBody)
{
    StreetTiles tiles;
    const QString cardId = QStringLiteral("screenshot-map-card");
    const auto rows = std::vector{loopRow("a", "running", 60.170, 24.930, 0.004),
                                  loopRow("b", "running", 60.1702, 24.9302, 0.004),
                                  loopRow("c", "cycling", 60.166, 24.945, 0.006),
                                  loopRow("d", "swimming", 60.176, 24.950, 0.002)};
    QImage shots[2];
    QImage focusShots[2];
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        widget_spec::SessionMapPresentation options;
        options.coloringMode = widget_spec::MapColoringMode::SportType;
        const auto spec =
            widget_spec::TavroloWidgetSpecV2{}.copyWith({.id = cardId, .presentation = options});
        const auto controller =
            widget_controllers::getOrCreateWidgetController<MultiSessionMapWithQueryController>(
                cardId,
                [spec, rows] {
                    return std::make_shared<MultiSessionMapWithQueryController>(
                        spec,
                        [rows](auto, auto, auto)
                            -> QCoro::Task<std::vector<session_routes::TrainingSessionWithRoute>> {
                            co_return rows;
                        });
                },
                runtime::ServiceRegistry::instance());
        MultiSessionMapWithQuery body(
            cardId,
            [](const QVariantMap &) {},
            multiSessionMapBuilder([&tiles] { return tiles.provider(); }, nullptr, dark),
            runtime::ServiceRegistry::instance());
        body.resize(640, 420);
        body.show();
        tavrolo::testing::awaitTask(controller->fetchData());
        tavrolo::testing::settleEvents();
        ASSERT_EQ(body.shown(), MultiSessionMapWithQuery::Shown::Content);
        QTest::qWait(600);
        tavrolo::testing::settleEvents();
        shots[dark ? 1 : 0] = body.grab().toImage();
        // The cycling loop's card open, the running loops hovered and highlighted.
        auto *map = qobject_cast<MultiSessionMap *>(body.content());
        ASSERT_NE(map, nullptr);
        emit map->sessionMap()->map()->tapped({}, QPointF(), QVariantList{2});
        emit map->sessionMap()->map()->hovered({}, QPointF(), QVariantList{0});
        tavrolo::testing::settleEvents();
        focusShots[dark ? 1 : 0] = body.grab().toImage();
        runtime::ServiceRegistry::instance()
            .remove<widget_controllers::AbstractTavroloWidgetController>(cardId);
    }
    const QString path =
        gallery::saveSideBySide(shots[0], shots[1], QStringLiteral("session_map_card.png"));
    EXPECT_FALSE(path.isEmpty());
    EXPECT_FALSE(gallery::saveSideBySide(
                     focusShots[0], focusShots[1], QStringLiteral("session_map_card_focus.png"))
                     .isEmpty());
}

TEST_F(TrainingSessionMapScreenshotTest, ARecordedRideColouredByHeartRateInLightAndDark)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const auto ride = readRecordedRide();
    ASSERT_TRUE(ride);
    tavrolo::testing::FakeHttpServer server;
    const QByteArray tile = tavrolo::testing::streetTilePng();
    server.setHandler([tile](const tavrolo::testing::RecordedRequest &) {
        tavrolo::testing::ScriptedResponse response;
        response.body = tile;
        return response;
    });
    const auto tiles =
        *maps::TileUrlTemplate::parse(server.baseUrl().toString() + u"/tiles/{z}/{x}/{y}.png");
    QImage shots[2];
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        training_notifiers::SessionSelectionNotifier notifier;
        TrainingSessionMap map({.session = *ride,
                                .showFullScreenOption = true,
                                .onFullScreen = [] {},
                                .darkTheme = dark},
                               new maps::NetworkTileProvider(tiles),
                               &notifier);
        map.resize(640, 420);
        map.show();
        map.setIntensitySource(IntensitySource::heartRate);
        tavrolo::testing::settleEvents();
        ASSERT_TRUE(server.waitForRequests(4));
        QTest::qWait(300);
        tavrolo::testing::settleEvents();
        shots[dark ? 1 : 0] = map.grab().toImage();
        // Hover-free rebuilds come from the cache.
        const int builds = map.lineBuildCount();
        map.setTileStyle(dark ? TileStyle::light : TileStyle::dark, true);
        EXPECT_EQ(map.lineBuildCount(), builds);
    }
    const QString path =
        gallery::saveSideBySide(shots[0], shots[1], QStringLiteral("training_session_map.png"));
    EXPECT_FALSE(path.isEmpty());
}

TEST_F(TrainingSessionMapScreenshotTest, TheCardEditor)
{
    widget_spec::SessionMapPresentation options;
    options.coloringMode = widget_spec::MapColoringMode::UniquePerSession;
    const auto card =
        widget_spec::TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("editor-card"),
                                                     .title = QStringLiteral("Routes"),
                                                     .presentation = options});
    QImage shots[2];
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        MultiSessionMapEditView view(
            card, [](const auto &) {}, runtime::ServiceRegistry::instance());
        view.resize(460, 760);
        view.show();
        tavrolo::testing::settleEvents();
        shots[dark ? 1 : 0] = view.grab().toImage();
    }
    EXPECT_FALSE(
        gallery::saveSideBySide(shots[0], shots[1], QStringLiteral("session_map_editor.png"))
            .isEmpty());
}

TEST(TrainingSessionMapTest, ASessionWithoutPositionsShowsNothing)
{
    TrainingSessionMap map(
        {.session = training::testing::sessionOf("running", 60, {{}})}, nullptr, nullptr);
    EXPECT_EQ(map.tileMap(), nullptr);
    EXPECT_EQ(map.sizeHint(), QSize(0, 0));
}

training::TrainingSession lineSession(const QString &id, double latitude)
{
    training::LapOptions lap;
    lap.positionSamples = training::testing::seriesAt<training::Coordinate>(
        {0, 10, 20}, {{latitude, 25.0}, {latitude + 0.01, 25.0}, {latitude + 0.02, 25.01}});
    return training::testing::sessionOf("running", 20, {{training::testing::lapOf(20, lap)}})
        .copyWith({.id = id});
}

TEST(TrainingSessionMapTest, TheCameraMovesOnlyForAnotherSessionOrOtherOverlays)
{
    const std::vector<SessionSectionOverlay> overlays{
        {training::testing::atSecond(0), training::testing::atSecond(10), Qt::red}};
    TrainingSessionMap map({.session = lineSession("a", 60.0), .sectionOverlays = overlays},
                           new maps::GeneratedTileProvider(),
                           nullptr);
    map.resize(400, 300);
    map.show();
    tavrolo::testing::settleEvents();
    const maps::GeoPoint panned{40.0, 10.0};
    map.tileMap()->moveTo(panned, 12.0);
    // The same session with an equal list built anew.
    map.setSession(lineSession("a", 60.0), std::vector(overlays));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(map.tileMap()->camera().center, panned);
    map.setSession(lineSession("a", 60.0), {});
    tavrolo::testing::settleEvents();
    EXPECT_NE(map.tileMap()->camera().center, panned);
    map.tileMap()->moveTo(panned, 12.0);
    map.setSession(lineSession("b", 50.0), {});
    tavrolo::testing::settleEvents();
    EXPECT_NEAR(map.tileMap()->camera().center.latitude, 50.01, 0.01);
}

TEST(TrainingSessionMapTest, TheDarkTileStyleDrawsTheTilesDark)
{
    struct Case
    {
        const char *name;
        bool darkTheme;
        std::optional<TileStyle> picked;
        std::optional<bool> laterTheme;
        bool darkTiles;
    };

    const Case cases[] = {
        {"light theme", false, std::nullopt, std::nullopt, false},
        {"dark theme", true, std::nullopt, std::nullopt, true},
        {"theme turns dark", false, std::nullopt, true, true},
        {"dark picked on a light theme", false, TileStyle::dark, std::nullopt, true},
        {"light picked on a dark theme", true, TileStyle::light, std::nullopt, false},
        {"a pick outlives the theme", false, TileStyle::dark, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TrainingSessionMap map({.session = lineSession("a", 60.0), .darkTheme = c.darkTheme},
                               new maps::GeneratedTileProvider(),
                               nullptr);
        if (c.picked)
            map.setTileStyle(*c.picked, true);
        if (c.laterTheme)
            map.setDarkTheme(*c.laterTheme);
        EXPECT_EQ(map.tileMap()->colorMatrix(),
                  c.darkTiles ? std::optional(maps::darkTileMatrix()) : std::nullopt);
    }
}

TEST(TrainingSessionMapTest, TheAttributionOpensItsPageWhenThePlatformCan)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto launcher = std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    registry.put<platform::UrlLauncher>(launcher);
    TrainingSessionMap map(
        {.session = lineSession("a", 60.0)}, new maps::GeneratedTileProvider(), nullptr);
    emit map.tileMap()->attributionActivated();
    launcher->canOpen = false;
    emit map.tileMap()->attributionActivated();
    registry.remove<platform::UrlLauncher>();
    EXPECT_EQ(launcher->launched,
              std::vector{QUrl(QStringLiteral("https://www.openstreetmap.org/copyright"))});
}

} // namespace
} // namespace tavrolo::training_map
