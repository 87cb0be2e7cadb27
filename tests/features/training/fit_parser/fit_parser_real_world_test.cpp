#include "built_activity.h"
#include "features/training/fit_parser/fit_parser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

// Its own namespace: the helpers' names would meet those of the other files of the batch.
namespace tavrolo::fit_parser::real_world {
namespace {

using common::DateTime;
using fit_parser::testing::BuiltActivity;
using fit_parser::testing::FieldValues;
using fit_parser::testing::kFileIdMessage;
using fit_parser::testing::kLapMessage;
using fit_parser::testing::kRecordMessage;
using fit_parser::testing::kSessionMessage;

// 2024-05-01 10:00:00 UTC.
constexpr std::int64_t kTen = 1714557600000;
constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::int64_t kHalfHour = 30 * kMinute;

DateTime utc(std::int64_t millis)
{
    return DateTime::fromMillisecondsSinceEpoch(millis, true);
}

// A Garmin activity's file_id, with or without its creation time.
BuiltActivity garminActivity(std::optional<std::int64_t> createdMillis)
{
    FieldValues fileId{{0, std::int64_t{4}}, {1, std::int64_t{1}}, {2, std::int64_t{3906}}};
    if (createdMillis) {
        fileId.emplace_back(4, *createdMillis);
    }
    BuiltActivity file;
    file.add(kFileIdMessage, fileId);
    return file;
}

void addRecords(BuiltActivity &file,
                std::int64_t fromMillis,
                std::int64_t toMillis,
                std::int64_t step)
{
    for (std::int64_t at = fromMillis; at <= toMillis; at += step) {
        file.add(kRecordMessage, {{253, at}, {3, std::int64_t{140}}, {7, std::int64_t{200}}});
    }
}

training::TrainingSession parsed(const BuiltActivity &file)
{
    const auto result = parseFit(file.bytes());
    // Thrown so that the test stops here and is reported as failed.
    if (!result) {
        throw std::runtime_error(result.error().message.toStdString());
    }
    if (!result->has_value()) {
        throw std::runtime_error("no session");
    }
    return **result;
}

std::size_t heartRateSamples(const training::TrainingSession &session)
{
    std::size_t count = 0;
    for (const auto &lap : session.sessions().front().laps()) {
        count += lap.hrSamples().size();
    }
    return count;
}

// A device with a broken clock writes a session, and laps, without start_time, timestamp or
// timer time; the start is taken from the records, else from the file's creation.
TEST(FitParserRealWorldTest, SessionWithoutTimesStartsWhereTheFileSays)
{
    struct Case
    {
        const char *name;
        std::optional<std::int64_t> created;
        bool withRecords;
        std::size_t samples;
    };

    const std::vector<Case> cases = {
        {"first record", kTen + 3 * kHour, true, 181},
        {"creation time", kTen, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BuiltActivity file = garminActivity(c.created);
        if (c.withRecords) {
            addRecords(file, kTen, kTen + kHalfHour, 10 * kSecond);
        }
        file.add(kLapMessage, {{7, 900.0}});
        file.add(kLapMessage, {{7, 900.0}});
        file.add(kSessionMessage, {{5, std::int64_t{2}}, {7, 1800.0}, {9, 12000.0}});

        const auto result = parsed(file);
        EXPECT_EQ(result.startTime(), utc(kTen));
        EXPECT_EQ(result.endTime(), utc(kTen + kHalfHour));
        EXPECT_EQ(result.duration(), std::chrono::minutes(30));
        EXPECT_EQ(result.sessions().front().id(), QStringLiteral("cycling_%1").arg(kTen));
        const auto &laps = result.sessions().front().laps();
        ASSERT_EQ(laps.size(), 2U);
        EXPECT_EQ(laps[0].startTime(), utc(kTen));
        EXPECT_EQ(laps[1].startTime(), utc(kTen + 15 * kMinute));
        EXPECT_EQ(laps[1].endTime(), utc(kTen + kHalfHour));
        EXPECT_EQ(heartRateSamples(result), c.samples);
        EXPECT_DOUBLE_EQ(result.totalDistance(), 12000.0);
    }
}

// A recording left running for weeks: the session's timestamp equals its start, the elapsed
// time covers 27 days and the timer time two hours.
TEST(FitParserRealWorldTest, MultiWeekRecordingEndsAtItsStartPlusElapsedTime)
{
    constexpr std::int64_t kElapsed = 27 * kDay;
    BuiltActivity file = garminActivity(kTen);
    addRecords(file, kTen, kTen + kElapsed, kHour);
    file.add(kLapMessage, {{253, kTen}, {2, kTen}, {7, 2332800.0}, {8, 7200.0}});
    file.add(kSessionMessage,
             {{253, kTen}, {2, kTen}, {5, std::int64_t{1}}, {7, 2332800.0}, {8, 7200.0}});

    const auto result = parsed(file);
    EXPECT_EQ(result.startTime(), utc(kTen));
    EXPECT_EQ(result.endTime(), utc(kTen + kElapsed));
    EXPECT_EQ(result.duration(), std::chrono::hours(27 * 24));
    const auto &laps = result.sessions().front().laps();
    ASSERT_EQ(laps.size(), 1U);
    EXPECT_EQ(laps.front().endTime(), utc(kTen + kElapsed));
    EXPECT_EQ(heartRateSamples(result), std::size_t{27 * 24 + 1});
    EXPECT_EQ(laps.front().hrSamples().timeAt(laps.front().hrSamples().size() - 1),
              utc(kTen + kElapsed));
}

// Records far outside the session (a corrupted clock value) are left out of the samples, with
// one warning; records near it stay.
TEST(FitParserRealWorldTest, RecordsStampedFarOutsideTheSessionAreLeftOut)
{
    struct Case
    {
        const char *name;
        std::int64_t strayMillis;
        bool kept;
    };

    const std::vector<Case> cases = {
        {"50 minutes after the end", kTen + kHalfHour + 50 * kMinute, true},
        {"two hours before the start", kTen - 2 * kHour, false},
        {"a century later", kTen + 36525 * kDay, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BuiltActivity file = garminActivity(kTen);
        addRecords(file, kTen, kTen + kHalfHour, 10 * kSecond);
        file.add(kRecordMessage, {{253, c.strayMillis}, {3, std::int64_t{150}}});
        file.add(kLapMessage, {{253, kTen + kHalfHour}, {2, kTen}, {7, 1800.0}});
        file.add(kSessionMessage, {{2, kTen}, {5, std::int64_t{2}}, {7, 1800.0}});

        ::testing::internal::CaptureStdout();
        const auto result = parsed(file);
        const std::string output = ::testing::internal::GetCapturedStdout();

        const auto &samples = result.sessions().front().laps().front().hrSamples();
        ASSERT_EQ(samples.size(), c.kept ? 182U : 181U);
        EXPECT_EQ(samples.timeAt(samples.size() - 1),
                  utc(c.kept ? c.strayMillis : kTen + kHalfHour));
        const bool warned =
            output.find("warning: Left out 1 records stamped far outside the session")
            != std::string::npos;
        EXPECT_EQ(warned, !c.kept) << output;
    }
}

} // namespace
} // namespace tavrolo::fit_parser::real_world
