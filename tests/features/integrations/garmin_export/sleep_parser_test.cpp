/*
 * Checks both routes to a sleep record: the text of a JSON export, and a FIT file or its already
 * decoded form. The JSON tests feed parseGarminSleepDataText lists of good, odd and damaged nights
 * and look at what is kept, what becomes a default and what is logged. The FIT tests fill a
 * ParsedSleep by hand for the conversion, then write an encoded file to disk for the parser. Both
 * FIT tests compare against the one key list declared first. Where a test checks messages, its
 * LogCapture has to exist before the parser runs.
 */
#include "features/integrations/garmin_export/sleep_parser.h"

#include "features/integrations/export_archive/garmin_file.h"
#include "fit/health_files/health_fit_builder.h"
#include "json_mutations.h"
#include "support/file_io.h"
#include "support/json_object_keys.h"
#include "support/log_capture.h"
#include "support/scoped_time.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::garmin_export {
namespace {

using common::DateTime;
using Json = nlohmann::ordered_json;
using testing::keysOf;

// Compared as a whole vector, so a key that moves fails the test just as a missing one does. A
// night without some measurement still has its key, with null or 0 as the value.
const std::vector<std::string> fitSleepKeys{"summaryId",
                                            "calendarDate",
                                            "startTimeInSeconds",
                                            "startTimeOffsetInSeconds",
                                            "durationInSeconds",
                                            "totalNapDurationInSeconds",
                                            "unmeasurableSleepInSeconds",
                                            "deepSleepDurationInSeconds",
                                            "lightSleepDurationInSeconds",
                                            "remSleepInSeconds",
                                            "awakeDurationInSeconds",
                                            "sleepLevelsMap",
                                            "validation",
                                            "timeOffsetSleepSpo2",
                                            "timeOffsetSleepRespiration",
                                            "hrvAverage",
                                            "hrvMin",
                                            "hrvMax",
                                            "hrvSamples",
                                            "stressAverage",
                                            "stressMin",
                                            "stressMax",
                                            "stressSamples",
                                            "heartRateSamples",
                                            "overallSleepScore",
                                            "sleepScores",
                                            "deviceManufacturer",
                                            "deviceProduct",
                                            "deviceSerialNumber",
                                            "deviceType"};

// The lower bound of each grade belongs to that grade: 80, 60 and 40 are the first scores of
// EXCELLENT, GOOD and FAIR.
TEST(SleepScoreTest, ScoresGetTheirQualifier)
{
    // Each boundary is tried from both sides. The -1 shows that a negative score still gets the
    // lowest grade and not a separate "unknown" one.
    const std::pair<int, const char *> cases[] = {{80, "EXCELLENT"},
                                                  {79, "GOOD"},
                                                  {60, "GOOD"},
                                                  {59, "FAIR"},
                                                  {40, "FAIR"},
                                                  {39, "POOR"},
                                                  {-1, "POOR"}};
    for (const auto &[score, qualifier] : cases)
        EXPECT_EQ(sleepScoreQualifier(score), QString::fromUtf8(qualifier)) << score;
}

// Six entries go in and three records come out. The entry without a start, the one whose start is
// no time and the bare number 3 are dropped without costing the others.
TEST(SleepJsonTest, ANightBecomesTheSleepRecordWithItsGmtTimesAsUtc)
{
    // Must be set before parsing and stay for the checks, since hour() and day() below read local
    // time. 22:00 GMT on the 15th is 00:00 on the 16th here; a text misread as local time would
    // give hour 22 on day 15.
    testing::ScopedTimeZone zone("Europe/Helsinki"); // UTC+2 in January
    const auto records = parseGarminSleepDataText(R"([
        {"calendarDate":"2024-01-16","sleepStartTimestampGMT":"2024-01-15T22:00:00.0",
         "sleepEndTimestampGMT":"2024-01-16T06:30:00.9","deepSleepSeconds":3600,
         "lightSleepSeconds":12000.5,"sleepWindowConfirmationType":"ENHANCED_CONFIRMED",
         "sleepScores":{"overallScore":82,"feedback":"POSITIVE","durationScore":80,
                        "remScore":71.5,"deepScore":"x","lightScore":39}},
        {"calendarDate":"2024-01-17","sleepStartTimestampGMT":"2024-01-16T23:00:00",
         "sleepScores":{"durationScore":80}},
        {"calendarDate":"2024-01-18","sleepStartTimestampGMT":"2024-01-17T23:00:00+01:00",
         "sleepEndTimestampGMT":"2024-01-18T06:00:00Z","sleepScores":{"overallScore":50}},
        {"calendarDate":"2024-01-19"},
        {"calendarDate":"2024-01-20","sleepStartTimestampGMT":"soon"},
        3
    ])",
                                                  QStringLiteral("sleepData.json"));
    // The records are dereferenced from here on, so a refused file has to end the test at this
    // point.
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 3u);
    const Json &first = (*records)[0];
    const auto start =
        DateTime::fromSecondsSinceEpoch(first["startTimeInSeconds"].get<std::int64_t>());
    EXPECT_EQ(start.hour(), 0) << "22:00 GMT is midnight in Helsinki";
    EXPECT_EQ(start.day(), 16);
    // From 22:00:00.0 to 06:30:00.9 is 30600.9 seconds, and 30600 is expected: the fraction of a
    // timestamp is dropped, while a fractional count such as 12000.5 is rounded.
    EXPECT_EQ(first["durationInSeconds"], 8 * 3600 + 1800);
    EXPECT_EQ(first["summaryId"], "garmin_sleep_2024-01-16");
    EXPECT_EQ(first["lightSleepDurationInSeconds"], 12001) << "a real reads rounded";
    // The entry has no REM duration; a missing duration reads as 0, not as null.
    EXPECT_EQ(first["remSleepInSeconds"], 0);
    EXPECT_EQ(first["validation"], "ENHANCED_CONFIRMED");
    EXPECT_EQ(first["sleepLevelsMap"], Json::object());
    EXPECT_TRUE(first["timeOffsetSleepSpo2"].is_null());
    // The qualifier is the "feedback" text of the export. It is not worked out from the value,
    // which would make 82 EXCELLENT.
    EXPECT_EQ(first["overallSleepScore"], Json::parse(R"({"value":82,"qualifierKey":"POSITIVE"})"));
    const Json &scores = first["sleepScores"];
    // The input names four component scores, yet all seven keys are there: once a night has an
    // overall score, a component without a usable one keeps its place.
    EXPECT_EQ(keysOf(scores),
              (std::vector<std::string>{"totalDuration",
                                        "stress",
                                        "awakeCount",
                                        "remPercentage",
                                        "restlessness",
                                        "lightPercentage",
                                        "deepPercentage"}));
    EXPECT_EQ(scores["totalDuration"]["qualifierKey"], "EXCELLENT");
    EXPECT_EQ(scores["remPercentage"]["qualifierKey"], "GOOD") << "71.5 reads as 72";
    // A score given as text and one that is absent, as for stress below, both read UNKNOWN.
    // Neither may fall through to POOR as if it were a low number.
    EXPECT_EQ(scores["deepPercentage"]["qualifierKey"], "UNKNOWN");
    EXPECT_EQ(scores["lightPercentage"]["qualifierKey"], "POOR");
    EXPECT_EQ(scores["stress"]["qualifierKey"], "UNKNOWN");

    const Json &second = (*records)[1];
    // This night does have a durationScore, but without an overall score it is not reported. The
    // 15 keys left are the least a JSON record has, which the damaged files below rely on.
    EXPECT_EQ(second.size(), 15u) << "no overall score: neither score map";
    // A night without an end is kept with a duration of 0; a missing start, by contrast, drops the
    // entry.
    EXPECT_EQ(second["durationInSeconds"], 0);
    EXPECT_EQ(second["validation"], "AUTO");

    const Json &third = (*records)[2];
    // 23:00 at +01:00 is 22:00 UTC. Treating the text as GMT in spite of its offset would put the
    // start an hour late.
    EXPECT_EQ(third["startTimeInSeconds"], DateTime::utc(2024, 1, 17, 22).secondsSinceEpoch())
        << "a text with a zone keeps it";
    // The score of 50 came without feedback. The qualifier stays UNKNOWN instead of being filled
    // in as FAIR from the scale.
    EXPECT_EQ(third["overallSleepScore"]["qualifierKey"], "UNKNOWN");
}

// One value beyond what a number of the store can hold, or no number at all, costs that value:
// the night is kept with the rest, and one warning counts what was left out.
TEST(SleepJsonTest, AValueOutOfRangeOrNotANumberIsLeftOutAndTheNightKept)
{
    testing::LogCapture log;
    // A signed 64-bit integer ends near 9.22e18, so 1e19 and 1e300 do not fit, and
    // 18446744073709551615 (2^64 - 1) would wrap to -1. "5400" is text and is not converted. The
    // fractions 12000.5 and 75.4 are merely rounded and do not count as ignored.
    const auto records = parseGarminSleepDataText(R"([
        {"calendarDate":"2024-01-16","sleepStartTimestampGMT":"2024-01-15T22:00:00.0",
         "sleepEndTimestampGMT":"2024-01-16T06:00:00.0","deepSleepSeconds":1e19,
         "lightSleepSeconds":12000.5,"remSleepSeconds":"5400","awakeSleepSeconds":600,
         "sleepScores":{"overallScore":1e19,"durationScore":80}},
        {"calendarDate":"2024-01-17","sleepStartTimestampGMT":"2024-01-16T22:00:00.0",
         "sleepEndTimestampGMT":"2024-01-17T06:00:00.0",
         "unmeasurableSeconds":18446744073709551615,
         "sleepScores":{"overallScore":75.4,"durationScore":1e300}}
    ])",
                                                  QStringLiteral("sleepData.json"));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    const Json &first = (*records)[0];
    EXPECT_EQ(first["deepSleepDurationInSeconds"], 0);
    EXPECT_EQ(first["lightSleepDurationInSeconds"], 12001);
    EXPECT_EQ(first["remSleepInSeconds"], 0);
    EXPECT_EQ(first["awakeDurationInSeconds"], 600);
    EXPECT_FALSE(first.contains("overallSleepScore")) << "a score out of range is no score";
    const Json &second = (*records)[1];
    EXPECT_EQ(second["unmeasurableSleepInSeconds"], 0);
    EXPECT_EQ(second["overallSleepScore"]["value"], 75);
    // The overall score of this night is readable, so the score map exists and the component out
    // of range shows up in it as UNKNOWN.
    EXPECT_EQ(second["sleepScores"]["totalDuration"]["qualifierKey"], "UNKNOWN");
    // The full list is compared: one warning for each night, in file order. The fields carry the
    // names of the input, not those of the record, so they can be found in the export.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              (QStringList{QStringLiteral("Ignored 3 values that are not numbers or out of range "
                                          "in the sleep record of 2024-01-16: deepSleepSeconds, "
                                          "remSleepSeconds, overallScore"),
                           QStringLiteral("Ignored 2 values that are not numbers or out of range "
                                          "in the sleep record of 2024-01-17: "
                                          "unmeasurableSeconds, durationScore")}));
}

TEST(SleepJsonTest, AFileWithoutNightsGivesNothing)
{
    testing::LogCapture log;
    EXPECT_FALSE(parseGarminSleepDataText("[]", QStringLiteral("s.json")));
    // An empty list is only a warning. The exact error list checked further down would also catch
    // an error logged for it.
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Sleep data file is empty")));
    EXPECT_FALSE(parseGarminSleepDataText("{", QStringLiteral("s.json")));
    EXPECT_EQ(log.messages(logging::LogLevel::Error),
              QStringList{QStringLiteral("Failed to parse sleep data from s.json")});
    const std::string night =
        R"([{"calendarDate":"2024-01-16","sleepStartTimestampGMT":"2024-01-15T22:00:00.0",
        "sleepEndTimestampGMT":"2024-01-16T06:30:00.0","sleepScores":{"overallScore":82,"remScore":71}}])";
    // A damaged text may still be valid JSON, so either outcome is accepted. What must hold is
    // that a returned list has a first record, since front() needs one, and that this record has
    // its basic keys.
    for (const std::string &text : testing::jsonMutations(night)) {
        if (const auto records = parseGarminSleepDataText(text, QStringLiteral("s.json"))) {
            EXPECT_GE(records->front().size(), 15u);
        }
    }
}

TEST(SleepJsonTest, ANightNestedDeeperThanTheCapIsRefusedWithItsReason)
{
    testing::LogCapture log;
    // The value is copied into the record: read at any depth, the copy would recurse as deep.
    const std::string deep =
        R"([{"calendarDate":"2024-01-16","sleepStartTimestampGMT":"2024-01-15T22:00:00.0",
        "deepSleepSeconds":)"
        + testing::nestedLists(200'000) + "}]";
    EXPECT_FALSE(parseGarminSleepDataText(deep, QStringLiteral("s.json")));
    EXPECT_EQ(log.messages(logging::LogLevel::Error),
              QStringList{QStringLiteral("Failed to parse sleep data from s.json")});
    // The logged message names just the file; the reason is looked up separately in errors().
    // Without this check, a refusal for some other cause would pass too.
    EXPECT_TRUE(log.errors().contains(QStringLiteral("JSON is nested deeper than 256 levels")))
        << log.errors().toStdString();
}

// Fills a decoded night by hand, so rounding, key order and missing values can be checked without
// encoding a file. Fields left unset here are part of the test.
TEST(SleepFitTest, ADecodedNightBecomesTheThirtyKeyRecord)
{
    health_files::ParsedSleep p;
    p.date = DateTime::local(2024, 3, 6);
    p.startTime = DateTime::local(2024, 3, 6, 0, 0, 0, 0);
    p.duration = std::chrono::seconds(3 * 3600);
    // A measured 0 has to stay 0, while hrvMin, which is never set, has to become null.
    p.hrvAverage = 0;
    p.hrvMax = 60;
    // Serves as the stress average while stressAverage is unset, and 23.5 reads as 24. Once
    // stressAverage is set to 30 further down, that value wins.
    p.averageStressDuringSleep = 23.5;
    p.deepSleepDuration = 3600;
    p.device.manufacturer = QStringLiteral("garmin");
    // Offsets round to the nearest second: 59.4 gives 59 and 60.6 gives 61, while 9.0 and 9.499
    // both give 9. The samples are set out of time order on purpose of the key check below.
    p.hrSamples.set(p.startTime.add(std::chrono::milliseconds(59'400)), 50);
    p.hrSamples.set(p.startTime.add(std::chrono::milliseconds(60'600)), 52);
    p.hrSamples.set(p.startTime.add(std::chrono::milliseconds(10'000)), 54);
    p.hrSamples.set(p.startTime.add(std::chrono::milliseconds(9'000)), 55);
    p.hrSamples.set(p.startTime.add(std::chrono::milliseconds(9'499)), 56);
    p.breathingSamples.set(p.startTime.add(std::chrono::seconds(30)), 14.5);
    p.hypnogram.set(p.startTime, health_files::ParsedSleepPhase::Light);
    p.hypnogram.set(p.startTime.add(std::chrono::hours(1)), health_files::ParsedSleepPhase::Deep);

    const Json r = convertParsedSleepToMap(p);
    EXPECT_EQ(keysOf(r), fitSleepKeys);
    EXPECT_EQ(r["summaryId"], "garmin_sleep_2024-03-06");
    // Two hours, the offset of the local zone at the start of the night; the start was built with
    // DateTime::local, so the value follows the zone the test runs in.
    EXPECT_EQ(r["startTimeOffsetInSeconds"], 7200);
    EXPECT_EQ(r["durationInSeconds"], 10800);
    EXPECT_EQ(r["hrvAverage"], 0);
    EXPECT_TRUE(r["hrvMin"].is_null());
    EXPECT_EQ(r["stressAverage"], 24);
    EXPECT_EQ(r["deepSleepDurationInSeconds"], 3600);
    EXPECT_EQ(r["remSleepInSeconds"], 0);
    // The keys are texts but stand in order of time. Sorted as text, "10" would come before "9".
    EXPECT_EQ(keysOf(r["heartRateSamples"]), (std::vector<std::string>{"9", "10", "59", "61"}));
    EXPECT_EQ(r["heartRateSamples"]["9"], 56) << "the later of two samples on one second stays";
    EXPECT_EQ(r["timeOffsetSleepRespiration"], Json::parse(R"({"30":14.5})"));
    // Keys are seconds from the start of the night, so the phase set one hour in is found under
    // 3600.
    EXPECT_EQ(r["sleepLevelsMap"], Json::parse(R"({"0":"light","3600":"deep"})"));
    EXPECT_TRUE(r["hrvSamples"].is_null());
    // Without scores the FIT record holds null under both score keys, whereas the JSON record
    // leaves the keys out.
    EXPECT_TRUE(r["overallSleepScore"].is_null());
    EXPECT_TRUE(r["sleepScores"].is_null());
    EXPECT_EQ(r["deviceManufacturer"], "garmin");

    p.stressAverage = 30;
    p.overallSleepScore = 79;
    p.remSleepScore = 39;
    const Json scored = convertParsedSleepToMap(p);
    EXPECT_EQ(scored["stressAverage"], 30);
    // FIT scores are graded on the scale of sleepScoreQualifier: 79 is one short of EXCELLENT.
    EXPECT_EQ(scored["overallSleepScore"], Json::parse(R"({"value":79,"qualifierKey":"GOOD"})"));
    // Just the component that has a score is listed; the JSON route would fill the rest with
    // UNKNOWN.
    EXPECT_EQ(scored["sleepScores"], Json::parse(R"({"remPercentage":{"qualifierKey":"POOR"}})"));
}

TEST(SleepFitTest, AnEncodedSleepFileGoesThroughTheSleepParser)
{
    using namespace health_files::testing;
    auto at = [](int hour) { return DateTime::local(2024, 3, 6, hour); };
    // Builds one sleep level message, with the time of the given hour in field 253 and the level
    // in field 0.
    auto level = [&](int hour, std::int64_t value) {
        return message(275, {{253, millis(at(hour))}, {0, value}});
    };
    // Four levels at 0, 1, 2 and 3 o'clock give four map entries but three hours of sleep: the
    // duration runs from the first level to the last, which adds no time of its own.
    const auto bytes = buildFile({fileId(), level(0, 2), level(1, 3), level(2, 4), level(3, 1)});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sleep.fit"));
    // A fatal failure inside a helper returns from the helper alone, so the macro is needed to
    // stop the test when the file could not be written.
    ASSERT_NO_FATAL_FAILURE(
        tavrolo::testing::writeFile(path,
                                    QByteArray(reinterpret_cast<const char *>(bytes.data()),
                                               static_cast<qsizetype>(bytes.size()))));

    const auto record = parseSleepDataFromFit(*export_archive::createGarminFileImpl(path));
    ASSERT_TRUE(record);
    EXPECT_EQ(keysOf(*record), fitSleepKeys);
    EXPECT_EQ((*record)["durationInSeconds"], 3 * 3600);
    EXPECT_EQ((*record)["sleepLevelsMap"].size(), 4u);

    // Created after the good file was read, so the single error counted below belongs to the file
    // that does not exist.
    testing::LogCapture log;
    EXPECT_FALSE(
        parseSleepDataFromFit(*export_archive::createGarminFileImpl(dir.filePath("none.fit"))));
    EXPECT_EQ(log.messages(logging::LogLevel::Error).size(), 1);
}

} // namespace
} // namespace tavrolo::garmin_export
