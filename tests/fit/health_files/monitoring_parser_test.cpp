/*
 * Checks how monitoring messages of one day are reduced to a daily activity record. Each case
 * builds messages with `monitoring`, and `parse` puts the file id in front, encodes the file and
 * hands it to `parseMonitoring`. The expected numbers fix the reduction rules: maximum for
 * counters, rounding for the mean heart rate, truncation for active time. Damaged input and a
 * recorded file are covered at the end.
 */
#include "fit/health_files/monitoring_parser.h"

#include "fit/health_files/health_message_numbers.h"
#include "health_fit_builder.h"
#include "support/file_io.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace tavrolo::health_files {
namespace {

using common::DateTime;
using health_messages::kMonitoring;
using testing::buildFile;
using testing::fileId;
using testing::message;
using testing::millis;

// Values of field 5, the activity type that decides whether the cycles in field 3 count as steps.
constexpr std::int64_t kRunning = 1;
constexpr std::int64_t kCycling = 2;

DateTime at(int hour, int minute = 0)
{
    return DateTime::local(2024, 3, 5, hour, minute);
}

// Field 253 carries the timestamp, without which a monitoring message does not count.
fit::DataMessage monitoring(const DateTime &time, std::vector<testing::FieldSpec> fields)
{
    fields.insert(fields.begin(), {253, millis(time)});
    return message(kMonitoring, fields);
}

std::optional<ParsedDailyActivity> parse(std::vector<fit::DataMessage> messages)
{
    messages.insert(messages.begin(), fileId());
    return parseMonitoring(buildFile(messages));
}

// Field 1 peaks at 1800 and not at its last value 1200, field 19 at 700, and resting energy is the
// difference, 1800 - 700 = 1100. The 12 minutes in field 33 become 720 seconds, and 1805.9 seconds
// are cut to 1805.
TEST(MonitoringParser, CountersTakeTheLargestValueSeen)
{
    const auto day = parse({
        monitoring(at(8), {{1, std::int64_t{500}}, {19, std::int64_t{300}}}),
        monitoring(at(9),
                   {{1, std::int64_t{1800}}, {19, std::int64_t{700}}, {33, std::int64_t{12}}}),
        monitoring(at(10), {{1, std::int64_t{1200}}, {2, 5234.5}, {4, 1805.9}}),
        monitoring(at(11), {{5, kRunning}, {3, std::int64_t{4000}}, {2, 100.0}}),
    });
    ASSERT_TRUE(day);
    EXPECT_EQ(day->activeKilocalories, 700);
    EXPECT_EQ(day->bmrKilocalories, 1100);
    EXPECT_EQ(day->moderateIntensityDurationInSeconds, 720);
    EXPECT_EQ(day->vigorousIntensityDurationInSeconds, 0);
    EXPECT_EQ(day->distanceInMeters, 5234.5);
    EXPECT_EQ(day->activeTimeInSeconds, 1805);
    EXPECT_EQ(day->steps, 4000);
    EXPECT_EQ(day->floorsClimbed, 0);
}

// The second message has no activity type at all, and its cycles are left out too.
TEST(MonitoringParser, CyclesOfOtherActivitiesAreNotSteps)
{
    const auto day = parse({monitoring(at(8), {{5, kCycling}, {3, std::int64_t{90000}}}),
                            monitoring(at(9), {{3, std::int64_t{80000}}})});
    ASSERT_TRUE(day);
    EXPECT_EQ(day->steps, 0);
}

// The mean of 60 and 61 is 60.5 and becomes 61; counting the zero would pull it down to about 40.
// The message with heart rate zero still gives its activity class, hence two class samples.
TEST(MonitoringParser, ZeroHeartRatesAreIgnoredAndTheMeanRoundsHalfAway)
{
    const auto day = parse({monitoring(at(8), {{27, std::int64_t{0}}, {7, std::int64_t{1}}}),
                            monitoring(at(9), {{27, std::int64_t{60}}}),
                            monitoring(at(10), {{27, std::int64_t{61}}, {7, std::int64_t{3}}})});
    ASSERT_TRUE(day);
    EXPECT_EQ(day->minHeartRateInBeatsPerMinute, 60);
    EXPECT_EQ(day->maxHeartRateInBeatsPerMinute, 61);
    EXPECT_EQ(day->averageHeartRateInBeatsPerMinute, 61);
    EXPECT_EQ(day->hrSamples.size(), 2U);
    ASSERT_EQ(day->activityClassSamples.size(), 2U);
    EXPECT_EQ(day->activityClassSamples.entries()[0], std::pair(at(8), std::int64_t{1}));
}

// The message of 6 March stands first in the file, so taking the day from the first message
// instead of the earliest would fail here.
TEST(MonitoringParser, TheDayIsThatOfTheEarliestTimestamp)
{
    const auto day = parse({monitoring(DateTime::local(2024, 3, 6, 0, 10), {}),
                            monitoring(at(23, 50), {{27, std::int64_t{55}}})});
    ASSERT_TRUE(day);
    EXPECT_EQ(day->date, DateTime::local(2024, 3, 5));
    EXPECT_EQ(day->summaryId, "garmin_activity_2024-03-05");
    EXPECT_EQ(day->averageHeartRateInBeatsPerMinute, 55);
}

TEST(MonitoringParser, UnreadableFilesGiveNothing)
{
    const struct
    {
        const char *name;
        fit::Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"no file_id", buildFile({monitoring(at(8), {{1, std::int64_t{5}}})})},
        {"no timed monitoring",
         buildFile({fileId(), message(kMonitoring, {{1, std::int64_t{5}}})})},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(parseMonitoring(each.bytes), std::nullopt);
        EXPECT_EQ(parseDailyActivity(each.bytes), std::nullopt);
    }
}

// The results are dropped because a damaged file may or may not still parse; what matters is that
// each call returns. Lengths run from zero to one byte short of the whole file, and each byte in
// turn has four of its bits inverted.
TEST(MonitoringParser, EveryTruncationEndsInAValueNotACrash)
{
    const auto bytes = buildFile({fileId(),
                                  monitoring(at(8), {{27, std::int64_t{60}}}),
                                  monitoring(at(9), {{1, std::int64_t{900}}})});
    for (std::size_t size = 0; size < bytes.size(); ++size)
        (void)parseMonitoring(fit::ByteView(bytes.data(), size));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto flipped = bytes;
        flipped[i] ^= 0x5A;
        (void)parseMonitoring(flipped);
    }
}

TEST(MonitoringParser, TheRecordedMonitoringFixtureParses)
{
    TAVROLO_REQUIRE_FIXTURE("python-fitparse/MonitoringFile.fit");
    const fit::Bytes bytes = tavrolo::testing::readFileByteVector(
        tavrolo::testing::fixturePath(QStringLiteral("python-fitparse/MonitoringFile.fit")));
    ASSERT_FALSE(bytes.empty());
    const auto day = parseDailyActivity(bytes);
    ASSERT_TRUE(day);
    EXPECT_TRUE(day->summaryId.startsWith(u"garmin_activity_"));
    // Only a lower bound: at least one of the steps, the active energy and the class samples must
    // have been found.
    EXPECT_GT(day->steps + day->activeKilocalories + day->activityClassSamples.size(), 0);
}

} // namespace
} // namespace tavrolo::health_files
