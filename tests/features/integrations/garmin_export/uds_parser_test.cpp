/*
 * Checks how the daily summaries of a JSON export become flat records with a fixed set of keys.
 * One complete day is traced field by field, then serves as the text to damage. The other tests
 * feed small lists with wrong types, huge numbers, missing dates or extreme nesting, and compare
 * both the surviving records and the log. Most go through the parse helper, which turns a refused
 * file into an empty list; tests that care about the difference call the parser directly.
 */
#include "features/integrations/garmin_export/uds_parser.h"

#include "json_mutations.h"
#include "support/json_object_keys.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::garmin_export {
namespace {

using Json = nlohmann::ordered_json;

// The AWAKE aggregate stands before TOTAL so that picking the first one would show, and the stray
// 5 in the battery list has to be skipped. The mix of integers and reals, such as 2000.0 beside
// 1500, checks that either form is read.
const char *const dayText = R"([{
  "calendarDate": "2024-01-31", "uuid": "u-1", "userProfilePK": 77,
  "totalSteps": 8123, "dailyStepGoal": 7000, "totalDistanceMeters": 6200.5,
  "activeKilocalories": 410.9, "bmrKilocalories": 1700, "activeSeconds": 5000,
  "highlyActiveSeconds": 1200, "minHeartRate": 48, "maxHeartRate": 151,
  "restingHeartRate": 50, "currentDayRestingHeartRate": 51,
  "restingHeartRateTimestamp": 1706659200000,
  "moderateIntensityMinutes": 20, "vigorousIntensityMinutes": 5,
  "userFloorsAscendedGoal": 12, "floorsAscendedInMeters": 12.9, "floorsDescendedInMeters": 9,
  "wellnessStartTimeLocal": "2024-01-31T00:00:00.0",
  "includesWellnessData": true,
  "allDayStress": {"aggregatorList": [
      {"type": "AWAKE", "averageStressLevel": 99},
      {"type": "TOTAL", "averageStressLevel": 31, "maxStressLevel": 90, "stressDuration": 3600,
       "restDuration": 30000, "activityDuration": 2000, "lowDuration": 1000,
       "mediumDuration": 500, "highDuration": 100}]},
  "respiration": {"avgWakingRespirationValue": 14, "highestRespirationValue": 20.5},
  "hydration": {"valueInML": 1500, "goalInML": 2000.0},
  "bodyBattery": {"chargedValue": 60, "drainedValue": 55.0, "bodyBatteryVersion": 3,
      "bodyBatteryStatList": [{"bodyBatteryStatType": "HIGHEST", "statsValue": 90,
          "bodyBatteryStatus": "MEASURED", "statTimestamp": "2024-01-31T08:00:00.0"}, 5]}
}])";

// Folds "no result" into an empty list, which lets a test check the size without unwrapping first.
// It cannot tell a refused file from one without days.
std::vector<Json> parse(const std::string &text)
{
    return parseGarminUdsJsonText(text, QStringLiteral("UDSFile.json"))
        .value_or(std::vector<Json>{});
}

TEST(UdsParserTest, ADayBecomesTheDailyRecordInItsKeyOrder)
{
    const auto records = parse(dayText);
    ASSERT_EQ(records.size(), 1u);
    const Json &r = records[0];
    ASSERT_EQ(r.size(), 49u);
    const std::vector<std::string> keys = testing::keysOf(r);
    // The order is pinned at a few places: the first four keys, index 31 and the last. Together
    // with the count of 49, a key added or removed before one of them shows.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 4),
              (std::vector<std::string>{
                  "summaryId", "calendarDate", "activityType", "activeKilocalories"}));
    EXPECT_EQ(keys[31], "userProfilePk");
    EXPECT_EQ(keys.back(), "includesSleepPulseOx");

    EXPECT_EQ(r["summaryId"], "garmin_uds_2024-01-31");
    EXPECT_EQ(r["steps"], 8123);
    EXPECT_EQ(r["activeKilocalories"], 411) << "a real count reads rounded";
    // The type is checked apart from the value because JSON numbers compare across types: 9 and
    // 9.0 are equal in the next check.
    EXPECT_TRUE(r["distanceInMeters"].is_number_float());
    EXPECT_EQ(r["floorsDescendedInMeters"], 9.0);
    // 12.9 gives 12: floors are cut down, not rounded up like the calories above.
    EXPECT_EQ(r["floorsClimbed"], 12);
    // (48 + 151) / 2 is 99.5, which rounds up.
    EXPECT_EQ(r["averageHeartRateInBeatsPerMinute"], 100);
    // Minutes become seconds: 20 * 60.
    EXPECT_EQ(r["moderateIntensityDurationInSeconds"], 1200);
    // The day names no intensity goal, so the default of 150 minutes applies, here in seconds: 150
    // * 60.
    EXPECT_EQ(r["intensityDurationGoalInSeconds"], 9000);
    EXPECT_EQ(r["userIntensityMinutesGoal"], 150);
    EXPECT_EQ(r["floorsClimbedGoal"], 12);
    EXPECT_EQ(r["averageStressLevel"], 31);
    EXPECT_EQ(r["lowStressDurationInSeconds"], 1000);
    EXPECT_EQ(r["avgRespirationValue"], 14.0);
    // No lowest respiration is given; the record holds 0 and not null.
    EXPECT_EQ(r["minRespirationValue"], 0.0);
    EXPECT_EQ(r["hydrationGoalInMl"], 2000.0);
    EXPECT_EQ(r["userProfilePk"], 77);
    EXPECT_EQ(r["includesWellnessData"], true);
    EXPECT_EQ(r["includesSleepPulseOx"], false);
    // The start text has no zone and is read as local time, so the expected value is local
    // midnight and moves with the zone of the test.
    EXPECT_EQ(r["startTimeInSeconds"],
              common::DateTime::local(2024, 1, 31).millisecondsSinceEpoch() / 1000);
    // The battery data is stored as a JSON text inside the record. Parsing it again compares
    // values and not spelling, so 55.0 and 55 match.
    EXPECT_EQ(Json::parse(r["bodyBatteryData"].get<std::string>()),
              Json::parse(R"({"chargedValue":60,"drainedValue":55,"bodyBatteryVersion":3.0,
                  "statList":[{"type":"HIGHEST","value":90,"status":"MEASURED",
                  "timestamp":"2024-01-31T08:00:00.0"}]})"));
}

TEST(UdsParserTest, AverageHeartRateRoundsHalvesUpAndNeedsBothEnds)
{
    // Each row is minimum, maximum and expected average. 60 and 61 give 60.5 and so 61; an end
    // that is 0 or negative counts as missing and makes the average 0, where -5 and 100 would
    // otherwise give 47.5.
    const struct
    {
        std::int64_t min, max, average;
    } cases[] = {
        {48, 151, 100}, {48, 150, 99}, {0, 151, 0}, {48, 0, 0}, {-5, 100, 0}, {60, 61, 61}};

    for (const auto &c : cases)
        EXPECT_EQ(calculateAverageHeartRate(c.min, c.max), c.average) << c.min << " " << c.max;
}

TEST(UdsParserTest, ABadValueCostsOnlyItselfAndABadDayOnlyThatDay)
{
    testing::LogCapture log;
    // Two of the five entries survive. A number of the wrong type costs its own field, but the
    // entry without a date and the bare 7 give no record, and the day whose flag is a text is lost
    // whole.
    const auto records = parse(R"([
        {"calendarDate": "2024-02-01", "totalSteps": "1000", "minHeartRate": 72.5,
         "maxHeartRate": {"x": 1}, "allDayStress": 5},
        {"totalSteps": 5},
        7,
        {"calendarDate": "2024-02-02", "includesActivityData": "yes"},
        {"calendarDate": "2024-02-03", "wellnessStartTimeLocal": "yesterday",
         "allDayStress": {"aggregatorList": [{"type": "AWAKE", "maxStressLevel": 9}]}}
    ])");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["calendarDate"], "2024-02-01");
    // "1000" is text and is not converted, so the steps fall back to 0.
    EXPECT_EQ(records[0]["steps"], 0);
    EXPECT_EQ(records[0]["minHeartRateInBeatsPerMinute"], 73);
    EXPECT_EQ(records[0]["maxHeartRateInBeatsPerMinute"], 0);
    EXPECT_EQ(records[0]["averageStressLevel"], 0);
    EXPECT_EQ(records[1]["startTimeInSeconds"], 0);
    EXPECT_EQ(records[1]["maxStressLevel"], 0) << "only the TOTAL aggregate counts";
    const QStringList warnings = log.messages(logging::LogLevel::Warning);
    // Other warnings share the list, so it is filtered first. The fields follow the order in which
    // the parser reads them, not that of the input, and the 72.5 that was rounded is not among
    // them.
    EXPECT_EQ(
        warnings.filter(QStringLiteral("not numbers")).join(u'|').toStdString(),
        "Ignored 2 values that are not numbers or out of range in the UDS record of 2024-02-01: "
        "maxHeartRate, totalSteps");
    EXPECT_TRUE(warnings.contains(QStringLiteral("UDS record missing calendarDate")));
    EXPECT_TRUE(warnings.contains(QStringLiteral("Failed to parse stress data")));
    EXPECT_TRUE(
        warnings.contains(QStringLiteral("Failed to parse wellnessStartTimeLocal: yesterday")));
    EXPECT_EQ(log.messages(logging::LogLevel::Error),
              QStringList{QStringLiteral("Failed to parse UDS record")});
}

TEST(UdsParserTest, ANumberBeyondItsRangeDropsOnlyThatFieldWithOneCountedWarning)
{
    testing::LogCapture log;
    // 10^19 is beyond a signed 64-bit integer. The 9 * 10^18 minutes would fit as they stand, but
    // not after the step to seconds, times 60, so they have to be refused as well.
    const auto records = parse(R"([
        {"calendarDate": "2024-02-01", "totalSteps": 10000000000000000000,
         "activeKilocalories": 1e19, "moderateIntensityMinutes": 9000000000000000000,
         "floorsAscendedInMeters": -1e300, "minHeartRate": 50, "maxHeartRate": 150},
        {"calendarDate": "2024-02-02", "totalSteps": 4000}
    ])");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["steps"], 0);
    EXPECT_EQ(records[0]["activeKilocalories"], 0);
    EXPECT_EQ(records[0]["moderateIntensityDurationInSeconds"], 0);
    EXPECT_EQ(records[0]["floorsClimbed"], 0);
    // The heart rates of the same day are untouched: (50 + 150) / 2.
    EXPECT_EQ(records[0]["averageHeartRateInBeatsPerMinute"], 100);
    EXPECT_EQ(records[1]["steps"], 4000);
    const QStringList warnings =
        log.messages(logging::LogLevel::Warning).filter(QStringLiteral("out of range"));
    EXPECT_EQ(warnings.join(u'|').toStdString(),
              "Ignored 4 values that are not numbers or out of range in the UDS record of "
              "2024-02-01: floorsAscendedInMeters, activeKilocalories, totalSteps, "
              "moderateIntensityMinutes");
}

TEST(UdsParserTest, AFileNestedDeeperThanTheCapIsRefusedAndALargeOneRead)
{
    testing::LogCapture log;
    const std::string deep =
        R"([{"calendarDate": "2024-02-01", "respiration": )" + testing::nestedLists(200'000) + "}]";
    EXPECT_TRUE(parse(deep).empty());
    EXPECT_EQ(log.messages(logging::LogLevel::Error),
              QStringList{QStringLiteral("Failed to parse UDS JSON file: UDSFile.json")});
    EXPECT_TRUE(log.errors().contains(QStringLiteral("JSON is nested deeper than 256 levels")))
        << log.errors().toStdString();

    // Real exports hold years of days in one file, far more than a mebibyte.
    std::string large = "[";
    const int days = 6000;
    for (int day = 0; day < days; ++day) {
        // Every day but the first is preceded by a comma. The step count is the index of the day,
        // which lets the last record prove that the list was read to its end.
        large += (day ? "," : "") + std::string(R"({"calendarDate": "2024-02-01", "uuid": ")")
                 + std::string(200, 'u') + R"(", "totalSteps": )" + std::to_string(day) + "}";
    }
    large += "]";
    // 6000 entries of more than 200 bytes pass 1,048,576 bytes; asserting it keeps the size from
    // slipping below that when an entry is shortened.
    ASSERT_GT(large.size(), std::size_t{1} << 20);
    const auto records = parse(large);
    // All the days carry the same date and each still gets its record: the parser does not merge
    // duplicates.
    ASSERT_EQ(records.size(), std::size_t(days));
    EXPECT_EQ(records.back()["steps"], days - 1);
}

TEST(UdsParserTest, AFileWithoutDaysGivesNothing)
{
    // An empty list, no list at all, broken JSON and a list without a usable day all end in no
    // result.
    for (const char *text : {"[]", "{}", "not json", "[1, null]"}) {
        testing::LogCapture log;
        EXPECT_FALSE(parseGarminUdsJsonText(text, QStringLiteral("f.json"))) << text;
    }
    testing::LogCapture log;
    EXPECT_FALSE(parseGarminUdsJsonText("[]", QStringLiteral("f.json")));
    // A list without days is logged as a success with 0 records, although the caller gets no
    // result.
    EXPECT_TRUE(log.messages(logging::LogLevel::Info)
                    .contains(QStringLiteral("Successfully parsed 0 UDS records from f.json")));
}

TEST(UdsParserTest, DamagedFilesEndInWholeRecordsOrNothing)
{
    testing::LogCapture log;
    for (const std::string &text : testing::jsonMutations(dayText)) {
        const auto records = parseGarminUdsJsonText(text, QStringLiteral("f.json"));
        if (!records)
            continue;
        // Damage may change values or lose days, but a day that is returned has the full set of
        // keys.
        for (const Json &record : *records)
            EXPECT_EQ(record.size(), 49u) << text;
    }
}

} // namespace
} // namespace tavrolo::garmin_export
