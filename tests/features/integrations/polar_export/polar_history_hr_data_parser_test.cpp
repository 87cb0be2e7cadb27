/*
 * Checks how a Polar file of 24/7 heart rate becomes one ContinuousHrData for each day that has
 * usable beats. The tests call parseHrFile, which first builds a parser for an optional date range
 * and then applies it to the text. They cover which readings are kept, the range, the shapes that
 * fail a whole file, and damaged text, which may throw but must not give beats below 1.
 */
#include "features/integrations/polar_export/polar_history_hr_data_parser.h"

#include "support/log_capture.h"
#include "tests/features/integrations/polar_export/mutated_texts.h"

#include <gtest/gtest.h>

namespace tavrolo::polar_export {
namespace {

using common::DateTime;

// Leaving both bounds empty turns the range off, so days are not filtered by date.
std::vector<samplestore::ContinuousHrData>
parseHrFile(const char *text, std::optional<DateTime> start = {}, std::optional<DateTime> end = {})
{
    return parseHrDataFromJsonString(start, end)(QString::fromUtf8(text));
}

TEST(PolarHistoryHrDataParser, SamplesAreBeatsAtSecondsFromTheLocalMidnight)
{
    testing::LogCapture log;
    const auto days = parseHrFile(R"({"deviceDays": [
        {"date": "2024-05-03", "samples": [
            {"heartRate": 72.0, "secondsFromDayStart": 3600.0},
            {"heartRate": 72.5, "secondsFromDayStart": 3660},
            {"heartRate": 60, "secondsFromDayStart": 7200},
            {"heartRate": 61, "secondsFromDayStart": 7200},
            {"heartRate": "x", "secondsFromDayStart": 10},
            {"heartRate": 0, "secondsFromDayStart": 20},
            {"heartRate": 50, "secondsFromDayStart": -1},
            {"heartRate": 50}
        ]},
        {"date": "2024-05-04", "samples": [{"heartRate": 0, "secondsFromDayStart": 5}]},
        {"date": "2024-05-05"},
        {"date": "2024-05-06", "samples": {}}
    ], "other": 1})");

    // Only 3 May remains: the other days have a beat of 0, no samples, or samples that are no
    // list, and give no entry at all.
    ASSERT_EQ(days.size(), 1u);
    const DateTime midnight = DateTime::local(2024, 5, 3);
    EXPECT_EQ(days[0].date(), midnight);
    EXPECT_EQ(days[0].integration(), "polar");
    // 3600 seconds is 01:00. 72.5 rounds to 73, and of the two readings at 7200 the later one, 61,
    // wins. A beat of 0, a negative second and a missing second are left out without being counted
    // in the warning.
    const std::map<DateTime, int> expected{
        {DateTime::local(2024, 5, 3, 1, 0), 72},
        {DateTime::local(2024, 5, 3, 1, 1), 73},
        {DateTime::local(2024, 5, 3, 2, 0), 61},
    };
    EXPECT_EQ(days[0].data(), expected);
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              QStringList{"Polar 24/7 heart rate: skipped 1 values that are not numbers"});
}

TEST(PolarHistoryHrDataParser, DaysOutsideTheRangeAreLeftOut)
{
    const char *file = R"({"deviceDays": [
        {"date": "2024-05-01", "samples": [{"heartRate": 50, "secondsFromDayStart": 0}]},
        {"date": "2024-05-02", "samples": [{"heartRate": 51, "secondsFromDayStart": 0}]},
        {"date": "2024-05-03", "samples": [{"heartRate": 52, "secondsFromDayStart": 0}]}]})";
    // Both bounds are inclusive, so a range that starts and ends on 2 May keeps that day.
    const auto days = parseHrFile(file, DateTime::local(2024, 5, 2), DateTime::local(2024, 5, 2));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].date(), DateTime::local(2024, 5, 2));
    EXPECT_EQ(parseHrFile(file).size(), 3u);
}

TEST(PolarHistoryHrDataParser, FileShapeErrorsFailTheFile)
{
    const char *failing[] = {
        "not json",
        R"([1, 2])",
        R"({"deviceDays": [{"date": 5, "samples": []}]})",
        R"({"deviceDays": [{"date": "yesterday", "samples": []}]})",
    };
    for (const char *text : failing) {
        SCOPED_TRACE(text);
        EXPECT_ANY_THROW((void)parseHrFile(text));
    }
    // A deviceDays that is missing or no list means a file without days, not an error, unlike the
    // bad root and dates above.
    EXPECT_TRUE(parseHrFile(R"({"deviceDays": 3})").empty());
    EXPECT_TRUE(parseHrFile(R"({})").empty());
}

// Random damage to a small file never crashes the parse: it either throws or gives days whose
// beats are all positive.
TEST(PolarHistoryHrDataParser, MutatedFilesThrowOrGivePositiveBeats)
{
    const std::string base = R"({"deviceDays": [{"date": "2024-05-03", "samples": [)"
                             R"({"heartRate": 72, "secondsFromDayStart": 3600},)"
                             R"({"heartRate": 80.5, "secondsFromDayStart": 60}]}]})";
    const std::string alphabet = "0123456789.-e\"{}[],: xtrunl";
    testing::forEachMutatedText(base, alphabet, 164, 2000, [](const std::string &text) {
        // Only a std::exception counts as a refusal; anything else thrown would leave the lambda
        // and fail the test.
        try {
            for (const auto &day : parseHrFile(text.c_str())) {
                for (const auto &[time, beats] : day.data())
                    EXPECT_GE(beats, 1);
            }
        } catch (const std::exception &) {
        }
    });
}

} // namespace
} // namespace tavrolo::polar_export
