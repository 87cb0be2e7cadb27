/*
 * Checks how the JSON text of one Polar day turns into at most one DailyActivity. Most tests send
 * text through parseDayText, while the distance test hands a built JSON value to parseActivity.
 * One rich day is followed field by field, two tables cover which days give a record and how
 * distance and average MET are derived, and the last test feeds damaged texts. Log captures show
 * which inputs are reported and which are passed over silently.
 */
#include "features/integrations/polar_export/polar_history_activity_parser.h"

#include "support/log_capture.h"
#include "tests/features/integrations/polar_export/mutated_texts.h"

#include <gtest/gtest.h>

namespace tavrolo::polar_export {
namespace {

using common::DateTime;
using Json = nlohmann::ordered_json;

// An empty result stands for a day with nothing to record as well as for text that cannot be read;
// the log tells unreadable text from a file without a date.
std::optional<activity::DailyActivity> parseDayText(const std::string &text)
{
    return parseActivityFromJsonString(QString::fromStdString(text));
}

TEST(PolarHistoryActivityParser, SummaryLevelsAndSamplesOfOneDay)
{
    testing::LogCapture log;
    const auto day = parseDayText(R"({"date": "2024-05-03",
        "summary": {"stepCount": 4200.0, "calories": 2100, "inactivityAlertCount": "x",
                    "dailyMetMinutes": 0, "stepsDistance": 5.4321,
                    "activityLevels": [
                        {"level": "LIGHT", "duration": "PT1H"}, {"level": "LIGHT", "duration": "PT2H"},
                        {"level": "CONTINUOS_MODERATE", "duration": "PT10M"},
                        {"level": "INTERMITTENT_MODERATE", "duration": "PT5M"},
                        {"level": "INTERMITTENT_VIGOROUS", "duration": "PT1M0.9S"},
                        {"level": "SLEEP", "duration": "PT7H"}, {"level": "SEDENTARY"},
                        {"level": "NON_WEAR", "duration": "PT30M"}, {"level": "SWIMMING", "duration": "PT1H"}]},
        "samples": {
            "mets": [{"localTime": "07:15:30.500", "value": 1.0}, {"localTime": "07:16:00", "value": 0.875},
                     {"localTime": "07:17:00", "value": 0.876}, {"localTime": "07:18", "value": 5},
                     {"value": 5}, {"localTime": "07:19:00", "value": 3.0},
                     {"localTime": "07:19:00", "value": 2.124}],
            "steps": [{"localTime": "08:00:00", "value": 12}, {"localTime": "08:01:00", "value": 0},
                      {"localTime": "08:02:00"}, {"localTime": "08:03:00", "value": 7.5},
                      {"localTime": "08:04:00", "value": "many"}]}})");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->date, DateTime::local(2024, 5, 3));
    EXPECT_EQ(day->integration, "polar");
    EXPECT_EQ(day->steps, 4200);
    EXPECT_EQ(day->caloriesTotal, 2100);
    // A count given as the text "x" reads as 0 and is one of the two values the warning below
    // counts.
    EXPECT_EQ(day->inactivityAlerts, 0);
    // The distance comes in kilometres: 5.4321 * 1000 = 5432.1, rounded to 5432 whole metres.
    EXPECT_EQ(day->equivalentWalkingDistanceMeters, 5432);
    // LIGHT is listed twice and the later entry replaces the earlier: PT2H gives 7200, not the
    // 10800 of a sum.
    EXPECT_EQ(day->lowActivityTime, 7200);
    // The two moderate levels have different names and do add up: 600 + 300 seconds.
    EXPECT_EQ(day->mediumActivityTime, 900);
    // PT1M0.9S is 60.9 seconds; the fraction is dropped, not rounded up to 61.
    EXPECT_EQ(day->highActivityTime, 60);
    EXPECT_EQ(day->restingTime, 7 * 3600);
    EXPECT_EQ(day->nonWearTime, 1800);
    // A level without a duration adds nothing, and the hour of SWIMMING shows up in none of the
    // times checked here.
    EXPECT_EQ(day->sedentaryTime, 0);

    ASSERT_EQ(day->metSamples.size(), 1u);
    // Three of the seven readings stay. 0.875 is dropped while 0.876 is kept, a time without
    // seconds or no time at all drops the reading, the half second of 07:15:30.500 is cut, and the
    // second reading of 07:19:00 replaces the first.
    const activity::MetSeries mets{{DateTime::local(2024, 5, 3, 7, 15, 30), 1.0},
                                   {DateTime::local(2024, 5, 3, 7, 17), 0.876},
                                   {DateTime::local(2024, 5, 3, 7, 19), 2.124}};
    EXPECT_EQ(day->metSamples[0], mets);
    // dailyMetMinutes is 0, so the mean of the kept readings is used: 4.0 / 3.
    EXPECT_DOUBLE_EQ(day->averageMetMinutes, (1.0 + 0.876 + 2.124) / 3);
    ASSERT_EQ(day->stepSamples.size(), 1u);
    // Zero steps and a missing value leave no sample; 7.5 rounds up to 8.
    const activity::StepSeries steps{{DateTime::local(2024, 5, 3, 8), 12},
                                     {DateTime::local(2024, 5, 3, 8, 3), 8}};
    EXPECT_EQ(day->stepSamples[0], steps);
    // The texts "x" and "many" make the 2; a missing value is skipped without being counted.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              QStringList{"Polar daily activity: skipped 2 values that are not numbers"});
}

TEST(PolarHistoryActivityParser, WhichDaysGiveARecord)
{
    // Steps, calories or one second of light activity are enough for a record, while sleep and
    // sedentary time alone are not. A container of the wrong shape or an unreadable date or time
    // loses the day even though stepCount is 5.
    const struct
    {
        const char *file;
        bool record;
    } cases[] = {
        {R"({"summary": {"stepCount": 100}})", false},
        {R"({"date": "2024-05-03", "summary": {"activityLevels": [
            {"level": "SEDENTARY", "duration": "PT10H"}, {"level": "SLEEP", "duration": "PT8H"}]}})",
         false},
        {R"({"date": "2024-05-03", "summary": {"stepCount": 0, "calories": 1800}})", true},
        {R"({"date": "2024-05-03", "samples": {"steps": [{"localTime": "01:00:00", "value": 3}]}})",
         true},
        {R"({"date": "2024-05-03", "summary": {"activityLevels": [{"level": "LIGHT", "duration": "PT1S"}]}})",
         true},
        {R"({"date": "2024-05-03", "summary": {"stepCount": 5}, "samples": []})", false},
        {R"({"date": "2024-05-03", "summary": {"stepCount": 5, "activityLevels": {}}})", false},
        {R"({"date": 20240503, "summary": {"stepCount": 5}})", false},
        {R"({"date": "someday", "summary": {"stepCount": 5}})", false},
        {R"({"date": "2024-05-03", "summary": {"stepCount": 5, "activityLevels": [{"level": 1, "duration": "PT1H"}]}})",
         false},
        {R"({"date": "2024-05-03", "summary": {"stepCount": 5}, "samples": {"mets": [{"localTime": "a:b:c", "value": 2}]}})",
         false},
        {R"([])", false},
        {R"(not json)", false},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.file);
        EXPECT_EQ(parseDayText(each.file).has_value(), each.record);
    }

    testing::LogCapture log;
    (void)parseDayText("not json");
    ASSERT_EQ(log.messages(logging::LogLevel::Error).size(), 1);
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Error)[0].startsWith("Error parsing activity data: "));
    // A file without a date is passed over silently, unlike text that is no JSON.
    log.clear();
    (void)parseDayText(R"({"summary": {}})");
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(PolarHistoryActivityParser, DistanceAndAverageMet)
{
    // 0.0005 km is half a metre and rounds away from zero, to 1 or -1. A dailyMetMinutes of 1.5
    // wins over the samples; where it is text or missing, their mean (1.0 + 3.0) / 2 = 2.0 is
    // used.
    const struct
    {
        const char *summary;
        std::int64_t meters;
        double met;
    } cases[] = {
        {R"({"stepCount": 1, "stepsDistance": 0.0005, "dailyMetMinutes": 1.5})", 1, 1.5},
        {R"({"stepCount": 1, "stepsDistance": "2.5", "dailyMetMinutes": "x"})", 2500, 2.0},
        {R"({"stepCount": 1, "stepsDistance": -0.0005})", -1, 2.0},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.summary);
        Json file{{"date", "2024-05-03"}, {"summary", Json::parse(each.summary)}};
        file["samples"] = Json::parse(
            R"({"mets": [{"localTime": "07:00:00", "value": 1.0}, {"localTime": "08:00:00", "value": 3.0}]})");
        const auto day = parseActivity(file);
        ASSERT_TRUE(day);
        EXPECT_EQ(day->equivalentWalkingDistanceMeters, each.meters);
        EXPECT_DOUBLE_EQ(day->averageMetMinutes, each.met);
    }
}

TEST(PolarHistoryActivityParser, MutatedFilesGiveNothingOrADayOfTheirDate)
{
    testing::LogCapture log;
    const std::string base =
        R"({"date": "2024-05-03", "summary": {"stepCount": 10, "calories": 5, "activityLevels": [)"
        R"({"level": "LIGHT", "duration": "PT1H"}]}, "samples": {"mets": [{"localTime": "07:00:00",)"
        R"( "value": 1.5}], "steps": [{"localTime": "07:00:00", "value": 3}]}})";
    const std::string alphabet = "0123456789.-:TPHMS\"{}[], x";
    testing::forEachMutatedText(base, alphabet, 117, 1500, [](const std::string &text) {
        // No record is an accepted outcome; a record must keep its step times on its own date.
        if (const auto day = parseDayText(text)) {
            // The two branches yield a value, so the loop walks a copy of the series that lives
            // until the loop ends.
            for (const auto &[time, steps] :
                 day->stepSamples.empty() ? activity::StepSeries{} : day->stepSamples[0])
                EXPECT_EQ(time.date(), day->date.date());
        }
    });
}

} // namespace
} // namespace tavrolo::polar_export
