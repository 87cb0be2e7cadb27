/*
 * Draws the map of a recorded ride in light and dark against a local tile server, and saves both
 * pictures side by side. The ride is parsed once from a fixture; each pass then builds its own
 * map, waits for tiles, grabs the picture and checks that a change of tile style builds no new
 * lines. A session without positions has to give no tile map and no size.
 */
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/map/training_session_map.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "features/training/sample_builders.h"
#include "support/event_turns.h"
#include "support/fake_http_server.h"
#include "support/fixtures.h"
#include "support/street_tile.h"
#include "tavrolo_ui_library/gallery/themed_gallery_test.h"
#include "tavrolo_ui_library/maps/network_tile_provider.h"
#include "tavrolo_ui_library/maps/tile_map_widget.h"
#include "tavrolo_ui_library/maps/tile_url_template.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::training_map {
namespace {

const QString recordedRide =
    QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");

// An unopenable file and a failed parse both give nullopt, which stops the test at its ASSERT_TRUE
// before the ride is dereferenced.
std::optional<training::TrainingSession> readRide()
{
    QFile file(tavrolo::testing::fixturePath(recordedRide));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    auto result = fit_parser::parseFit(
        fit::ByteView(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size())));
    if (!result) {
        return std::nullopt;
    }
    return *result;
}

using TrainingSessionMapScreenshotTest = gallery::ThemedGalleryTest;

TEST_F(TrainingSessionMapScreenshotTest, ARecordedRideColouredByHeartRateInLightAndDark)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const auto ride = readRide();
    ASSERT_TRUE(ride);
    tavrolo::testing::FakeHttpServer server;
    const QByteArray tile = tavrolo::testing::streetTilePng();
    // Answers every request with the same picture, whatever the tile coordinates, so the
    // background doesn't depend on a network.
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
        // Declared before the map, which holds a pointer to it: locals are destroyed in reverse
        // order, so the map goes first.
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
        // A request that has reached the server is not yet a painted tile, so the grab waits a
        // little longer and settles the events again.
        QTest::qWait(300);
        tavrolo::testing::settleEvents();
        shots[dark ? 1 : 0] = map.grab().toImage();
        // Hover-free rebuilds come from the cache.
        const int builds = map.lineBuildCount();
        // Switches to the style opposite to the theme; the picture is already taken, so only the
        // build count is affected.
        map.setTileStyle(dark ? TileStyle::light : TileStyle::dark, true);
        EXPECT_EQ(map.lineBuildCount(), builds);
    }
    const QString path =
        gallery::saveSideBySide(shots[0], shots[1], QStringLiteral("training_session_map.png"));
    EXPECT_FALSE(path.isEmpty());
}

TEST(TrainingSessionMapTest, ASessionWithoutPositionsShowsNothing)
{
    TrainingSessionMap map(
        {.session = training::testing::sessionOf("running", 60, {{}})}, nullptr, nullptr);
    EXPECT_EQ(map.tileMap(), nullptr);
    EXPECT_EQ(map.sizeHint(), QSize(0, 0));
}

} // namespace
} // namespace tavrolo::training_map
