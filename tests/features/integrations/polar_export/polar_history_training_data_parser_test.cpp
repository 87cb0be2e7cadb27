/*
 * Checks how one training file becomes a session made of one sub-session per exercise, each
 * holding laps that carry the samples. trainingFile supplies a valid file, patched applies a JSON
 * Patch to it, and parseFile parses it without bounds and unwraps the result. Later tests follow
 * the data downwards, from exercise ends to automatic laps and then to the samples and route
 * points shared out by time. The last ones cover sport names, loads, bounds, malformed shapes and
 * altered texts.
 */
#include "features/integrations/polar_export/polar_history_training_data_parser.h"

#include "features/training/polar_import/polar_duration.h"
#include "tests/features/integrations/polar_export/mutated_texts.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::polar_export {
namespace {

using common::DateTime;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// The session id is this file name without its directory and extension, and sub-session and lap
// ids are built on it. Changing the path changes the ids expected below.
const QString kPath = QStringLiteral("export/training-session-2024-05-03-S.json");

// A 10-minute run from 08:00 with one exercise; tests patch what they need.
Json trainingFile()
{
    // Session and exercise carry slightly different figures, such as a heart rate of 140.7 against
    // 141.9, so a test can tell which level a result was read from.
    return Json::parse(R"({
        "startTime": "2024-05-03T08:00:00", "stopTime": "2024-05-03T08:10:00",
        "durationMillis": 600000, "distanceMeters": 2000, "calories": 120.9,
        "hrAvg": 140.7, "hrMax": 170, "timezoneOffsetMinutes": 180, "deviceId": "A1B2",
        "exercises": [{
            "startTime": "2024-05-03T08:00:00", "stopTime": "2024-05-03T08:10:00",
            "sport": {"id": 26}, "distanceMeters": 2000, "calories": 120,
            "heartRate": {"avg": 141.9, "max": 171}, "speed": {"avg": 12, "max": 18},
            "statistics": [{"type": "CADENCE", "avg": 80, "max": 90},
                           {"type": "ALTITUDE", "avg": 20, "max": 30, "min": 10}]
        }]})");
}

training::TrainingSession parseFile(const Json &file)
{
    auto session = parseTrainingSessionFile(file, kPath, std::nullopt, std::nullopt);
    // An empty result turns into an exception, so callers can use the session without checking for
    // one.
    if (!session)
        throw std::runtime_error("no session");
    return *session;
}

Json patched(const char *patch)
{
    return trainingFile().patch(Json::parse(patch));
}

TEST(PolarHistoryTrainingDataParser, SessionSubSessionAndWholeExerciseLap)
{
    const auto session = parseFile(trainingFile());
    const auto &fields = session.fields();
    EXPECT_EQ(fields.id, "training-session-2024-05-03-S");
    EXPECT_EQ(fields.type, "running");
    EXPECT_EQ(fields.integration, "polar");
    EXPECT_EQ(fields.date, DateTime::local(2024, 5, 3));
    EXPECT_EQ(fields.duration, 600s);
    EXPECT_EQ(fields.caloriesTotal, 120);
    EXPECT_EQ(fields.hrAverage, 140);
    EXPECT_EQ(fields.startTimeUtcOffset, 180 * 60);
    ASSERT_TRUE(fields.device);
    EXPECT_EQ(fields.device->fields().manufacturer, "polar");
    EXPECT_EQ(fields.device->fields().product, "A1B2");
    EXPECT_FALSE(fields.polarCardioLoad);
    EXPECT_FALSE(fields.userRpe);

    ASSERT_EQ(fields.sessions.size(), 1u);
    const auto &sub = fields.sessions[0].fields();
    EXPECT_EQ(sub.id, "training-session-2024-05-03-S_0");
    EXPECT_EQ(sub.hrAverage, 141);
    EXPECT_DOUBLE_EQ(sub.speedAvg, 12 / 3.6);
    EXPECT_EQ(sub.cadenceMax, 90);
    EXPECT_EQ(sub.altitudeMin, 10);
    ASSERT_EQ(sub.laps.size(), 1u);
    const auto &lap = sub.laps[0].fields();
    EXPECT_EQ(lap.id, "training-session-2024-05-03-S_0_0");
    EXPECT_EQ(lap.duration, 600s);
    EXPECT_DOUBLE_EQ(lap.paceAverage, 1000 / (12 / 3.6));
    EXPECT_DOUBLE_EQ(lap.paceMax, 1000 / (18 / 3.6));
    EXPECT_EQ(lap.totalDistance, 2000);
}

// When the last exercise stops more than 60 s before the session, its end moves to the session's
// end, and its lap ends there too; at exactly 60 s it stays. The first exercise keeps its end of
// 08:02 although the next starts three minutes later.
TEST(PolarHistoryTrainingDataParser, LastExerciseEndAndLapIdsOfTwoExercises)
{
    // The second exercise stops 61 s (or 60 s) before the session.
    const struct
    {
        const char *secondStop;
        DateTime expectedStop;
    } cases[] = {
        {"2024-05-03T08:08:59", DateTime::local(2024, 5, 3, 8, 10)},
        {"2024-05-03T08:09:00", DateTime::local(2024, 5, 3, 8, 9)},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.secondStop);
        Json file = trainingFile();
        Json first = file["exercises"][0];
        first["stopTime"] = "2024-05-03T08:02:00";
        Json second = first;
        second["startTime"] = "2024-05-03T08:05:00";
        second["stopTime"] = each.secondStop;
        second.erase("sport");
        second["detailedSportInfo"] = "";
        // An empty detailedSportInfo does not count as a sport, and an unknown sport name yields
        // "generic". The session itself still becomes "multisport".
        second["sport"] = "no_such_sport";
        file["exercises"] = Json::array({first, second});
        const auto session = parseFile(file);
        EXPECT_EQ(session.fields().type, "multisport");
        const auto &subs = session.fields().sessions;
        ASSERT_EQ(subs.size(), 2u);
        EXPECT_EQ(subs[0].fields().endTime, DateTime::local(2024, 5, 3, 8, 2));
        EXPECT_EQ(subs[1].fields().endTime, each.expectedStop);
        EXPECT_EQ(subs[1].fields().type, "generic");
        // The last number of a lap id does not restart with each exercise: the only lap of the
        // second exercise ends in _1, not _0.
        EXPECT_EQ(subs[1].fields().laps[0].fields().id, "training-session-2024-05-03-S_1_1");
        EXPECT_EQ(subs[1].fields().laps[0].fields().endTime, each.expectedStop);
    }
}

// The exercise lasts 600 s. Laps of 300 s and 298 s leave 2 s, which gets a lap of its own with
// the remaining 2000 - 900 - 800 = 300 m; a gap of 1 s gets none. In the last case the laps add up
// to 2700 m, and the remainder is held at 0 instead of -700.
TEST(PolarHistoryTrainingDataParser, AutomaticLapsAndTheRemainderLap)
{
    const struct
    {
        const char *name;
        const char *laps;
        std::size_t count;
        double restDistance;
    } cases[] = {
        {"2 s uncovered adds a remainder",
         R"([{"durationMillis": 300000, "distanceMeters": 900}, {"duration": "PT4M58S", "distance": 800}])",
         3,
         300},
        {"1 s uncovered adds none",
         R"([{"durationMillis": 300000, "distanceMeters": 900}, {"duration": "PT4M59S", "distance": 800}])",
         2,
         0},
        {"laps over the distance leave a remainder of 0",
         R"([{"durationMillis": 300000.9, "distanceMeters": 1900}, {"duration": 200000, "distance": 800}])",
         3,
         0},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        Json file = trainingFile();
        // The laps sit in an autoLaps member inside laps here, while the next test puts autoLaps
        // directly on the exercise; the parser takes both. The cases also mix duration as
        // milliseconds with duration as ISO text.
        file["exercises"][0]["laps"] = Json{{"autoLaps", Json::parse(each.laps)}};
        const auto session = parseFile(file);
        const auto &laps = session.fields().sessions[0].fields().laps;
        ASSERT_EQ(laps.size(), each.count);
        EXPECT_EQ(laps[0].fields().endTime, DateTime::local(2024, 5, 3, 8, 5));
        EXPECT_EQ(laps[1].fields().startTime, laps[0].fields().endTime);
        if (each.count == 3) {
            EXPECT_EQ(laps[2].fields().id, "training-session-2024-05-03-S_0_2");
            EXPECT_EQ(laps[2].fields().endTime, DateTime::local(2024, 5, 3, 8, 10));
            EXPECT_EQ(laps[2].fields().totalDistance, each.restDistance);
            // The remainder lap has no figures of its own in the input, so it shows the average of
            // the exercise, 141.
            EXPECT_EQ(laps[2].fields().hrAverage, 141);
        }
    }
}

TEST(PolarHistoryTrainingDataParser, SamplesAndRouteGoToTheLapOfTheirTime)
{
    Json file = trainingFile();
    auto &exercise = file["exercises"][0];
    exercise["autoLaps"] =
        Json::parse(R"([{"durationMillis": 300000}, {"durationMillis": 300000}])");
    // A value's time is the series start plus its index times the interval. The null is dropped
    // but still takes up its step, so 150 falls on 08:10 and not on 08:05. The plain numbers under
    // LOCATION yield no position, and the interval of 0 yields no power sample.
    exercise["samples"] = Json::parse(R"({"samples": [
        {"type": "HEART_RATE", "intervalMillis": 300000, "values": [100.9, null, 150]},
        {"type": "SPEED", "intervalMillis": 300000, "values": [0, 36]},
        {"type": "LOCATION", "intervalMillis": 1000, "values": [60.1, 24.9]},
        {"type": "RECORDED_ROUTE", "intervalMillis": 300000, "startTime": "2024-05-03T08:00:01",
         "values": [{"latitude": 1, "longitude": 2}, {"latitude": 3, "longitude": 4}]},
        {"type": "POWER", "intervalMillis": 0, "values": [300]}]})");
    // Elapsed times count from the start of the exercise, and a whole number written as 1000.0 is
    // accepted. A point without a longitude is kept with 0 in its place.
    exercise["routes"] = Json::parse(R"([{"route": {"wayPoints": [
        {"elapsedMillis": 1000.0, "latitude": 5, "longitude": 6},
        {"elapsedMillis": 2000, "latitude": 0, "longitude": 0},
        {"elapsedMillis": 3000, "latitude": 7}]}}])");
    const auto session = parseFile(file);
    const auto &laps = session.fields().sessions[0].fields().laps;
    ASSERT_EQ(laps.size(), 2u);
    const DateTime start = DateTime::local(2024, 5, 3, 8);

    // The sample at the first lap's end belongs to the second; the one at the exercise end
    // (08:10) to none.
    EXPECT_EQ(laps[0].hrSamples().size(), 1u);
    EXPECT_EQ(laps[0].hrSamples().value(start), 100);
    EXPECT_EQ(laps[1].hrSamples().size(), 0u);
    // 36 km/h is 10 m/s, and the pace is 1000 / 10 = 100 s per kilometre. A speed of 0 is kept as
    // a speed sample but gives no pace sample, since the division has no result there.
    EXPECT_EQ(laps[1].speedSamples().value(start.add(300s)), 10.0);
    EXPECT_EQ(laps[0].speedSamples().value(start), 0.0);
    EXPECT_EQ(laps[0].paceSamples().size(), 0u);
    EXPECT_EQ(laps[1].paceSamples().value(start.add(300s)), 100.0);
    EXPECT_EQ(laps[0].powerSamples().size(), 0u);

    // The route's point at 08:00:01 replaces the sample's; (0, 0) is skipped.
    EXPECT_EQ(laps[0].positionSamples().value(start.add(1s)), (training::Coordinate{5, 6}));
    EXPECT_FALSE(laps[0].positionSamples().value(start.add(2s)));
    EXPECT_EQ(laps[0].positionSamples().value(start.add(3s)), (training::Coordinate{7, 0}));
    EXPECT_EQ(laps[1].positionSamples().value(start.add(301s)), (training::Coordinate{3, 4}));
    EXPECT_EQ(laps[0].positionSamples().size(), 2u);

    // The last lap's figures come from its samples; pace from its positive speed.
    EXPECT_EQ(laps[1].fields().speedAvg, 10.0);
    EXPECT_EQ(laps[1].fields().paceAverage, 100.0);
    // Without heart-rate samples the last lap keeps its own heart rate (the lap object's: 0).
    EXPECT_EQ(laps[1].fields().hrAverage, 0);
}

// Samples may also come as lists of dateTime and value pairs under the name of their kind. Entries
// with an unreadable time and null entries are dropped one by one. The one speed left is 0, so it
// sets the top speed but cannot give a pace, and the pace from the exercise's own speeds stays.
// The heart rate of 150.7 replaces 141 with 150.
TEST(PolarHistoryTrainingDataParser, LastLapKeepsItsPaceWithoutPositiveSpeed)
{
    Json file = trainingFile();
    file["exercises"][0]["samples"] = Json::parse(R"({"speed": [
        {"dateTime": "2024-05-03T08:01:00", "value": 0},
        {"dateTime": "nonsense", "value": 20}],
        "heartRate": [{"dateTime": "2024-05-03T08:02:00", "value": 150.7}, null]})");
    const auto session = parseFile(file);
    const auto &lap = session.fields().sessions[0].fields().laps[0];
    EXPECT_EQ(lap.speedSamples().size(), 1u);
    EXPECT_EQ(lap.fields().speedMax, 0.0);
    EXPECT_DOUBLE_EQ(lap.fields().paceAverage, 1000 / (12 / 3.6));
    EXPECT_DOUBLE_EQ(lap.fields().paceMax, 1000 / (18 / 3.6));
    EXPECT_EQ(lap.fields().hrAverage, 150);
}

TEST(PolarHistoryTrainingDataParser, SportsLoadsDurationsAndBounds)
{
    // detailedSportInfo wins over the sport id. When the id is unknown the name of the session is
    // tried, so 99 with "trail_running" becomes "running", and without such a name it becomes
    // "generic". Upper and lower case in the sport name make no difference.
    const struct
    {
        const char *patch;
        const char *type;
    } sports[] = {
        {R"([{"op": "add", "path": "/exercises/0/detailedSportInfo", "value": "ROAD_BIKING"}])",
         "cycling"},
        {R"([{"op": "replace", "path": "/exercises/0/sport", "value": {"name": "", "id": "99"}}])",
         "generic"},
        {R"([{"op": "replace", "path": "/exercises/0/sport", "value": {"id": 99}},
             {"op": "add", "path": "/name", "value": "trail_running"}])",
         "running"},
        {R"([{"op": "replace", "path": "/exercises/0/sport", "value": {"name": "Road_Running"}}])",
         "running"},
    };

    for (const auto &each : sports) {
        SCOPED_TRACE(each.patch);
        EXPECT_EQ(parseFile(patched(each.patch)).fields().type, QString::fromUtf8(each.type));
    }

    // A load written as numeric text is read as a number, and a negative load is left empty. With
    // load information present, the perceived load that it lacks reads as 0.0, not as empty. The
    // numeric sessionRpe is stored as text.
    const auto loaded = parseFile(patched(R"([{"op": "add", "path": "/loadInformation", "value":
        {"cardioLoad": "12.5", "muscleLoad": -1, "cardioLoadInterpretation": "LOW", "sessionRpe": 7}}])"));
    EXPECT_EQ(loaded.fields().polarCardioLoad, 12.5);
    EXPECT_EQ(loaded.fields().polarPerceivedLoad, 0.0);
    EXPECT_FALSE(loaded.fields().polarMuscleLoad);
    EXPECT_EQ(loaded.fields().polarCardioLoadInterpretation, QString("LOW"));
    EXPECT_FALSE(loaded.fields().polarMuscleLoadInterpretation);
    EXPECT_EQ(loaded.fields().userRpe, QString("7"));

    EXPECT_EQ(
        parseFile(patched(R"([{"op": "replace", "path": "/durationMillis", "value": 1234.9}])"))
            .fields()
            .duration,
        1234ms);
    // With durationMillis gone, the ISO text is used: 3600 + 120 + 3.5 s = 3723500 ms. The half
    // second survives.
    EXPECT_EQ(parseFile(patched(R"([{"op": "remove", "path": "/durationMillis"},
                                    {"op": "add", "path": "/duration", "value": "PT1H2M3.5S"}])"))
                  .fields()
                  .duration,
              3723500ms);
    EXPECT_EQ(polar_import::parseDuration(u"PT1H2M3.5S"), 3723500ms);

    // The session must lie wholly within the bounds, with both ends included. Bounds equal to its
    // start and stop accept it; one second of overlap on either side rejects it with an empty
    // result, not an exception.
    const auto bounded = [](std::optional<DateTime> start, std::optional<DateTime> end) {
        return parseTrainingSessionFile(trainingFile(), kPath, start, end).has_value();
    };
    EXPECT_TRUE(bounded(DateTime::local(2024, 5, 3, 8), DateTime::local(2024, 5, 3, 8, 10)));
    EXPECT_FALSE(bounded(DateTime::local(2024, 5, 3, 8, 0, 1), std::nullopt));
    EXPECT_FALSE(bounded(std::nullopt, DateTime::local(2024, 5, 3, 8, 9, 59)));
}

TEST(PolarHistoryTrainingDataParser, BrokenShapesFailTheFile)
{
    // Each patch breaks one thing in an otherwise valid file, and none may be passed over. This is
    // stricter than for single samples, where a bad time or a null costs just that sample. An
    // exercise list that is empty fails as well as one of the wrong type.
    const char *breaking[] = {
        R"([{"op": "remove", "path": "/startTime"}])",
        R"([{"op": "replace", "path": "/stopTime", "value": "later"}])",
        R"([{"op": "replace", "path": "/exercises", "value": []}])",
        R"([{"op": "replace", "path": "/exercises", "value": {}}])",
        R"([{"op": "replace", "path": "/exercises/0", "value": 1}])",
        R"([{"op": "remove", "path": "/exercises/0/stopTime"}])",
        R"([{"op": "add", "path": "/exercises/0/samples", "value": []}])",
        R"([{"op": "add", "path": "/exercises/0/autoLaps", "value": [1]}])",
        R"([{"op": "replace", "path": "/deviceId", "value": 5}])",
        R"([{"op": "add", "path": "/name", "value": 5}])",
        R"([{"op": "add", "path": "/trainingLoadReport", "value": {"cardioLoadInterpretation": 1}}])",
    };
    for (const char *patch : breaking) {
        SCOPED_TRACE(patch);
        EXPECT_THROW((void)parseFile(patched(patch)), std::exception);
    }
    EXPECT_ANY_THROW((void)parseSessionFromJsonFileString("[]", kPath, {}, {}));
    // The unpatched file parses as text, which shows that the failures above come from the
    // patches.
    EXPECT_TRUE(parseSessionFromJsonFileString(
        QString::fromStdString(trainingFile().dump()), kPath, {}, {}));
}

TEST(PolarHistoryTrainingDataParser, MutatedFilesThrowOrGiveLapsInsideTheirExercise)
{
    Json file = trainingFile();
    // One lap of 200 s in an exercise of 600 s leaves 400 s for a remainder lap, so altered texts
    // also reach the code that adds it.
    file["exercises"][0]["autoLaps"] = Json::parse(R"([{"durationMillis": 200000}])");
    file["exercises"][0]["samples"] = Json::parse(
        R"({"samples": [{"type": "HEART_RATE", "intervalMillis": 1000, "values": [1, 2]}]})");
    const std::string base = file.dump();
    const std::string alphabet = "0123456789.-:T\"{}[], x";
    testing::forEachMutatedText(base, alphabet, 116, 1500, [](const std::string &text) {
        try {
            const auto session =
                parseSessionFromJsonFileString(QString::fromStdString(text), kPath, {}, {});
            // An altered text may parse to no session; that is accepted, and this return ends the
            // check for the one text.
            if (!session)
                return;
            for (const auto &sub : session->fields().sessions) {
                ASSERT_FALSE(sub.fields().laps.empty());
                for (const auto &lap : sub.fields().laps) {
                    // Every sample has to fall within the time of the lap that holds it, however
                    // the altered times and intervals came out.
                    for (std::size_t i = 0; i < lap.hrSamples().size(); ++i)
                        EXPECT_TRUE(isSampleDuringLap(lap.hrSamples().timeAt(i), lap));
                }
            }
        } catch (const std::exception &) {
        }
    });
}

} // namespace
} // namespace tavrolo::polar_export
