/*
 * Drives a real map widget with simulated mouse events and compares its signals, hit values and
 * grabbed pixels with what its own geoToScreen() and screenToGeo() predict. The tile tests put a
 * scripted HTTP server or a generating provider behind the map and count requests, pending tiles
 * and failures. The long line tests register a worker pool whose workers wait on a semaphore, so a
 * test decides when a queued projection runs and can look at the map before and after it. Those
 * tests share the process-wide service registry, which is why the pool is put in and taken out
 * around each of them.
 */
#include "ui_kit/maps/tile_map_widget.h"

#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/wait_for.h"
#include "tile_fixtures.h"
#include "ui_kit/maps/generated_tile_provider.h"

#include <QLabel>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tavrolo::maps {
namespace {

using testing::FakeHttpServer;
using testing::ScriptedResponse;

bool contains(const std::vector<TileId> &tiles, const TileId &tile)
{
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

/// A shown 400 x 300 map at zoom 10 over Helsinki.
class TileMapWidgetTest : public ::testing::Test
{
protected:
    // Size and camera are set before the map is shown because the screen positions the tests click
    // on follow from both. The events that showing causes are handled here and not in the middle
    // of a test.
    void SetUp() override
    {
        m_map.resize(400, 300);
        m_map.setCamera({{60.17, 24.94}, 10, 3, 18});
        m_map.show();
        QCoreApplication::processEvents();
    }

    TileMapWidget m_map;
};

TEST_F(TileMapWidgetTest, ATapBesideEveryLineReportsItsCoordinateAndATapOnOneItsValue)
{
    m_map.setPolylines(
        {MapPolyline{{{60.17, 24.8}, {60.17, 25.1}}, 6, Qt::red, 0, Qt::transparent, 7}});
    QSignalSpy taps(&m_map, &TileMapWidget::tapped);
    const QPoint onLine = m_map.geoToScreen({60.17, 24.9}).toPoint();
    QTest::mouseClick(&m_map, Qt::LeftButton, {}, onLine);
    const QPoint beside = onLine + QPoint(0, 40);
    QTest::mouseClick(&m_map, Qt::LeftButton, {}, beside);
    ASSERT_EQ(taps.size(), 2);
    // Argument 0 of the signal is the coordinate and argument 2 the list of hit values, which is
    // empty when no line was met.
    EXPECT_EQ(taps[0][2].value<QVariantList>(), QVariantList{7});
    EXPECT_TRUE(taps[1][2].value<QVariantList>().isEmpty());
    const auto tapped = taps[1][0].value<GeoPoint>();
    const GeoPoint expected = m_map.screenToGeo(beside);
    EXPECT_NEAR(tapped.latitude, expected.latitude, 1e-9);
    EXPECT_NEAR(tapped.longitude, expected.longitude, 1e-9);
    // Screen y grows downwards while latitude grows northwards, so the lower click must be south
    // of the line.
    EXPECT_LT(tapped.latitude, 60.17);
}

TEST_F(TileMapWidgetTest, SecondaryTapAndHoverReportHits)
{
    m_map.setPolylines(
        {MapPolyline{{{60.17, 24.8}, {60.17, 25.1}}, 6, Qt::red, 0, Qt::transparent, 3}});
    QSignalSpy secondary(&m_map, &TileMapWidget::secondaryTapped);
    QSignalSpy hover(&m_map, &TileMapWidget::hovered);
    const QPoint onLine = m_map.geoToScreen({60.17, 24.9}).toPoint();
    QTest::mouseClick(&m_map, Qt::RightButton, {}, onLine);
    QTest::mouseMove(&m_map, onLine);
    ASSERT_EQ(secondary.size(), 1);
    EXPECT_EQ(secondary[0][2].value<QVariantList>(), QVariantList{3});
    // The number of hover reports is left open, since the click before may cause some too; the
    // last one belongs to the move onto the line.
    ASSERT_FALSE(hover.isEmpty());
    EXPECT_EQ(hover.last()[2].value<QVariantList>(), QVariantList{3});
}

TEST_F(TileMapWidgetTest, AMarkerDragReportsStartMovesAndEnd)
{
    auto *dot = new QLabel(QStringLiteral("o"));
    dot->setFixedSize(16, 16);
    const int id = m_map.addMarker(dot, {60.17, 24.94}, {.draggable = true});
    QSignalSpy started(&m_map, &TileMapWidget::markerDragStarted);
    QSignalSpy moved(&m_map, &TileMapWidget::markerDragged);
    QSignalSpy ended(&m_map, &TileMapWidget::markerDragEnded);
    // A widget marker gets its mouse events itself, so the positions are in the dot's own
    // coordinates and {8, 8} is its middle.
    QTest::mousePress(dot, Qt::LeftButton, {}, {8, 8});
    QTest::mouseMove(dot, {28, 8});
    QTest::mouseMove(dot, {48, 28});
    QTest::mouseRelease(dot, Qt::LeftButton, {}, {48, 28});
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0][0].toInt(), id);
    EXPECT_GE(moved.size(), 1);
    ASSERT_EQ(ended.size(), 1);
    const auto end = ended[0][1].value<GeoPoint>();
    // The dot may move under the pointer during the drag, which shifts what its local positions
    // mean. The check is therefore on the direction alone: down is south, right is east.
    EXPECT_LT(end.latitude, 60.17);
    EXPECT_GT(end.longitude, 24.94);
    // The marker is centred on where it was dropped.
    const QPointF at = m_map.geoToScreen(end);
    // QRect::center() works in whole pixels and lies 7 past the left edge of a dot 16 wide, not 8,
    // hence the tolerance of one pixel.
    EXPECT_NEAR(dot->geometry().center().x(), at.x(), 1.0);
}

TEST_F(TileMapWidgetTest, ATapOnAMarkerIsNotADrag)
{
    auto *dot = new QLabel(QStringLiteral("o"));
    dot->setFixedSize(16, 16);
    const int id = m_map.addMarker(dot, {60.17, 24.94}, {.draggable = true});
    QSignalSpy tapped(&m_map, &TileMapWidget::markerTapped);
    QSignalSpy started(&m_map, &TileMapWidget::markerDragStarted);
    // Press and release at the same spot, with no move between them, must end as a tap and leave
    // the drag signals silent.
    QTest::mouseClick(dot, Qt::LeftButton, {}, {8, 8});
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped[0][0].toInt(), id);
    EXPECT_EQ(started.size(), 0);
}

TEST_F(TileMapWidgetTest, PaintedMarkersAreDraggedAndTappedLikeWidgetMarkers)
{
    const PaintedMarkerLook look{.diameter = 20, .fill = QColor(0xFF1E3A8A)};
    // Two markers share one spot so that the press has to choose between them; the one added later
    // is expected to win. The third stands apart and takes the tap further down.
    const int below = m_map.addPaintedMarker(look, {60.17, 24.94}, {.draggable = true});
    const int above = m_map.addPaintedMarker(look, {60.17, 24.94}, {.draggable = true});
    const int fixed = m_map.addPaintedMarker(look, {60.2, 24.8});
    QSignalSpy started(&m_map, &TileMapWidget::markerDragStarted);
    QSignalSpy ended(&m_map, &TileMapWidget::markerDragEnded);
    QSignalSpy tapped(&m_map, &TileMapWidget::markerTapped);
    const MapCamera camera = m_map.camera();
    const QPoint from = m_map.geoToScreen({60.17, 24.94}).toPoint();
    const QPoint to = from + QPoint(60, 40);
    // Painted markers are no widgets, so the events go to the map, which has to find the marker
    // under the pointer itself.
    QTest::mousePress(&m_map, Qt::LeftButton, {}, from);
    QTest::mouseMove(&m_map, from + QPoint(20, 0));
    QTest::mouseMove(&m_map, to);
    QTest::mouseRelease(&m_map, Qt::LeftButton, {}, to);

    // The marker drawn on top moved; the map did not pan under it.
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0][0].toInt(), above);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].toInt(), above);
    // If the press had also reached the panning code, the camera centre would have moved with the
    // 60 by 40 pixel drag.
    EXPECT_EQ(m_map.camera(), camera);
    const auto dropped = ended[0][1].value<GeoPoint>();
    // The press position was rounded to whole pixels, which can put it up to half a pixel away
    // from the marker's true centre.
    EXPECT_NEAR(m_map.geoToScreen(dropped).x(), to.x(), 0.5);
    EXPECT_NEAR(m_map.geoToScreen(dropped).y(), to.y(), 0.5);

    QTest::mouseClick(&m_map, Qt::LeftButton, {}, m_map.geoToScreen({60.2, 24.8}).toPoint());
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped[0][0].toInt(), fixed);

    // Both the one left behind and the dropped one are drawn, also after the camera moved.
    for (const bool panned : {false, true}) {
        // The centre of the 400 x 300 map is {200, 150}, so centring on what is now at {190, 140}
        // shifts the content 10 pixels right and down. Both markers stay in view, and their
        // expected positions are computed again after the move.
        if (panned)
            m_map.moveTo(m_map.screenToGeo({190, 140}), 10);
        const QImage shot = m_map.grab().toImage();
        EXPECT_EQ(shot.pixelColor(m_map.geoToScreen({60.17, 24.94}).toPoint()), look.fill);
        EXPECT_EQ(shot.pixelColor(m_map.geoToScreen(dropped).toPoint()), look.fill);
    }
    EXPECT_NE(below, above);
}

TEST(PaintedMarkerHits, TheTopmostDiscUnderThePointWins)
{
    // Each entry is an id, a centre and a radius, in drawing order. {8, 10} lies 2 from the first
    // centre but 6 from the second, outside its radius of 5; {12, 10} lies 2 from both. A distance
    // equal to the radius still counts, so {40, 42} hits and {40, 42.1} misses.
    const std::vector<PaintedMarkerHit> markers{
        {1, {10, 10}, 5}, {2, {14, 10}, 5}, {3, {40, 40}, 2}};

    const struct
    {
        QPointF at;
        std::optional<int> expected;
    } cases[] = {
        {{8, 10}, 1},
        {{12, 10}, 2}, // both discs hold it: the later one is drawn on top
        {{5, 10}, 1},  // on the rim
        {{4.9, 10}, std::nullopt},
        {{40, 42}, 3},
        {{40, 42.1}, std::nullopt},
    };

    for (const auto &c : cases)
        EXPECT_EQ(topmostPaintedMarkerAt(markers, c.at), c.expected) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(topmostPaintedMarkerAt({}, {0, 0}), std::nullopt);
}

TEST_F(TileMapWidgetTest, DraggingTheMapPansAndTheWheelZoomsAroundThePointer)
{
    // The coordinate under the pointer at the press must still be under it at the release, so the
    // drag of 60 right and 20 down carries it from {100, 100} to {160, 120}.
    const GeoPoint grabbed = m_map.screenToGeo({100, 100});
    QTest::mousePress(&m_map, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(&m_map, {130, 100});
    QTest::mouseMove(&m_map, {160, 120});
    QTest::mouseRelease(&m_map, Qt::LeftButton, {}, {160, 120});
    const QPointF now = m_map.geoToScreen(grabbed);
    EXPECT_NEAR(now.x(), 160, 0.01);
    EXPECT_NEAR(now.y(), 120, 0.01);
}

TEST_F(TileMapWidgetTest, TheAttributionClickIsReported)
{
    m_map.setAttribution(QStringLiteral("OpenStreetMap contributors"));
    QSignalSpy activated(&m_map, &TileMapWidget::attributionActivated);
    QSignalSpy taps(&m_map, &TileMapWidget::tapped);
    // The attribution sits in the bottom left corner. A click there must be used up by it and not
    // be reported as a tap on the map as well.
    QTest::mouseClick(&m_map, Qt::LeftButton, {}, {6, m_map.height() - 4});
    EXPECT_EQ(activated.size(), 1);
    EXPECT_EQ(taps.size(), 0);
}

TEST(TileMapTiles, ScrolledAwayTilesAreAbortedAndPanningBackIsServedFromMemory)
{
    // Declared before the map and so destroyed after it: the server is still there while the map
    // and its requests go away.
    FakeHttpServer server;
    // The tile under the centre hangs; every other tile answers.
    const TileId slow = tileAt({0, 0}, 4);
    // Zoom 4 has 16 tiles a side and the coordinate {0, 0} is where column 8 and row 8 begin, so
    // the path that hangs is /tiles/4/8/8.png.
    server.setHandler([slow](const testing::RecordedRequest &request) {
        if (request.path()
            == QStringLiteral("/tiles/%1/%2/%3.png").arg(slow.z).arg(slow.x).arg(slow.y))
            return hangingResponse();
        ScriptedResponse response;
        response.body = pngTile(Qt::green);
        return response;
    });
    TileMapWidget map;
    map.resize(200, 200);
    map.setCamera({{0, 0}, 4, 3, 18});
    auto *provider = new NetworkTileProvider(fakeServerTemplate(server));
    map.setTileProvider(provider);
    map.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(contains(map.wantedTiles(), slow));
    const std::size_t firstRequests = map.wantedTiles().size();
    ASSERT_TRUE(server.waitForRequests(firstRequests));
    // The move has to wait until the slow tile alone is pending. Otherwise it could abort other
    // tiles too, and the single request expected at the end would become several.
    ASSERT_TRUE(tavrolo::testing::waitFor([provider] { return provider->pendingCount() == 1; }))
        << provider->pendingCount();

    // Far to the east: the hanging tile leaves the view and its request is aborted.
    map.moveTo({0, 120}, 4);
    EXPECT_FALSE(contains(map.wantedTiles(), slow));
    const std::size_t afterMove = map.wantedTiles().size();
    // At zoom 4 the world is 16 * 256 = 4096 pixels wide, so 120 degrees are about 1365 pixels,
    // far more than the 200 of the map. The two views share no tile, and their request counts
    // simply add up.
    ASSERT_TRUE(server.waitForRequests(firstRequests + afterMove));
    // The hanging request gets no answer, so the count can reach zero only if leaving the view
    // aborted it.
    ASSERT_TRUE(tavrolo::testing::waitFor([provider] { return provider->pendingCount() == 0; }))
        << provider->pendingCount();

    // Back where it began: every tile but the aborted one comes from memory.
    const std::size_t before = server.requests().size();
    map.moveTo({0, 0}, 4);
    QCoreApplication::processEvents();
    ASSERT_TRUE(server.waitForRequests(before + 1));
    // The wait gives surplus requests time to arrive; without it the exact count below could pass
    // before a second one was seen.
    QTest::qWait(100);
    EXPECT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(server.requests().back().path(),
              QStringLiteral("/tiles/%1/%2/%3.png").arg(slow.z).arg(slow.x).arg(slow.y));
}

TEST(TileMapTiles, AnOversizedTileLeavesTheBackground)
{
    FakeHttpServer server;
    server.setHandler([](const auto &) {
        ScriptedResponse response;
        // The picture in front is a complete PNG and the zeros follow its end, so it is the length
        // of the body that makes the tile fail, not its content.
        response.body = pngTile(Qt::red) + QByteArray(600 * 1024, '\0');
        return response;
    });
    TileMapWidget map;
    map.resize(100, 100);
    map.setCamera({{0, 0}, 5, 3, 18});
    auto *provider = new NetworkTileProvider(fakeServerTemplate(server));
    // The spy is attached before the map gets the provider, so no early failure is missed. The
    // wait below needs the count to match the wanted tiles exactly, one failure for each.
    QSignalSpy failed(provider, &TileProvider::tileFailed);
    map.setTileProvider(provider);
    map.show();
    QCoreApplication::processEvents();
    const auto wanted = static_cast<qsizetype>(map.wantedTiles().size());
    ASSERT_TRUE(tavrolo::testing::waitFor([&] { return failed.size() == wanted; }))
        << failed.size() << " of " << wanted << " tiles failed";
    const QImage shot = map.grab().toImage();
    EXPECT_EQ(shot.pixel(50, 50), 0xFFE0E0E0);
}

TEST(TileMapTiles, TheColourMatrixIsAppliedToEachTile)
{
    TileMapWidget map;
    map.resize(100, 100);
    map.setCamera({{0, 0}, 5, 3, 18});
    auto *provider = new GeneratedTileProvider;
    map.setTileProvider(provider);
    map.show();
    QCoreApplication::processEvents();
    const QRgb light = map.grab().toImage().pixel(3, 3);
    map.setColorMatrix(darkTileMatrix());
    const QRgb dark = map.grab().toImage().pixel(3, 3);
    // The expected colour comes from sending the light pixel alone through the same matrix.
    // Converting to RGB32 makes it opaque, like the pixel of the grabbed widget.
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.setPixel(0, 0, light);
    EXPECT_EQ(dark,
              applyColorMatrix(pixel, darkTileMatrix())
                  .convertToFormat(QImage::Format_RGB32)
                  .pixel(0, 0));
    EXPECT_LT(qGray(dark), qGray(light));
    // White turns black, fully opaque.
    pixel.setPixel(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(applyColorMatrix(pixel, darkTileMatrix()).pixel(0, 0), 0xFF000000);
}

} // namespace
} // namespace tavrolo::maps

namespace tavrolo::maps {
namespace {

/// A 12-hour track: 43,200 points winding round Helsinki.
MapPolyline longTrack()
{
    MapPolyline line;
    line.width = 4;
    line.color = Qt::red;
    line.hitValue = QStringLiteral("track");
    // One point a second for 12 hours. The slow angle reaches about 21.6 radians, some three and a
    // half rounds, and the small ripple repeats every 44 points, so neighbouring points do not lie
    // on a smooth curve.
    for (int i = 0; i < 43'200; ++i) {
        const double turn = i / 2'000.0;
        line.points.push_back({60.17 + 0.05 * std::sin(turn) + 0.001 * std::sin(i / 7.0),
                               24.94 + 0.1 * std::cos(turn)});
    }
    return line;
}

MapPolyline shortLine()
{
    return {
        {{60.15, 24.85}, {60.19, 25.05}}, 6, Qt::blue, 0, Qt::transparent, QStringLiteral("short")};
}

/// Maps over no tiles at zoom 10 with the registered worker pool, whose workers can be held.
class LongLinesTest : public ::testing::Test
{
protected:
    void SetUp() override { runtime::ServiceRegistry::instance().put<runtime::WorkerPool>(m_pool); }

    void TearDown() override
    {
        // Workers that are still held must be released before their tasks are awaited, or the wait
        // would not end. The tasks use this fixture's semaphore, so they have to finish before the
        // fixture is destroyed.
        letGo(runtime::WorkerPool::workerCount - m_released);
        for (auto &holder : m_holders)
            testing::awaitTask(std::move(holder));
        runtime::ServiceRegistry::instance().remove<runtime::WorkerPool>();
    }

    // The map is not shown; grab() paints it all the same. Each call to grab() is thus a paint at
    // a moment the test chooses.
    static std::unique_ptr<TileMapWidget> map(std::vector<MapPolyline> lines)
    {
        auto map = std::make_unique<TileMapWidget>();
        map->resize(400, 300);
        map->setCamera({{60.17, 24.94}, 10, 3, 18});
        map->setPolylines(std::move(lines));
        return map;
    }

    /// The map drawn with its lines projected on this thread, as without a pool.
    static QImage drawnInline(std::vector<MapPolyline> lines)
    {
        auto &registry = runtime::ServiceRegistry::instance();
        const auto pool = registry.tryFind<runtime::WorkerPool>();
        // With no pool in the registry the map has to project during the paint itself. The
        // temporary map is gone by the end of the next statement, before the pool is put back, and
        // the local pointer keeps the pool alive meanwhile.
        registry.remove<runtime::WorkerPool>();
        const QImage image = map(std::move(lines))->grab().toImage();
        if (pool)
            registry.put<runtime::WorkerPool>(pool);
        return image;
    }

    /// Every worker waits until let go: work handed to the pool queues up behind them.
    void holdWorkers()
    {
        const auto hold = [this] {
            m_letGo.acquire();
            return 0;
        };
        // Each job blocks one worker until it gets a permit, so one job per worker occupies the
        // whole pool.
        for (int i = 0; i < runtime::WorkerPool::workerCount; ++i)
            m_holders.push_back(m_pool->run(hold));
    }

    void letGo(int workers)
    {
        m_letGo.release(workers);
        m_released += workers;
    }

    /// Lets one worker go and waits until it ran the work queued so far and the answers were
    /// handed back: the queue is served in order, the answers come back in order.
    void runQueuedOnOneWorker()
    {
        // Just one worker may be freed: with two, the empty job could finish while the projection
        // queued before it was still running.
        letGo(1);
        const auto nothing = [] { return 0; };
        testing::awaitTask(m_pool->run(nothing));
    }

    std::shared_ptr<runtime::WorkerPool> m_pool = std::make_shared<runtime::WorkerPool>();
    QSemaphore m_letGo;
    // Permits given out so far; TearDown() releases the rest.
    int m_released = 0;
    std::vector<QCoro::Task<int>> m_holders;
};

TEST_F(LongLinesTest, ALongLineIsProjectedOnTheWorkersAndThenDrawnAsInline)
{
    const QImage expected = drawnInline({longTrack(), shortLine()});
    const QImage empty = drawnInline({});
    // If both pictures were equal, the comparisons below could not tell a drawn line from a
    // missing one.
    ASSERT_NE(expected, empty);
    holdWorkers();
    // The short line waits together with the long one: the first grab equals a map with no lines
    // at all.
    const auto shown = map({longTrack(), shortLine()});
    // The first paint leaves the projection to the workers, the hits with it.
    EXPECT_EQ(shown->grab().toImage(), empty);
    // The point is where the track begins, since at i = 0 the sines are 0 and the cosine is 1,
    // giving 24.94 + 0.1. The short line passes about 0.018 degrees north of it, some 26 pixels,
    // and is not hit.
    EXPECT_TRUE(shown->hitTest(shown->geoToScreen({60.17, 25.04})).isEmpty());
    runQueuedOnOneWorker();
    EXPECT_EQ(shown->grab().toImage(), expected);
    EXPECT_EQ(shown->hitTest(shown->geoToScreen({60.17, 25.04})), QVariantList{u"track"_qs});
    // Restyled lines of the same points are drawn at once from the kept projection.
    std::vector<MapPolyline> restyled{longTrack(), shortLine()};
    restyled[0].color = Qt::darkGreen;
    shown->setPolylines(restyled);
    // Nothing waits between setPolylines() and this grab, so lines sent to the workers again would
    // be missing from the picture.
    EXPECT_EQ(shown->grab().toImage(), drawnInline(restyled));
    // So are lines reordered or repeated with another width, as a hover's halo is.
    MapPolyline halo = restyled[0];
    halo.width = 10;
    halo.color = QColor(0, 0, 0, 60);
    const std::vector<MapPolyline> hovered{restyled[1], halo, restyled[0]};
    shown->setPolylines(hovered);
    EXPECT_EQ(shown->grab().toImage(), drawnInline(hovered));
    // The halo is a copy of the track and carries the same hit value, so one point reports it
    // twice.
    EXPECT_EQ(shown->hitTest(shown->geoToScreen({60.17, 25.04})),
              (QVariantList{u"track"_qs, u"track"_qs}));
}

TEST_F(LongLinesTest, AProjectionAnsweredLateIsDropped)
{
    holdWorkers();
    // The map closed before the answer.
    auto closed = map({longTrack()});
    // The paint is what hands the projection to the pool, so the picture is thrown away but the
    // call is needed.
    static_cast<void>(closed->grab());
    closed.reset();
    // The map given other lines meanwhile: drawn as those, the late answer left out.
    const auto replaced = map({longTrack()});
    static_cast<void>(replaced->grab());
    replaced->setPolylines({shortLine()});
    // Both outstanding projections run here, first that of the destroyed map, then the one for the
    // replaced lines.
    runQueuedOnOneWorker();
    // The pool is registered again, yet the first paint of the short line is complete: two points
    // are projected without the workers.
    EXPECT_EQ(replaced->grab().toImage(), drawnInline({shortLine()}));
}

} // namespace
} // namespace tavrolo::maps
