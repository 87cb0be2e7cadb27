/*
 * Checks how Polar exercise JSON becomes a training session, from single durations and sample
 * lists up to the whole tree of session, sub-session and lap. The exercise tests start from one
 * complete exercise and remove or replace parts of it. Missing optional parts must still give a
 * session, while a missing or mistyped required part must give an error with a message. No bad
 * input may end in an exception.
 */
#include "features/training/polar_import/polar_exercise_parser.h"

#include "features/training/polar_import/polar_duration.h"

#include <gtest/gtest.h>

namespace tavrolo::polar_import {
namespace {

using namespace std::chrono_literals;
using common::DateTime;
using Json = nlohmann::ordered_json;

// The complete exercise the other tests alter. It mixes forms on purpose: sample types as text and
// as number, a gap in the heart rate data, a zone without a time, and a sample type that ends up
// in no series.
Json exercise()
{
    return Json::parse(R"({
        "id": "ex1",
        "start_time": "2024-03-01T10:00:00",
        "start_time_utc_offset": 120,
        "duration": "PT40M",
        "sport": "RUNNING",
        "detailed_sport_info": "ROAD_RUNNING",
        "distance": 8000,
        "calories": 510,
        "heart_rate": {"average": 145, "maximum": 171},
        "device_id": "A1B2",
        "device": "Polar Vantage V3",
        "heart_rate_zones": [
            {"index": 1, "in_zone": "PT10M"},
            {"index": 2, "in_zone": "PT30M"},
            {"index": 3}
        ],
        "samples": [
            {"sample_type": "0", "recording_rate": 1, "data": "120.7,,122"},
            {"sample_type": 1, "recording_rate": 5, "data": "36, 18"},
            {"sample_type": "99", "data": "1,2,3"}
        ],
        "route": [
            {"time": "PT0S", "latitude": 60.1, "longitude": 24.9},
            {"time": "PT1S", "latitude": 60.2, "longitude": 25}
        ],
        "training_load_pro": {"cardio-load": 55, "user-rpe": "HARD"},
        "running-index": 52
    })");
}

// Seconds are rounded to whole milliseconds, so 0.0004 s becomes 0 and 0.0005 s becomes 1 ms. Days
// count as 24 hours (P1DT2H is 26 h), minutes may exceed 59, and empty text is zero. A number of
// hours too large to represent ends at a fixed limit and does not overflow.
TEST(PolarDuration, ReadsTheIsoForms)
{
    const struct
    {
        const char *text;
        common::Microseconds expected;
    } cases[] = {
        {"PT1H2M3.5S", 1h + 2min + 3500ms},
        {"-PT30M", -30min},
        {"PT0.0004S", 0ms},
        {"PT0.0005S", 1ms},
        {"", 0ms},
        {"PT90M", 90min},
        {"P1DT2H", 26h},
        {"P2D", 48h},
        {"PT99999999999999999999999H", common::Microseconds(100'000'000'000'000'000)},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(parseDuration(QString::fromLatin1(each.text)), each.expected);
    }
}

// The time of a value is its position in the list times the recording rate, and unreadable entries
// keep their position. With rate 2, "1, x ,3" gives 1 at 0 s and 3 at 4 s. A missing, zero or
// negative rate counts as one second.
TEST(PolarSamples, GapsKeepTheirTimeStepAndAreNotStored)
{
    const auto start = DateTime::local(2024, 3, 1, 10);

    const struct
    {
        const char *sample;
        std::vector<std::pair<int, double>> expected; // seconds from start, value
    } cases[] = {
        {R"({"data": "60,,62", "recording_rate": 1})", {{0, 60}, {2, 62}}},
        {R"({"data": "60,61"})", {{0, 60}, {1, 61}}},
        {R"({"data": "60,61", "recording_rate": 0})", {{0, 60}, {1, 61}}},
        {R"({"data": "60,61", "recording_rate": -3})", {{0, 60}, {1, 61}}},
        {R"({"data": "1, x ,3", "recording_rate": 2})", {{0, 1}, {4, 3}}},
        {R"({"data": ""})", {}},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.sample);
        const auto series = parseSampleSimple(Json::parse(each.sample), start);
        // Has to stop the test on a mismatch, because the loop below indexes the expected list by
        // the size of the series.
        ASSERT_EQ(series.size(), each.expected.size());
        for (std::size_t i = 0; i < series.size(); ++i) {
            EXPECT_EQ(series.timeAt(i), start.add(std::chrono::seconds(each.expected[i].first)));
            EXPECT_EQ(series.valueAt(i), each.expected[i].second);
        }
    }
}

TEST(PolarExercise, BuildsOneSessionSubSessionAndLapUnderTheExerciseId)
{
    const auto session = parsePolarJsonSession(exercise());
    // Stops here on failure and shows the parser's reason, since everything after it reads the
    // session.
    ASSERT_TRUE(session) << session.error().message.toStdString();
    // The start time in the JSON is taken as local clock time; the offset does not shift it and is
    // kept in its own field.
    const auto start = DateTime::local(2024, 3, 1, 10);
    EXPECT_EQ(session->id(), "ex1");
    // The detailed sport name wins over the plain one for the session and the sub-session, while
    // the lap keeps the plain sport.
    EXPECT_EQ(session->type(), "ROAD_RUNNING");
    EXPECT_EQ(session->integration(), "polar");
    EXPECT_EQ(session->date(), start);
    EXPECT_EQ(session->endTime(), start.add(40min));
    // The JSON gives minutes and the field holds seconds: 120 * 60 = 7200.
    EXPECT_EQ(session->fields().startTimeUtcOffset, 7200);
    EXPECT_EQ(session->fields().hrZone1, 600);
    EXPECT_EQ(session->fields().hrZone2, 1800);
    // Zone 3 is listed without a time, which must stay distinct from a time of zero.
    EXPECT_EQ(session->fields().hrZone3, std::nullopt);
    EXPECT_EQ(session->fields().polarCardioLoad, 55.0);
    EXPECT_EQ(session->fields().userRpe, "HARD");
    EXPECT_EQ(session->fields().runningIndex, 52);
    EXPECT_EQ(session->fields().deviceId, "A1B2");
    ASSERT_TRUE(session->fields().device);
    EXPECT_EQ(session->fields().device->fields().manufacturer, "Polar");
    EXPECT_EQ(session->fields().device->fields().serialNumber, "A1B2");

    ASSERT_EQ(session->sessions().size(), 1U);
    const auto &sub = session->sessions().front();
    EXPECT_EQ(sub.id(), "ex1");
    EXPECT_EQ(sub.type(), "ROAD_RUNNING");
    ASSERT_EQ(sub.laps().size(), 1U);
    const auto &lap = sub.laps().front();
    EXPECT_EQ(lap.type(), "RUNNING");
    EXPECT_EQ(lap.hrAverage(), 145);
    // Three entries in "120.7,,122", but the empty one is not stored.
    ASSERT_EQ(lap.hrSamples().size(), 2U);
    // Heart rate loses its fraction without rounding up: 120.7 becomes 120.
    EXPECT_EQ(lap.hrSamples().valueAt(0), 120);
    // The second stored value was third in the list, so it keeps its place at 2 s.
    EXPECT_EQ(lap.hrSamples().timeAt(1), start.add(2s));
    ASSERT_EQ(lap.speedSamples().size(), 2U);
    // Speed is converted from km/h to m/s: 36 / 3.6 = 10.
    EXPECT_DOUBLE_EQ(lap.speedSamples().valueAt(0), 10.0);
    EXPECT_EQ(lap.speedSamples().timeAt(1), start.add(5s));
    EXPECT_TRUE(lap.powerSamples().isEmpty());
    EXPECT_EQ(lap.positionSamples().size(), 2U);
    // The share is taken of the time spent in all zones: 10 of 10 + 30 minutes is 25 percent.
    EXPECT_EQ(lap.hrPercentageInZones().value("zone_1"), 25.0);
    EXPECT_EQ(lap.hrPercentageInZones().value("zone_2"), 75.0);
}

TEST(PolarExercise, OptionalPartsMayBeMissing)
{
    auto minimal = exercise();
    for (const char *key : {"device",
                            "heart_rate_zones",
                            "route",
                            "training_load_pro",
                            "heart_rate",
                            "detailed_sport_info"})
        minimal.erase(key);
    minimal["samples"] = Json::array();
    // Puts the zones back with no time in them. The total is then zero, so there is nothing to
    // divide by and the percentages have to stay empty.
    minimal["heart_rate_zones"] = Json::parse(R"([{"index": 1, "in_zone": "PT0S"}])");
    const auto session = parsePolarJsonSession(minimal);
    ASSERT_TRUE(session) << session.error().message.toStdString();
    // Falls back to the plain sport once the detailed one is gone.
    EXPECT_EQ(session->type(), "RUNNING");
    EXPECT_FALSE(session->fields().device);
    // The device id is kept even when no device name came with it.
    EXPECT_EQ(session->fields().deviceId, "A1B2");
    EXPECT_EQ(session->hrAverage(), 0);
    const auto &lap = session->sessions().front().laps().front();
    EXPECT_TRUE(lap.hrSamples().isEmpty());
    EXPECT_TRUE(lap.hrPercentageInZones().isEmpty());
}

// Each case spoils one key of a valid exercise, so the failure can come from that key alone. Wrong
// types are refused and not converted: 510.5 calories or a distance of "8 km" fail the whole
// exercise.
TEST(PolarExercise, MalformedExercisesFailWithAReason)
{
    const struct
    {
        const char *name;
        const char *key;
        Json value; // null removes the key
    } cases[] = {
        {"no id", "id", nullptr},
        {"no samples", "samples", nullptr},
        {"no start", "start_time", nullptr},
        {"unreadable start", "start_time", "yesterday"},
        {"no offset", "start_time_utc_offset", nullptr},
        {"calories as real", "calories", 510.5},
        {"distance as text", "distance", "8 km"},
        {"samples not a list", "samples", "0,1"},
        {"sample without data", "samples", Json::parse(R"([{"sample_type": "0"}])")},
        {"route point without latitude", "route", Json::parse(R"([{"longitude": 1}])")},
        {"heart rate not an object", "heart_rate", 3},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        // A new copy for each case, so one broken key does not carry over to the next.
        auto broken = exercise();
        if (each.value.is_null())
            broken.erase(each.key);
        else
            broken[each.key] = each.value;
        const auto session = parsePolarJsonSession(broken);
        ASSERT_FALSE(session);
        EXPECT_FALSE(session.error().message.isEmpty());
    }
    // The top level must be an object as well.
    EXPECT_FALSE(parsePolarJsonSession(Json::array()));
}

TEST(PolarExercise, EveryTruncatedOrAlteredExerciseEndsInASessionOrAReason)
{
    const std::string text = exercise().dump();
    for (std::size_t size = 0; size < text.size(); ++size) {
        const auto truncated = Json::parse(text.substr(0, size), nullptr, false);
        if (!truncated.is_discarded())
            (void)parsePolarJsonSession(truncated);
    }
    // Every top-level key gets each of these values in turn. The results are ignored, because some
    // combinations are valid; what counts is that the parser returns and does not throw.
    const Json oddValues[] = {nullptr, true, -1, 1e308, "", Json::array(), Json::object()};
    // Kept in a variable because the loop walks over its items, which must outlive the loop and
    // stay unchanged while the copies are altered.
    const Json original = exercise();
    for (const auto &[key, value] : original.items()) {
        for (const auto &odd : oddValues) {
            auto altered = original;
            altered[key] = odd;
            (void)parsePolarJsonSession(altered);
        }
    }
}

} // namespace
} // namespace tavrolo::polar_import
