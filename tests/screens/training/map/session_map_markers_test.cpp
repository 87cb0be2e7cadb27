/*
 * Covers the markers and texts drawn on a single session's map: the marker that follows a pointer
 * time, its label, and the markers and tooltips at lap changes. The formatting helpers are tested
 * first because the labels are joined from their output. Position lookup exists twice, as a
 * prepared index and as a plain walk over the samples, and the walk serves as the reference for
 * the index, ties included.
 */
#include "screens/training/map/session_map_markers.h"

#include "features/training/sample_builders.h"

#include <gtest/gtest.h>

#include <random>

namespace tavrolo::training_map {
namespace {

using training::Lap;
using training::LapOptions;
using training::testing::atSecond;
using training::testing::lapOf;
using training::testing::seriesAt;
using training::testing::sessionOf;

// Ties latitude to time, 0.0001 degrees per second, so a found position tells which sample it came
// from: second 20 lies at 60.002.
training::Coordinate markerNorthOf(double seconds)
{
    return {60.0 + seconds * 0.0001, 25.0};
}

/// A lap with one position per listed second and the given extra samples.
Lap markerLap(const std::vector<double> &seconds, LapOptions options = {})
{
    std::vector<training::Coordinate> points;
    for (const double second : seconds)
        points.push_back(markerNorthOf(second));
    // Replaces any positions already in the options. The lap lasts 600 s whatever seconds are
    // listed.
    options.positionSamples = seriesAt(seconds, points);
    return lapOf(600, std::move(options));
}

TEST(SessionMapMarkerFormatTest, ElapsedTimes)
{
    // Hours appear from 3600 s on and aren't padded, while minutes and seconds always take two
    // digits. 3729 is 3600 + 2 × 60 + 9. A time before the start is shown as zero.
    const std::vector<std::pair<std::int64_t, QString>> cases{
        {0, "00:00"},
        {425, "07:05"},
        {3599, "59:59"},
        {3600, "1:00:00"},
        {3729, "1:02:09"},
        {36000, "10:00:00"},
        {-30, "00:00"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(formatMarkerElapsed(std::chrono::seconds(seconds)), text) << seconds;
}

TEST(SessionMapMarkerFormatTest, PaceRoundsTheWholeSecondsBeforeSplitting)
{
    // Rounding first turns 359.6 into 360, which splits into 6:00. Splitting first would leave 5
    // minutes and 59.6 seconds, which could round to an impossible 5:60.
    const std::vector<std::pair<double, QString>> cases{
        {330.0, "5:30/km"},
        {359.6, "6:00/km"},
        {359.4, "5:59/km"},
        {59.5, "1:00/km"},
        {0.0, "0:00/km"},
    };
    for (const auto &[pace, text] : cases)
        EXPECT_EQ(formatPace(pace), text) << pace;
}

TEST(SessionMapMarkerFormatTest, LabelParts)
{
    EXPECT_EQ(formatMarkerDistance(12345.0), "12.35 km");
    // A half rounds up, even where rounding to the nearest even number would give 12.
    EXPECT_EQ(formatMarkerAltitude(12.5), "Alt 13 m");
    // Speed arrives in metres per second, so 10 × 3.6 gives 36.0 km/h. With no source the text is
    // empty.
    const std::vector<std::tuple<IntensitySource, double, QString>> cases{
        {IntensitySource::heartRate, 149.5, "HR 150 bpm"},
        {IntensitySource::power, 250.4, "Power 250 W"},
        {IntensitySource::speed, 10.0, "Speed 36.0 km/h"},
        {IntensitySource::pace, 359.6, "Pace 6:00/km"},
        {IntensitySource::cadence, 90.0, "Cad 90 rpm"},
        {IntensitySource::none, 1.0, ""},
    };
    for (const auto &[source, value, text] : cases)
        EXPECT_EQ(formatMarkerIntensity(source, value), text) << text.toStdString();
}

TEST(CurrentTimeMarkerTest, PositionsCountWithinFiveSecondsInclusive)
{
    const auto session = sessionOf("running", 600, {{markerLap({0, 20, 40})}});
    const CurrentTimeMarkerIndex index(session, IntensitySource::none);
    // With samples at 0, 20 and 40, pointer 15.0 is exactly 5 s from 20 and still counts, while
    // 14.9 is 5.1 s away and finds nothing. 30 is 10 s from both neighbours.
    const std::vector<std::tuple<double, std::optional<double>>> cases{
        {25.0, 20.0},
        {15.0, 20.0},
        {14.9, std::nullopt},
        {45.0, 40.0},
        {45.1, std::nullopt},
        {-5.0, 0.0},
        {30.0, std::nullopt},
    };
    for (const auto &[pointer, at] : cases) {
        const auto position = index.position(atSecond(pointer));
        EXPECT_EQ(position.has_value(), at.has_value()) << pointer;
        if (position && at) {
            EXPECT_DOUBLE_EQ(position->latitude, markerNorthOf(*at).latitude) << pointer;
        }
    }
}

TEST(CurrentTimeMarkerTest, EquallyNearPositionsTakeTheLastMet)
{
    // 10 s sits 4 s from both 6 and 14; the walk keeps the later one met, which here is the
    // earlier time because the second lap holds it.
    const auto session = sessionOf("running", 600, {{markerLap({14}), markerLap({6})}});
    const CurrentTimeMarkerIndex index(session, IntensitySource::none);
    const auto position = index.position(atSecond(10));
    ASSERT_TRUE(position);
    EXPECT_DOUBLE_EQ(position->latitude, markerNorthOf(6).latitude);
    EXPECT_EQ(position, nearestPositionByWalk(session, atSecond(10)));
}

TEST(CurrentTimeMarkerTest, TheIndexAgreesWithTheWalk)
{
    // Laps out of order, repeated times and random gaps: every search must pick what the walk
    // over every sample picks.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> second(0, 120);
    std::vector<Lap> laps;
    for (int lap = 0; lap < 4; ++lap) {
        std::vector<double> seconds;
        std::vector<double> values;
        for (int i = 0; i < 15; ++i) {
            seconds.push_back(second(random));
            // Each value is unique, for example 203 for sample 3 of lap 2. Samples with equal
            // times have equal positions here, so the heart rate value is what reveals which of
            // them was picked.
            values.push_back(lap * 100 + i);
        }
        LapOptions options;
        options.hrSamples =
            seriesAt(seconds, std::vector<std::int64_t>(values.begin(), values.end()));
        laps.push_back(markerLap(seconds, options));
    }
    const auto session = sessionOf("running", 600, {laps});
    const CurrentTimeMarkerIndex index(session, IntensitySource::heartRate);
    // Filled in the same lap and sample order as the walk, because ties depend on which sample is
    // met last. The list is finished before the searches begin.
    TimeSortedSamples hr;
    for (const Lap &lap : laps) {
        for (std::size_t i = 0; i < lap.hrSamples().size(); ++i)
            hr.add(lap.hrSamples().micros()[i], static_cast<double>(lap.hrSamples().valueAt(i)));
    }
    hr.finish();
    // Half-second steps over whole-second samples hit exact midpoints, which produces ties. The
    // range also runs 10 s past both ends of the possible sample times.
    for (double pointer = -10.0; pointer <= 130.0; pointer += 0.5) {
        const auto time = atSecond(pointer);
        EXPECT_EQ(index.position(time), nearestPositionByWalk(session, time)) << pointer;
        // Without a distance limit a filled list has a nearest sample for every pointer, unlike
        // the position lookup with its five seconds.
        const auto *nearest = hr.nearest(time.microsecondsSinceEpoch(), std::nullopt, false);
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(nearest->value,
                  nearestSampleInSession(session, MarkerSeries::heartRate, time).value())
            << pointer;
    }
}

TEST(CurrentTimeMarkerTest, TheLabelJoinsWhatTheSessionHas)
{
    // Each series has samples at 0 and 300 s, so a pointer at 299 takes the second one: 1234 m,
    // 12.4 m and 150 bpm.
    LapOptions options;
    options.distanceSamples = seriesAt<double>({0, 300}, {0.0, 1234.0});
    options.altitudeSamples = seriesAt<double>({0, 300}, {10.0, 12.4});
    options.hrSamples = seriesAt<std::int64_t>({0, 300}, {120, 150});
    const auto session = sessionOf("running", 600, {{markerLap({0, 300}, options)}});
    EXPECT_EQ(buildCurrentTimeMarkerLabel(atSecond(299), IntensitySource::heartRate, session),
              "04:59  |  1.23 km  |  Alt 12 m  |  HR 150 bpm");
    // The altitude shows once, as its own part.
    EXPECT_EQ(buildCurrentTimeMarkerLabel(atSecond(299), IntensitySource::altitude, session),
              "04:59  |  1.23 km  |  Alt 12 m");
    // A series the session lacks adds nothing.
    EXPECT_EQ(buildCurrentTimeMarkerLabel(atSecond(3599), IntensitySource::power, session),
              "59:59  |  1.23 km  |  Alt 12 m");
    EXPECT_EQ(buildCurrentTimeMarkerLabel(atSecond(3600), IntensitySource::none, session),
              "1:00:00  |  1.23 km  |  Alt 12 m");
}

TEST(LapChangeMarkersTest, OneMarkerAtTheEndOfEveryLapButTheLast)
{
    EXPECT_TRUE(lapChangeMarkers(sessionOf("running", 600, {{markerLap({0, 10})}})).empty());
    // The first lap lists its seconds out of order, yet its marker must sit at 20, the latest
    // time, not at 10, the last one listed.
    const auto three = lapChangeMarkers(sessionOf(
        "running", 600, {{markerLap({20, 0, 10}), markerLap({30, 40}), markerLap({50})}}));
    ASSERT_EQ(three.size(), 2U);
    EXPECT_EQ(three[0].lapNumber, 1);
    EXPECT_EQ(three[0].position, (maps::GeoPoint{markerNorthOf(20).latitude, 25.0}));
    EXPECT_EQ(three[1].lapNumber, 2);
    EXPECT_EQ(three[1].position, (maps::GeoPoint{markerNorthOf(40).latitude, 25.0}));
    // A lap without positions has no marker and the next keeps its number.
    const auto gap = lapChangeMarkers(
        sessionOf("running", 600, {{markerLap({}), markerLap({5}), markerLap({9})}}));
    // Of the three laps, the first has no position to mark and the last never gets a marker, which
    // leaves lap 2 alone.
    ASSERT_EQ(gap.size(), 1U);
    EXPECT_EQ(gap[0].lapNumber, 2);
}

TEST(LapChangeMarkersTest, TooltipLines)
{
    LapOptions options;
    options.paceAverage = 359.6;
    options.hrAverage = 151;
    options.totalDistance = 12345.0;
    // Lap time keeps counting minutes past the hour: 4505 s reads 75:05, where the elapsed marker
    // text would switch to hours.
    EXPECT_EQ(lapTooltipText(1, lapOf(75 * 60 + 5, options)),
              "Lap 1\nTime: 75:05\nPace: 6:00/km\nHR: 151 bpm\nDistance: 12.35 km");
    LapOptions missing;
    // An infinite pace can't be split into minutes and seconds, so it reads N/A like the averages
    // that were never set.
    missing.paceAverage = std::numeric_limits<double>::infinity();
    EXPECT_EQ(lapTooltipText(3, lapOf(59, missing)),
              "Lap 3\nTime: 0:59\nPace: N/A\nHR: N/A\nDistance: N/A");
}

} // namespace
} // namespace tavrolo::training_map
