/*
 * Pins the day record built from FIT data and the rules by which JSON and FIT records of one day
 * or night become one. The first two tests convert a hand-filled struct and a recorded file, and
 * hold both results against the same key list. The merge tests pass a JSON record and a FIT
 * record, in that order, to the merge functions and read single keys of the result. Records are
 * ordered JSON here, so the order of keys is checked along with their values.
 */
#include "features/integrations/garmin_export/daily_activity.h"

#include "features/integrations/export_archive/garmin_file.h"
#include "json_mutations.h"
#include "support/fixtures.h"
#include "support/json_object_keys.h"
#include "support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::garmin_export {
namespace {

using common::DateTime;
using Json = nlohmann::ordered_json;
using testing::keysOf;

// The comparison is between vectors, so a key that is added, dropped or moved in the record fails
// the tests, not just a changed name.
const std::vector<std::string> fitDailyKeys{"summaryId",
                                            "calendarDate",
                                            "activityType",
                                            "activeKilocalories",
                                            "bmrKilocalories",
                                            "steps",
                                            "stepsGoal",
                                            "distanceInMeters",
                                            "durationInSeconds",
                                            "activeTimeInSeconds",
                                            "startTimeInSeconds",
                                            "startTimeOffsetInSeconds",
                                            "moderateIntensityDurationInSeconds",
                                            "vigorousIntensityDurationInSeconds",
                                            "floorsClimbed",
                                            "floorsClimbedGoal",
                                            "minHeartRateInBeatsPerMinute",
                                            "maxHeartRateInBeatsPerMinute",
                                            "averageHeartRateInBeatsPerMinute",
                                            "restingHeartRateInBeatsPerMinute",
                                            "timeOffsetHeartRateSamples",
                                            "intensityDurationGoalInSeconds",
                                            "averageStressLevel",
                                            "maxStressLevel",
                                            "stressDurationInSeconds",
                                            "restStressDurationInSeconds",
                                            "activityStressDurationInSeconds",
                                            "lowStressDurationInSeconds",
                                            "mediumStressDurationInSeconds",
                                            "stressQualifier",
                                            "fitMetadata"};

TEST(DailyActivityFitTest, ADecodedDayBecomesTheThirtyOneKeyRecord)
{
    health_files::ParsedDailyActivity p;
    // The time of day is deliberately not midnight: the record's start is expected at 00:00 of
    // this day, so the 13:05 has to be cut off by the conversion.
    p.date = DateTime::local(2024, 1, 31, 13, 5);
    p.steps = 8123;
    // A negative minimum stands in the record as 0, while the positive maximum of 150 passes
    // unchanged.
    p.minHeartRateInBeatsPerMinute = -1;
    p.maxHeartRateInBeatsPerMinute = 150;
    const Json bare = convertParsedDailyActivityToMap(p);
    EXPECT_EQ(keysOf(bare), fitDailyKeys);
    EXPECT_EQ(bare["summaryId"], "garmin_activity_2024-01-31");
    EXPECT_EQ(bare["minHeartRateInBeatsPerMinute"], 0);
    EXPECT_EQ(bare["maxHeartRateInBeatsPerMinute"], 150);
    // Without samples the heart rate field is the text "{}", not an empty object, and the metadata
    // still has its key, holding null.
    EXPECT_EQ(bare["timeOffsetHeartRateSamples"], "{}");
    EXPECT_EQ(bare["fitMetadata"], Json::parse(R"({"activityClassSamples":null})"));
    EXPECT_EQ(bare["startTimeInSeconds"], DateTime::local(2024, 1, 31).secondsSinceEpoch());
    // Two hours in seconds. The test sets no time zone of its own, so this value depends on the
    // zone the test process runs in.
    EXPECT_EQ(bare["startTimeOffsetInSeconds"], 7200);

    const DateTime midnight = DateTime::local(2024, 1, 31);
    // Offsets are rounded to the nearest second: 29.5 s and 30.4 s both become 30, and the later
    // sample, 61, replaces 58. Cutting off the fraction would give a separate entry at 29.
    // Midnight is set last but comes out first, so the output follows time and not the order of
    // insertion.
    p.hrSamples.set(midnight.add(std::chrono::milliseconds(29'500)), 58);
    p.hrSamples.set(midnight.add(std::chrono::milliseconds(30'400)), 61);
    p.hrSamples.set(midnight, 55);
    p.activityClassSamples.set(midnight.add(std::chrono::seconds(120)), 1);
    p.activityClassSamples.set(midnight.add(std::chrono::seconds(60)), 3);
    p.summaryId = QStringLiteral("fit-7");
    const Json full = convertParsedDailyActivityToMap(p);
    EXPECT_EQ(full["summaryId"], "fit-7");
    EXPECT_EQ(full["timeOffsetHeartRateSamples"], "[[0,55],[30,61]]");
    EXPECT_EQ(full["fitMetadata"]["activityClassSamples"], Json::parse(R"({"60":3,"120":1})"));
    // Sorted as text, "120" would come before "60"; the keys must follow the time of their
    // samples.
    EXPECT_EQ(keysOf(full["fitMetadata"]["activityClassSamples"]),
              (std::vector<std::string>{"60", "120"}));
}

TEST(DailyActivityFitTest, TheRecordedMonitoringFileGoesThroughTheMonitoringParser)
{
    TAVROLO_REQUIRE_FIXTURE(QStringLiteral("python-fitparse/MonitoringFile.fit"));
    const auto file = export_archive::createGarminFileImpl(
        testing::fixturePath(QStringLiteral("python-fitparse/MonitoringFile.fit")));
    const auto record = parseDailyActivityFromFit(*file);
    // Stops the test on an empty result, since the lines below dereference it.
    ASSERT_TRUE(record);
    EXPECT_EQ(keysOf(*record), fitDailyKeys);
    EXPECT_EQ((*record)["activityType"], "DAILY_FIT");
    EXPECT_GT((*record)["steps"].get<std::int64_t>(), 0);
}

TEST(MergeTest, JsonValuesWinUnlessZeroOrEmpty)
{
    // In the rows below, a zero, empty or absent JSON value gives way to the FIT value, and null
    // stays if FIT has none. The offset has its own rule: a JSON 0 yields to 7200 but not to
    // -18000. The heart rate texts "{}" and "[]" count as empty; if both sides are empty the JSON
    // text stays, and if both lack the key the result is "{}". The metadata is merged key by key,
    // so a stays 1 and b is added.
    const struct
    {
        const char *json;
        const char *fit;
        const char *key;
        Json merged;
    } cases[] = {
        {R"({"steps":0})", R"({"steps":8123})", "steps", 8123},
        {R"({"steps":5000})", R"({"steps":8123})", "steps", 5000},
        {R"({})", R"({"steps":8123})", "steps", 8123},
        {R"({"steps":null})", R"({})", "steps", nullptr},
        {R"({"distanceInMeters":0.0})", R"({"distanceInMeters":12.5})", "distanceInMeters", 12.5},
        {R"({"startTimeOffsetInSeconds":0})",
         R"({"startTimeOffsetInSeconds":7200})",
         "startTimeOffsetInSeconds",
         7200},
        {R"({"startTimeOffsetInSeconds":0})",
         R"({"startTimeOffsetInSeconds":-18000})",
         "startTimeOffsetInSeconds",
         0},
        {R"({"timeOffsetHeartRateSamples":"{}"})",
         R"({"timeOffsetHeartRateSamples":"[[0,58]]"})",
         "timeOffsetHeartRateSamples",
         "[[0,58]]"},
        {R"({"timeOffsetHeartRateSamples":"{}"})",
         R"({"timeOffsetHeartRateSamples":"{}"})",
         "timeOffsetHeartRateSamples",
         "{}"},
        {R"({"timeOffsetHeartRateSamples":"[]"})",
         R"({"timeOffsetHeartRateSamples":"{}"})",
         "timeOffsetHeartRateSamples",
         "[]"},
        {R"({})", R"({})", "timeOffsetHeartRateSamples", "{}"},
        {R"({"summaryId":""})", R"({"summaryId":"fit-1"})", "summaryId", "fit-1"},
        {R"({"activityType":"DAILY_UDS"})",
         R"({"activityType":"DAILY_FIT"})",
         "activityType",
         "DAILY_UDS"},
        {R"({"fitMetadata":{"a":1}})",
         R"({"fitMetadata":{"a":2,"b":3}})",
         "fitMetadata",
         Json::parse(R"({"a":1,"b":3})")},
        {R"({})", R"({"extra":[1]})", "extra", Json::parse("[1]")},
    };

    for (const auto &c : cases) {
        // The result is const, and reading an absent key of a const JSON object is undefined, so
        // every key named in the table has to exist in the merged record, even where its value is
        // null.
        const auto merged = mergeDailyActivityData(Json::parse(c.json), Json::parse(c.fit));
        ASSERT_TRUE(merged);
        EXPECT_EQ((*merged)[c.key], c.merged) << c.json << " + " << c.fit;
    }
    // With one side missing, the other is returned as it is: no default heart rate text is added,
    // unlike in the merge of two empty objects above.
    EXPECT_FALSE(mergeDailyActivityData(std::nullopt, std::nullopt));
    EXPECT_EQ(mergeDailyActivityData(std::nullopt, Json::parse(R"({"steps":1})")),
              Json::parse(R"({"steps":1})"));
    EXPECT_EQ(mergeSleepData(Json::parse(R"({"a":1})"), std::nullopt), Json::parse(R"({"a":1})"));
}

TEST(MergeTest, AJsonNightTakesTheSeriesStatisticsAndDeviceOfItsFitNight)
{
    // The two nights differ in nearly every shared value, such as starts 60 seconds apart, so each
    // check below shows which side was taken.
    const Json json =
        Json::parse(R"({"summaryId":"garmin_sleep_2024-01-16","calendarDate":"2024-01-16",
        "startTimeInSeconds":1705356000,"durationInSeconds":30600,"hrvMin":null,
        "sleepLevelsMap":{},"validation":"AUTO","timeOffsetSleepSpo2":null,
        "heartRateSamples":{"0":50,"60":51},
        "overallSleepScore":{},"sleepScores":{"stress":{"qualifierKey":"GOOD"}}})");
    const Json fit = Json::parse(R"({"summaryId":"fit-night","calendarDate":"2024-01-16",
        "startTimeInSeconds":1705356060,"durationInSeconds":30000,"hrvAverage":45,"hrvMin":30,
        "stressAverage":20,"sleepLevelsMap":{"0":"light","600":"deep"},"validation":"FIT",
        "timeOffsetSleepSpo2":{"0":97},"heartRateSamples":{"60":55,"120":56},
        "overallSleepScore":{"value":80,"qualifierKey":"EXCELLENT"},
        "sleepScores":{"stress":{"qualifierKey":"POOR"},"remPercentage":{"qualifierKey":"FAIR"}},
        "deviceManufacturer":"garmin"})");
    const auto merged = mergeSleepData(json, fit);
    ASSERT_TRUE(merged);
    const Json &m = *merged;
    EXPECT_EQ(m["summaryId"], "garmin_sleep_2024-01-16");
    EXPECT_EQ(m["validation"], "AUTO");
    EXPECT_EQ(m["startTimeInSeconds"], 1705356000);
    EXPECT_EQ(m["hrvAverage"], 45);
    EXPECT_EQ(m["hrvMin"], 30);
    EXPECT_EQ(m["stressAverage"], 20);
    // Neither night has this key, yet the merge writes it as null. The presence check comes first
    // because the const lookup needs an existing key.
    EXPECT_TRUE(m.contains("stressMax") && m["stressMax"].is_null());
    EXPECT_EQ(m["sleepLevelsMap"], fit["sleepLevelsMap"]);
    EXPECT_EQ(m["timeOffsetSleepSpo2"], fit["timeOffsetSleepSpo2"]);
    // The expected keys stand in the order of the merge: 60 and 120 from FIT, then 0 appended from
    // JSON. At 60 both have a sample and the JSON value 51 wins over 55.
    EXPECT_EQ(m["heartRateSamples"], Json::parse(R"({"60":51,"120":56,"0":50})"));
    EXPECT_TRUE(m["hrvSamples"].is_null());
    EXPECT_EQ(m["overallSleepScore"], fit["overallSleepScore"]);
    // Scores are merged by name: the JSON rating of stress stays, and the rating that JSON lacks
    // comes from FIT.
    EXPECT_EQ(m["sleepScores"], Json::parse(R"({"stress":{"qualifierKey":"GOOD"},
        "remPercentage":{"qualifierKey":"FAIR"}})"));
    EXPECT_EQ(m["deviceManufacturer"], "garmin");

    // The overall score, by contrast, is taken whole from one side: the empty object above gave
    // way to FIT, a filled one is kept.
    Json scored = json;
    scored["overallSleepScore"] = Json::parse(R"({"value":70,"qualifierKey":"GOOD"})");
    EXPECT_EQ((*mergeSleepData(scored, fit))["overallSleepScore"], scored["overallSleepScore"]);
}

} // namespace
} // namespace tavrolo::garmin_export
