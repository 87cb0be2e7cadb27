#include "screens/training/map/session_map_preparation.h"

#include "features/training/sample_builders.h"
#include "runtime/worker_pool.h"
#include "screens/training/map/training_session_map.h"
#include "support/await_task.h"
#include "ui_kit/maps/generated_tile_provider.h"
#include "ui_kit/maps/tile_map_widget.h"

#include <gtest/gtest.h>

namespace tavrolo::training_map {
namespace {

using training::Coordinate;
using training::Lap;
using training::LapOptions;
using training::TrainingSession;
using training::testing::atSecond;
using training::testing::lapOf;
using training::testing::seriesAt;
using training::testing::sessionOf;

/// A lap over [from, to) seconds with a position at each listed second, heading east.
Lap eastwardLap(std::int64_t from, std::int64_t to, const std::vector<double> &seconds)
{
    LapOptions options;
    std::vector<Coordinate> track;
    for (const double second : seconds) {
        track.push_back({61.5, 23.7 + second * 0.0002});
    }
    options.positionSamples = seriesAt(seconds, track);
    options.hrSamples =
        seriesAt<std::int64_t>(seconds, std::vector<std::int64_t>(seconds.size(), 150));
    return Lap(QStringLiteral("lap-%1").arg(from),
               atSecond(static_cast<double>(from)),
               atSecond(static_cast<double>(to)),
               std::chrono::seconds(to - from),
               std::move(options));
}

void expectSameLines(const std::vector<maps::MapPolyline> &actual,
                     const std::vector<maps::MapPolyline> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].points, expected[i].points);
        EXPECT_EQ(actual[i].width, expected[i].width);
        EXPECT_EQ(actual[i].color, expected[i].color);
        EXPECT_EQ(actual[i].borderWidth, expected[i].borderWidth);
        EXPECT_EQ(actual[i].borderColor, expected[i].borderColor);
    }
}

void expectSameCamera(const SessionCameraTarget &actual, const SessionCameraTarget &expected)
{
    EXPECT_EQ(actual.center, expected.center);
    EXPECT_EQ(actual.zoom, expected.zoom);
    EXPECT_EQ(actual.bounds, expected.bounds);
}

struct PreparationCase
{
    const char *name;
    TrainingSession session;
    std::vector<SessionSectionOverlay> overlays;
    bool hasLapColors = true;
    bool selected = false;
};

std::vector<PreparationCase> preparationCases()
{
    return {
        {"no positions", sessionOf(QStringLiteral("running"), 60, {{lapOf(60, {})}})},
        {"one position", sessionOf(QStringLiteral("running"), 60, {{eastwardLap(0, 60, {5})}})},
        {"laps joined within a minute",
         sessionOf(QStringLiteral("running"),
                   300,
                   {{eastwardLap(0, 100, {0, 40, 90}), eastwardLap(130, 300, {140, 200, 290})}})},
        {"laps a long pause apart, one without positions",
         sessionOf(
             QStringLiteral("cycling"),
             900,
             {{eastwardLap(0, 100, {0, 50}), lapOf(60, {}), eastwardLap(400, 900, {410, 800})}})},
        {"out-of-order samples, overlays and a selection",
         sessionOf(QStringLiteral("running"), 120, {{eastwardLap(0, 120, {60, 0, 30, 90, 10})}}),
         {{atSecond(0), atSecond(40), QColor(Qt::red)},
          {atSecond(50), atSecond(55), QColor(Qt::green)}},
         true,
         true},
        {"without lap colours",
         sessionOf(QStringLiteral("running"), 120, {{eastwardLap(0, 120, {0, 30, 60})}}),
         {{atSecond(0), atSecond(60), QColor(Qt::blue)}},
         false},
    };
}

SessionMapLineInput inputFor(const PreparationCase &c)
{
    SessionMapLineInput input{.session = &c.session,
                              .hasLapColors = c.hasLapColors,
                              .routeColor = defaultSessionRouteColor(false),
                              .overlays = c.overlays,
                              .primaryColor = QColor(0x21, 0x96, 0xF3)};
    if (c.selected) {
        input.selectionStart = atSecond(5);
        input.selectionEnd = atSecond(70);
    }
    return input;
}

// What the map used to work out itself, the same whether prepared here or on the pool.
TEST(SessionMapPreparationTest, ThePreparedMapEqualsWhatTheMapWorksOutItself)
{
    const auto pool = std::make_shared<runtime::WorkerPool>();
    for (const PreparationCase &c : preparationCases()) {
        SCOPED_TRACE(c.name);
        const SessionMapLineInput input = inputFor(c);
        const auto onPool =
            tavrolo::testing::awaitTask(prepareSessionMapOnPool(pool, c.session, inputFor(c)));
        const PreparedSessionMap here = prepareSessionMap(input);
        for (const PreparedSessionMap *prepared : {&here, onPool.get()}) {
            expectSameLines(prepared->lines, buildSessionMapLines(input));
            EXPECT_EQ(prepared->linesKey, sessionMapLinesKey(input));
            expectSameCamera(prepared->camera, sessionCameraTarget(c.session));
            EXPECT_EQ(prepared->lapMarkers, lapChangeMarkers(c.session));
        }
    }
}

// The map takes the prepared lines instead of walking the samples again, unless they were
// prepared for other lines than it draws.
TEST(SessionMapPreparationTest, TheMapDrawsPreparedLinesOnlyWhenTheyAreItsOwn)
{
    const TrainingSession run =
        sessionOf(QStringLiteral("running"),
                  300,
                  {{eastwardLap(0, 100, {0, 40, 90}), eastwardLap(130, 300, {140, 200, 290})}});

    const struct
    {
        const char *name;
        std::vector<SessionSectionOverlay> preparedOverlays;
        int builtByTheMap;
    } cases[] = {
        {"prepared for the map's lines", {}, 0},
        {"prepared before an overlay came", {{atSecond(0), atSecond(50), QColor(Qt::red)}}, 1},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TrainingSessionMap::Options options{.session = run};
        SessionMapLineInput preparedFor = sessionMapLineInput(options, nullptr);
        preparedFor.overlays = c.preparedOverlays;
        auto prepared = std::make_shared<PreparedSessionMap>(prepareSessionMap(preparedFor));
        // Marked, so that the drawn lines show where they came from.
        for (auto &line : prepared->lines) {
            line.width = 9.0;
        }
        options.prepared = prepared;
        TrainingSessionMap map(options, new maps::GeneratedTileProvider, nullptr);

        EXPECT_EQ(map.lineBuildCount(), c.builtByTheMap);
        const auto &drawn = map.tileMap()->polylines();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front().width == 9.0, c.builtByTheMap == 0);
        if (c.builtByTheMap == 0) {
            expectSameLines(drawn, prepared->lines);
        } else {
            expectSameLines(drawn, buildSessionMapLines(sessionMapLineInput(options, nullptr)));
        }
    }
}

} // namespace
} // namespace tavrolo::training_map
