/*
 * Checks how a night's record is derived from sleep level messages and from the signals recorded
 * around them. Most cases build a file from `night` or a single level and run `parseSleep` over
 * it. The `SleepSignals` cases decode a file and call the extract functions directly with a time
 * window, so they need no sleep levels. Averages are cut to whole numbers, and a signal without
 * data may end as 0 or as empty depending on the field.
 */
#include "fit/health_files/sleep_parser.h"

#include "fit/fit_file.h"
#include "fit/health_files/health_message_numbers.h"
#include "health_fit_builder.h"

#include <gtest/gtest.h>

namespace tavrolo::health_files {
namespace {

using common::DateTime;
using namespace health_messages;
using testing::buildFile;
using testing::fileId;
using testing::message;
using testing::millis;

// Everything falls on 6 March, so times of different messages compare by the clock alone.
DateTime nightAt(int hour, int minute = 0, int second = 0)
{
    return DateTime::local(2024, 3, 6, hour, minute, second);
}

// Field 0 holds the level; the cases below read 1 as awake, 2 as light, 3 as deep and 4 as REM.
fit::DataMessage level(const DateTime &time, std::int64_t value)
{
    return message(kSleepLevel, {{253, millis(time)}, {0, value}});
}

// For messages that carry their time in field 253. Stress messages keep it in field 1 and are
// built separately.
fit::DataMessage timed(std::uint16_t globalId, const DateTime &time, int field, std::int64_t v)
{
    return message(globalId, {{253, millis(time)}, {field, v}});
}

// Four hours of sleep from 00:00 to 03:00 followed by whatever the case adds.
std::vector<fit::DataMessage> night(std::vector<fit::DataMessage> extra = {})
{
    // Each level lasts until the next one, so this gives one hour each of light, deep and REM
    // sleep; the awake level at 03:00 only closes the last span.
    std::vector<fit::DataMessage> messages{fileId(),
                                           level(nightAt(0), 2),
                                           level(nightAt(1), 3),
                                           level(nightAt(2), 4),
                                           level(nightAt(3), 1)};
    for (auto &each : extra)
        messages.push_back(std::move(each));
    return messages;
}

std::optional<ParsedSleep> parseSleepMessages(const std::vector<fit::DataMessage> &messages)
{
    return parseSleep(buildFile(messages));
}

// Four levels make three spans of 3600 seconds. The closing awake level opens none, so the awake
// time is empty and not 0, yet the level still appears in the hypnogram.
TEST(SleepParser, PhaseDurationsFollowTheLevelThatOpensEachSpan)
{
    const auto sleep = parseSleepMessages(night());
    ASSERT_TRUE(sleep);
    EXPECT_EQ(sleep->lightSleepDuration, 3600);
    EXPECT_EQ(sleep->deepSleepDuration, 3600);
    EXPECT_EQ(sleep->remSleepDuration, 3600);
    EXPECT_EQ(sleep->awakeDuration, std::nullopt);
    EXPECT_EQ(sleep->startTime, nightAt(0));
    EXPECT_EQ(sleep->endTime, nightAt(3));
    EXPECT_EQ(sleep->duration, std::chrono::hours(3));
    EXPECT_EQ(sleep->date, DateTime::local(2024, 3, 6));
    EXPECT_EQ(sleep->integration, "garmin");
    ASSERT_EQ(sleep->hypnogram.size(), 4U);
    EXPECT_EQ(sleep->hypnogram.entries().back(), std::pair(nightAt(3), ParsedSleepPhase::Awake));
}

// The missing scores are empty, not zero, so they cannot be mistaken for a score of 0. The average
// heart rate is the exception: it falls back to 0 while the minimum stays empty.
TEST(SleepParser, WithoutAssessmentOrDeviceInfoScoresAreEmptyAndDeviceFallsBack)
{
    const auto sleep = parseSleepMessages(night());
    ASSERT_TRUE(sleep);
    EXPECT_EQ(sleep->device, (ParsedDevice{"Garmin", "Unknown", "Unknown", "watch"}));
    EXPECT_EQ(sleep->overallSleepScore, std::nullopt);
    EXPECT_EQ(sleep->interruptionsScore, std::nullopt);
    EXPECT_EQ(sleep->awakeningsCount, std::nullopt);
    EXPECT_EQ(sleep->averageStressDuringSleep, std::nullopt);
    EXPECT_EQ(sleep->hrAverage, 0);
    EXPECT_EQ(sleep->hrMin, std::nullopt);
    EXPECT_TRUE(sleep->hrSamples.empty());
}

// The first assessment scores 10 in field 6 and the last 82, so reading the first would fail.
// Fields absent from the last one, such as the REM score, stay empty.
TEST(SleepParser, AssessmentScoresComeFromTheLastAssessment)
{
    const auto sleep = parseSleepMessages(night({message(kSleepAssessment, {{6, std::int64_t{10}}}),
                                                 message(kSleepAssessment,
                                                         {{0, std::int64_t{71}},
                                                          {6, std::int64_t{82}},
                                                          {11, std::int64_t{3}},
                                                          {14, std::int64_t{55}},
                                                          {15, 21.5}})}));
    ASSERT_TRUE(sleep);
    EXPECT_EQ(sleep->overallSleepScore, 82);
    EXPECT_EQ(sleep->combinedAwakeScore, 71);
    EXPECT_EQ(sleep->awakeningsCount, 3);
    EXPECT_EQ(sleep->interruptionsScore, 55);
    EXPECT_EQ(sleep->averageStressDuringSleep, 21.5);
    EXPECT_EQ(sleep->remSleepScore, std::nullopt);
}

// A single level has no successor to end its span, so even its own phase gets no duration, while
// the hypnogram still holds it.
TEST(SleepParser, OneLevelGivesAZeroLengthNight)
{
    const auto sleep = parseSleepMessages({fileId(), level(nightAt(1), 3)});
    ASSERT_TRUE(sleep);
    EXPECT_EQ(sleep->startTime, sleep->endTime);
    EXPECT_EQ(sleep->duration.count(), 0);
    EXPECT_EQ(sleep->deepSleepDuration, std::nullopt);
    EXPECT_EQ(sleep->lightSleepDuration, std::nullopt);
    EXPECT_EQ(sleep->hypnogram.size(), 1U);
}

// Hour 1 with minute 15 and hour 11 with minute 5 would both read 115 without padding; with it
// they are 0115 and 1105.
TEST(SleepParser, IdsPadHoursAndMinutes)
{
    const struct
    {
        int hour;
        int minute;
        const char *id;
    } cases[] = {{1, 15, "garmin_sleep_2024-03-06_0115"},
                 {11, 5, "garmin_sleep_2024-03-06_1105"},
                 {23, 5, "garmin_sleep_2024-03-06_2305"},
                 {0, 0, "garmin_sleep_2024-03-06_0000"}};

    for (const auto &each : cases) {
        SCOPED_TRACE(each.id);
        const auto sleep =
            parseSleepMessages({fileId(), level(nightAt(each.hour, each.minute), 2)});
        ASSERT_TRUE(sleep);
        EXPECT_EQ(sleep->id, QString::fromLatin1(each.id));
    }
}

// Level 0 covers 600 seconds and the unlisted level 9 covers 1200, together 1800 seconds awake.
TEST(SleepParser, UnknownAndUnmeasurableLevelsCountAsAwake)
{
    const auto sleep = parseSleepMessages(
        {fileId(), level(nightAt(0), 0), level(nightAt(0, 10), 9), level(nightAt(0, 30), 2)});
    ASSERT_TRUE(sleep);
    EXPECT_EQ(sleep->awakeDuration, 1800);
    EXPECT_EQ(sleep->hypnogram.entries().front().second, ParsedSleepPhase::Awake);
}

TEST(SleepParser, UnreadableFilesGiveNothing)
{
    auto corruptCrc = buildFile(night());
    // The CRC closes the file, so changing the last byte damages it and leaves the records intact.
    corruptCrc.back() ^= 0xFF;
    EXPECT_TRUE(parseSleep(corruptCrc)) << "the CRC is not checked";

    const struct
    {
        const char *name;
        fit::Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not FIT", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"no file_id", buildFile({level(nightAt(0), 2), level(nightAt(1), 3)})},
        {"no sleep level", buildFile({fileId(), timed(kMonitoring, nightAt(1), 27, 60)})},
        {"untimed sleep level",
         buildFile({fileId(), message(kSleepLevel, {{0, std::int64_t{2}}})})},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(parseSleep(each.bytes), std::nullopt);
    }
}

// The added heart rate and assessment messages bring their definitions and records into the damage
// as well. A result or none is equally fine, so the return values are dropped.
TEST(SleepParser, EveryTruncationOrByteFlipEndsInAValueNotACrash)
{
    const auto bytes = buildFile(night({timed(kMonitoring, nightAt(1), 27, 60),
                                        message(kSleepAssessment, {{6, std::int64_t{80}}})}));
    for (std::size_t size = 0; size < bytes.size(); ++size)
        (void)parseSleep(fit::ByteView(bytes.data(), size));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto flipped = bytes;
        flipped[i] ^= 0xA5;
        (void)parseSleep(flipped);
    }
}

// The second device info has type 2, which none of the cases uses, so reading the last message
// would fail. Manufacturer, product and serial number come back as decimal text. The serial
// 3987654321 is above 2147483647 and would turn negative in a signed 32-bit integer.
TEST(SleepParser, DeviceInfoIsReadFromTheFirstDeviceInfo)
{
    const struct
    {
        std::int64_t type;
        const char *expected;
    } cases[] = {{0, "watch"}, {1, "bike_computer"}, {7, "power_meter"}, {8, "unknown"}};

    for (const auto &each : cases) {
        SCOPED_TRACE(each.expected);
        const auto file = buildFile({fileId(),
                                     level(nightAt(0), 2),
                                     message(kDeviceInfo,
                                             {{1, each.type},
                                              {2, std::int64_t{1}},
                                              {3, std::int64_t{3987654321}},
                                              {4, std::int64_t{3290}}}),
                                     message(kDeviceInfo, {{1, std::int64_t{2}}})});
        const auto decoded = fit::FitFile::fromBytes(file);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(extractDeviceInfo(*decoded),
                  (ParsedDevice{"1", "3290", "3987654321", QString::fromLatin1(each.expected)}));
    }
}

// Moves the decoded file out to the test; a file that does not decode is reported as a failed
// expectation.
class SleepSignals : public ::testing::Test
{
protected:
    static fit::FitFile decode(const std::vector<fit::DataMessage> &messages)
    {
        auto decoded = fit::FitFile::fromBytes(buildFile(messages));
        EXPECT_TRUE(decoded);
        return std::move(*decoded);
    }
};

// The record at 01:30 lies inside the window but is left out because monitoring readings exist
// there. The reading at 05:00 is outside, and (50 + 61) / 2 = 55.5 is cut to 55.
TEST_F(SleepSignals, MonitoringHeartRateSuppressesRecords)
{
    const auto file = decode({fileId(),
                              timed(kMonitoring, nightAt(1), 27, 50),
                              timed(kMonitoring, nightAt(2), 27, 61),
                              timed(kMonitoring, nightAt(5), 27, 99),
                              timed(kRecord, nightAt(1, 30), 3, 70)});
    const auto hr = extractHrData(file, nightAt(0), nightAt(3));
    EXPECT_EQ(hr.samples.size(), 2U);
    EXPECT_EQ(hr.min, 50);
    EXPECT_EQ(hr.max, 61);
    EXPECT_EQ(hr.average, 55);
}

// What counts is a monitoring reading inside the window, not in the file: the one at 05:00 does
// not keep the records from being used.
TEST_F(SleepSignals, RecordsAreUsedWhenNoMonitoringHeartRateIsInTheWindow)
{
    const auto file = decode({fileId(),
                              timed(kMonitoring, nightAt(5), 27, 99),
                              timed(kRecord, nightAt(1), 3, 70),
                              timed(kRecord, nightAt(3), 3, 72)});
    const auto hr = extractHrData(file, nightAt(0), nightAt(3));
    EXPECT_EQ(hr.samples.size(), 2U) << "both window ends are inside";
    EXPECT_EQ(hr.average, 71);
}

TEST_F(SleepSignals, HrvValuesWinOverHrvMessages)
{
    // The array is given as encoded values and the message has no timestamp. It can therefore
    // supply minimum, maximum and average, but no samples placed in time.
    const auto beats = message(kHrv, {{0, {}, {800, 1000}}});
    const auto withValues = decode(
        {fileId(), beats, message(kHrvValue, {{253, millis(nightAt(1))}, {0, std::int64_t{45}}})});
    // With an HRV value present, the beats are left out altogether: the average is 45 and not
    // mixed with 800 and 1000.
    const auto fromValues = extractHrvData(withValues, nightAt(0), nightAt(3));
    EXPECT_EQ(fromValues.samples.size(), 1U);
    EXPECT_EQ(fromValues.average, 45);

    const auto onlyBeats = decode({fileId(), beats});
    const auto fromBeats = extractHrvData(onlyBeats, nightAt(0), nightAt(3));
    EXPECT_TRUE(fromBeats.samples.empty());
    EXPECT_EQ(fromBeats.min, 800);
    EXPECT_EQ(fromBeats.max, 1000);
    EXPECT_EQ(fromBeats.average, 900);
}

// With interval 0 the three readings fall at 01:00:00, 01:00:01 and 01:00:02, so they do not
// overwrite each other under one key. The average is (90 + 95 + 96 + 97) / 4 = 94.5, cut to 94.
TEST_F(SleepSignals, HsaSpo2BlocksSpreadReadingsBySecondsWhenTheIntervalIsZero)
{
    const auto block = message(
        kHsaSpo2Data, {{253, millis(nightAt(1))}, {0, std::int64_t{0}}, {1, {}, {95, 96, 97}}});
    const auto file = decode({fileId(), block, timed(kSpo2Data, nightAt(2), 0, 90)});
    const auto spo2 = extractSpo2Data(file, nightAt(0), nightAt(3));
    ASSERT_EQ(spo2.samples.size(), 4U);
    EXPECT_EQ(spo2.samples.entries()[0].first, nightAt(2)) << "spo2_data messages come first";
    EXPECT_EQ(*spo2.samples.find(nightAt(1, 0, 2)), 97);
    EXPECT_EQ(spo2.min, 90);
    EXPECT_EQ(spo2.average, 94);
}

// -1 takes part like any other reading: it is the minimum, it is stored as a sample, and it lowers
// the average to (-1 + 30) / 2 = 14.5, cut to 14. The 90 at 04:00 is outside the window.
TEST_F(SleepSignals, NegativeStressValuesAreAccepted)
{
    const auto stress = [](const DateTime &time, std::int64_t value) {
        return message(kStressLevel, {{0, value}, {1, millis(time)}});
    };
    const auto file =
        decode({fileId(), stress(nightAt(1), -1), stress(nightAt(2), 30), stress(nightAt(4), 90)});
    const auto summary = extractStressData(file, nightAt(0), nightAt(3));
    EXPECT_EQ(summary.min, -1);
    EXPECT_EQ(summary.max, 30);
    EXPECT_EQ(summary.average, 14);
    EXPECT_EQ(summary.samples.size(), 2U);
}

// Here the window comes from the sleep levels, 00:00 to 03:00, and not from the caller. Without
// any data the HRV average is 0 but the SpO2 average is empty, so the two must not be treated
// alike.
TEST(SleepParser, SignalsOfTheNightReachTheRecord)
{
    const auto sleep = parseSleepMessages(
        night({timed(kMonitoring, nightAt(1), 27, 52),
               message(kStressLevel, {{0, std::int64_t{-1}}, {1, millis(nightAt(2))}})}));
    ASSERT_TRUE(sleep);
    EXPECT_EQ(sleep->hrAverage, 52);
    EXPECT_EQ(sleep->hrMin, 52);
    EXPECT_EQ(sleep->stressMin, -1);
    EXPECT_EQ(sleep->hrvAverage, 0);
    EXPECT_EQ(sleep->spo2Average, std::nullopt);
}

} // namespace
} // namespace tavrolo::health_files
