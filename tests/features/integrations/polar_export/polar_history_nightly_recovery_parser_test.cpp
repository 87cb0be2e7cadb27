/*
 * Checks how the JSON text of nightly recovery becomes two maps keyed by local date, one of night
 * summaries and one of HRV and breathing series. Whole texts go through parseRecoveryFile, while
 * single entries and a hand-built sample point exercise the summary parser and the HRV figures
 * directly. The tests share no state; the one that looks at warnings opens its own log capture
 * before it parses. Literal texts pin exact results, and the last test feeds altered texts and
 * checks what must hold for whatever still parses.
 */
#include "features/integrations/polar_export/polar_history_nightly_recovery_parser.h"

#include "support/log_capture.h"
#include "tests/features/integrations/polar_export/mutated_texts.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::polar_export {
namespace {

using common::DateTime;
using namespace std::chrono_literals;

// The parser is called in two steps: the bounds give a callable, and that callable takes the text.
// Leaving out both bounds sets no date limit.
PolarNightlyRecoveryMaps parseRecoveryFile(const std::string &text,
                                           std::optional<DateTime> start = {},
                                           std::optional<DateTime> end = {})
{
    return parseNightlyRecoveryFromJsonStringToMaps(start, end)(QString::fromStdString(text));
}

TEST(PolarHistoryNightlyRecoveryParser, SummaryKeysAreTypeCheckedAndIntegersRound)
{
    testing::LogCapture log;

    const struct
    {
        const char *entry;
        bool kept;
        std::optional<std::int64_t> ansRate;
    } cases[] = {
        {R"({"night": "2024-05-03", "ansRate": 4})", true, 4},
        {R"({"night": "2024-05-03", "recoveryIndicator": 3.5})", true, std::nullopt},
        {R"({"night": "2024-05-03", "recoveryIndicator": 3.0, "ansRate": 2.5})", true, 3},
        {R"({"night": "2024-05-03", "ansRate": "x"})", true, std::nullopt},
        {R"({"night": "2024-05-03", "ansRate": null, "sleepTip": null})", true, std::nullopt},
        {R"({"night": "2024-05-03", "sleepTip": 3})", false, std::nullopt},
        {R"({"night": "2024-05-03", "ansStatus": "high"})", false, std::nullopt},
        {R"({"night": "tonight"})", false, std::nullopt},
        {R"({"night": 20240503})", false, std::nullopt},
        {R"({"ansRate": 4})", false, std::nullopt},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.entry);
        const auto point = parseNightlyRecoverySummary(nlohmann::ordered_json::parse(each.entry));
        ASSERT_EQ(point.has_value(), each.kept);
        if (point) {
            EXPECT_EQ(point->night, DateTime::local(2024, 5, 3));
            EXPECT_EQ(point->ansRate, each.ansRate);
        }
    }

    // The table above contains a text ansRate, so anything logged for it must not count in the
    // check below.
    log.clear();
    const auto maps = parseRecoveryFile(R"([
        {"night": "2024-05-03", "ansStatus": 1, "ansRate": 3, "meanNightlyRecoveryRmssd": 41.6,
         "recoveryIndicator": "x", "meanBaselineRri": "y"},
        {"night": "2024-05-04T00:00:00", "ansStatus": -2.5},
        {"night": "2024-05-04T03:00:00", "ansStatus": 0.5}, 7, "text"])");
    ASSERT_EQ(maps.recoveryDataPoints.size(), 2u);
    const auto &first = maps.recoveryDataPoints.at(DateTime::local(2024, 5, 3));
    EXPECT_EQ(first.ansStatus, 1.0);
    EXPECT_EQ(first.meanNightlyRecoveryRmssd, 42);
    // A later entry of the same date replaces the earlier one.
    EXPECT_EQ(maps.recoveryDataPoints.at(DateTime::local(2024, 5, 4)).ansStatus, 0.5);
    // The count of 2 stands for "x" and "y" in the first entry. The bare 7 and "text" are passed
    // over without adding to it, and one message covers the whole input.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              QStringList{"Polar nightly recovery: skipped 2 values that are not numbers"});
}

// Without samplingIntervalInMillis, HRV values lie 301 s apart and breathing values 300 s, so
// 23:00:00 is followed by 23:05:01 and 23:05:00. The last entry gives 1000 ms, which puts its
// third value at 01:00:02; the series beside it that has no startTime does not cost the entry.
TEST(PolarHistoryNightlyRecoveryParser, SeriesStepByTheirIntervalAndLandOnTheLastStartDate)
{
    const auto maps = parseRecoveryFile(R"([
        {"hrvData": [{"startTime": "2024-05-01T23:00:00", "samples": [40, 42]}],
         "breathingRateData": [{"startTime": "2024-05-01T23:00:00", "samples": [14, 15]}]},
        {"hrvData": [{"startTime": "2024-05-02T23:50:00", "samples": [30]}],
         "breathingRateData": [{"startTime": "2024-05-03T00:10:00", "samples": [13.5],
                                "samplingIntervalInMillis": 60000.4}]},
        {"hrvData": [{"startTime": "2024-05-05T01:00:00", "samples": [1, 2, 3],
                      "samplingIntervalInMillis": 1000}, {"samples": [9]}]}])");

    const DateTime start = DateTime::local(2024, 5, 1, 23);
    const auto &first = maps.recoverySamples.at(DateTime::local(2024, 5, 1));
    EXPECT_EQ(first.hrvSamples, (std::map<DateTime, double>{{start, 40}, {start.add(301s), 42}}));
    EXPECT_EQ(first.breathingRateSamples,
              (std::map<DateTime, double>{{start, 14}, {start.add(300s), 15}}));

    // HRV starts at 23:50 on 2 May and breathing at 00:10 on 3 May. Both are filed under the later
    // date, so the two series of one night stay together.
    EXPECT_FALSE(maps.recoverySamples.contains(DateTime::local(2024, 5, 2)));
    const auto &crossing = maps.recoverySamples.at(DateTime::local(2024, 5, 3));
    EXPECT_EQ(crossing.hrvSamples.size(), 1u);
    EXPECT_EQ(crossing.breathingRateSamples.begin()->first, DateTime::local(2024, 5, 3, 0, 10));

    const auto &third = maps.recoverySamples.at(DateTime::local(2024, 5, 5));
    EXPECT_EQ(third.hrvSamples.rbegin()->first, DateTime::local(2024, 5, 5, 1, 0, 2));
}

// The last five entries each hold one broken or empty series and leave no sample record. In the
// first of them a valid 50 stands before "x" and is lost with it.
TEST(PolarHistoryNightlyRecoveryParser, BadSeriesDropTheirEntryAndTheRangeBindsOnlySummaries)
{
    const auto maps = parseRecoveryFile(R"([
        {"night": "2024-04-01", "hrvData": [{"startTime": "2024-04-01T23:00:00", "samples": [50]}]},
        {"night": "2024-05-02", "hrvData": [{"startTime": "2024-05-02T23:00:00", "samples": [51]}]},
        {"hrvData": [{"startTime": "2024-05-06T23:00:00", "samples": [50, "x"]}]},
        {"hrvData": {"startTime": "2024-05-07T23:00:00", "samples": [50]}},
        {"hrvData": [{"startTime": "later", "samples": [50]}]},
        {"hrvData": [{"startTime": "2024-05-08T23:00:00", "samples": 50}]},
        {"hrvData": [{"startTime": "2024-05-09T23:00:00", "samples": []}]}])",
                                        DateTime::local(2024, 5, 1),
                                        DateTime::local(2024, 5, 31));

    // The summary of 1 April lies before the start bound and is left out, yet its series still
    // appears in the dates below.
    ASSERT_EQ(maps.recoveryDataPoints.size(), 1u);
    EXPECT_TRUE(maps.recoveryDataPoints.contains(DateTime::local(2024, 5, 2)));
    std::vector<DateTime> dates;
    for (const auto &[date, point] : maps.recoverySamples)
        dates.push_back(date);
    EXPECT_EQ(dates, (std::vector{DateTime::local(2024, 4, 1), DateTime::local(2024, 5, 2)}));

    EXPECT_ANY_THROW((void)parseRecoveryFile("{}"));
    EXPECT_ANY_THROW((void)parseRecoveryFile("[1,"));
}

// For 0, 35.4 and 28.6 the average counts the zero, 64 / 3 = 21.33 giving 21, while the minimum
// passes over it and rounds 28.6 to 29. With 0 and -4 there is no positive value, so the minimum
// is 0.
TEST(PolarHistoryNightlyRecoveryParser, HrvFiguresRoundAndTheMinimumSkipsZero)
{
    const struct
    {
        std::vector<double> values;
        std::int64_t min, avg, max;
    } cases[] = {
        {{0, 35.4, 28.6}, 29, 21, 35},
        {{}, 0, 0, 0},
        {{0, -4}, 0, -2, 0},
        {{2.5, 3.5}, 3, 3, 4},
    };

    for (const auto &each : cases) {
        PolarNightlyRecoverySampleDataPoint point;
        DateTime time = DateTime::local(2024, 5, 1);
        for (double value : each.values) {
            // The map is keyed by time, so each value needs its own second or it would overwrite
            // the one before.
            point.hrvSamples[time] = value;
            time = time.add(1s);
        }
        EXPECT_EQ(point.hrvMin(), each.min);
        EXPECT_EQ(point.hrvAvg(), each.avg);
        EXPECT_EQ(point.hrvMax(), each.max);
    }
}

TEST(PolarHistoryNightlyRecoveryParser, MutatedFilesThrowOrGiveWellFormedMaps)
{
    const std::string base =
        R"([{"night": "2024-05-03", "ansStatus": 1.5, "ansRate": 3, "sleepTip": "t",)"
        R"( "hrvData": [{"startTime": "2024-05-02T23:50:00", "samples": [40, 42],)"
        R"( "samplingIntervalInMillis": 1000}], "breathingRateData": [)"
        R"({"startTime": "2024-05-03T00:10:00", "samples": [14]}]}])";
    const std::string alphabet = "0123456789.-e\"{}[],: xtrunl";
    testing::forEachMutatedText(base, alphabet, 113, 2000, [](const std::string &text) {
        try {
            const auto maps = parseRecoveryFile(text);
            for (const auto &[date, point] : maps.recoverySamples) {
                // Rebuilding the date from its year, month and day drops any time of day, so a key
                // that is not midnight fails here.
                EXPECT_EQ(date, DateTime::local(date.year(), date.month(), date.day()));
                EXPECT_FALSE(point.hrvSamples.empty() && point.breathingRateSamples.empty());
            }
        } catch (const std::exception &) {
        }
    });
}

} // namespace
} // namespace tavrolo::polar_export
