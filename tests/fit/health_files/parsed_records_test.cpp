/*
 * Fixes the JSON and text forms of the parsed sleep and daily activity records. One partly filled
 * night serves most cases, so that set, defaulted and absent values can be told apart in the
 * output. Key order and exact strings are compared, so reordering fields or changing a time format
 * shows up here.
 */
#include "fit/health_files/parsed_daily_activity.h"
#include "fit/health_files/parsed_sleep.h"

#include <gtest/gtest.h>

namespace tavrolo::health_files {
namespace {

using common::DateTime;

ParsedSleep nightWithoutRemOrHeartRate()
{
    ParsedSleep sleep;
    sleep.id = "garmin_sleep_2024-03-05_2330";
    sleep.date = DateTime::local(2024, 3, 5);
    sleep.integration = "garmin";
    sleep.device = {"Garmin", "Unknown", "Unknown", "watch"};
    sleep.startTime = DateTime::local(2024, 3, 5, 23, 30);
    // 28,799.9 seconds, deliberately not a whole number: the text form shows the end as
    // 07:29:59.900, while the JSON duration is cut to 28799.
    sleep.duration = std::chrono::microseconds(28'799'900'000);
    sleep.endTime = sleep.startTime.add(sleep.duration);
    sleep.deepSleepDuration = 1200;
    sleep.hypnogram.set(sleep.startTime, ParsedSleepPhase::Deep);
    sleep.hypnogram.set(DateTime::local(2024, 3, 6, 0, 10), ParsedSleepPhase::Awake);
    // The last argument adds 250 microseconds, which makes the key print six decimals instead of
    // three.
    sleep.spo2Samples.set(DateTime::local(2024, 3, 5, 23, 30, 0, 0, 250), 96);
    return sleep;
}

// The positions hold because `ordered_json` keeps insertion order; a new field before `hypnogram`
// shifts the later indexes.
TEST(ParsedSleepJson, KeysFollowTheFieldOrder)
{
    const auto json = nightWithoutRemOrHeartRate().toJson();
    ASSERT_EQ(json.size(), 49U);
    std::vector<std::string> keys;
    for (const auto &item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(keys[6], "duration");
    EXPECT_EQ(keys[34], "hypnogram");
    EXPECT_EQ(keys.back(), "averageStressDuringSleep");
}

TEST(ParsedSleepJson, ValuesKeepTheirKindsAndEmptyValuesAreNull)
{
    const auto json = nightWithoutRemOrHeartRate().toJson();
    // An optional that was never set becomes null, whereas `hrAverage` and `hrMax` start at 0 and
    // stay numbers. Empty sample series become empty objects, not null.
    EXPECT_EQ(json["remSleepDuration"], nullptr);
    EXPECT_EQ(json["deepSleepDuration"], 1200);
    EXPECT_EQ(json["hrAverage"], 0);
    EXPECT_EQ(json["hrMax"], 0);
    EXPECT_EQ(json["hrMin"], nullptr);
    EXPECT_EQ(json["hrSamples"], nlohmann::ordered_json::object());
    EXPECT_TRUE(json["breathingAverage"].is_number_float());
    EXPECT_EQ(json["breathingSamples"], nlohmann::ordered_json::object());
    EXPECT_EQ(json["duration"], 28799);
    EXPECT_EQ(json["startTime"], "2024-03-05T23:30:00.000");
    EXPECT_EQ(json["date"], "2024-03-05T00:00:00.000");
    EXPECT_EQ(
        json["device"].dump(),
        R"({"manufacturer":"Garmin","product":"Unknown","serialNumber":"Unknown","deviceType":"watch"})");
    EXPECT_EQ(json["hypnogram"].dump(),
              R"({"2024-03-05T23:30:00.000":"deep","2024-03-06T00:10:00.000":"awake"})");
    EXPECT_EQ(json["spo2Samples"].dump(), R"({"2024-03-05T23:30:00.000250":96})");
}

TEST(ParsedRecordsText, ShortFormsNameTheRecord)
{
    const auto sleep = nightWithoutRemOrHeartRate();
    EXPECT_EQ(sleep.toString(),
              "ParsedSleep(garmin_sleep_2024-03-05_2330, 2024-03-05 "
              "23:30:00.000 - 2024-03-06 07:29:59.900)");
    EXPECT_EQ(sleep.device.toString(), "ParsedDevice(Garmin, Unknown, Unknown)");
    EXPECT_EQ(toString(ParsedSleepPhase::Rem), "ParsedSleepPhase.rem");

    ParsedDailyActivity day;
    day.summaryId = "garmin_activity_2024-03-05";
    day.date = DateTime::local(2024, 3, 5);
    EXPECT_EQ(day.toString(),
              "ParsedDailyActivity(garmin_activity_2024-03-05, 2024-03-05 "
              "00:00:00.000)");
}

// The distance is assigned a whole number and must still come out as a floating-point value.
TEST(ParsedDailyActivityJson, NineteenKeysWithDistanceAsReal)
{
    ParsedDailyActivity day;
    day.summaryId = "garmin_activity_2024-03-05";
    day.date = DateTime::local(2024, 3, 5);
    day.distanceInMeters = 1200;
    day.hrSamples.set(DateTime::local(2024, 3, 5, 8), 61);
    // Set after the 08:00 sample although it is earlier: the series keeps insertion order and does
    // not sort by time.
    day.hrSamples.set(DateTime::local(2024, 3, 5, 7), 58);
    const auto json = day.toJson();
    EXPECT_EQ(json.size(), 19U);
    EXPECT_EQ(json.begin().key(), "summaryId");
    EXPECT_TRUE(json["distanceInMeters"].is_number_float());
    EXPECT_EQ(json["hrSamples"].dump(),
              R"({"2024-03-05T08:00:00.000":61,"2024-03-05T07:00:00.000":58})");
    EXPECT_EQ(json["activityStressDurationInSeconds"], 0);
}

} // namespace
} // namespace tavrolo::health_files
