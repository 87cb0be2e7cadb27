#include "built_activity.h"
#include "features/training/fit_parser/fit_parser.h"
#include "real_world_files.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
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
// one warning in the application's log, or to the caller that asks for the warnings (which
// adds the file's name); records near it stay.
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
    const QString warning = QStringLiteral("Left out 1 records stamped far outside the session");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BuiltActivity file = garminActivity(kTen);
        addRecords(file, kTen, kTen + kHalfHour, 10 * kSecond);
        file.add(kRecordMessage, {{253, c.strayMillis}, {3, std::int64_t{150}}});
        file.add(kLapMessage, {{253, kTen + kHalfHour}, {2, kTen}, {7, 1800.0}});
        file.add(kSessionMessage, {{2, kTen}, {5, std::int64_t{2}}, {7, 1800.0}});

        ::testing::internal::CaptureStdout();
        tavrolo::testing::LogCapture log;
        const auto result = parsed(file);
        const std::string output = ::testing::internal::GetCapturedStdout();

        const auto &samples = result.sessions().front().laps().front().hrSamples();
        ASSERT_EQ(samples.size(), c.kept ? 182U : 181U);
        EXPECT_EQ(samples.timeAt(samples.size() - 1),
                  utc(c.kept ? c.strayMillis : kTen + kHalfHour));
        EXPECT_EQ(log.messages(logging::LogLevel::Warning),
                  c.kept ? QStringList() : QStringList{warning});
        EXPECT_EQ(output.find("Left out"), std::string::npos) << output;

        QStringList handed;
        log.clear();
        const auto asked =
            parseFit(file.bytes(), {.warn = [&handed](const QString &text) { handed << text; }});
        ASSERT_TRUE(asked.isSuccess());
        EXPECT_EQ(handed, c.kept ? QStringList() : QStringList{warning});
        EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(u'\n').toStdString();
    }
}

// What the built files hold, message by message: the fields each one carries, the span of the
// records and the timer events, as in the recordings.
struct FileShape
{
    std::map<std::uint16_t, std::size_t> counts;
    std::map<std::uint16_t, std::set<int>> fields;
    std::int64_t firstRecord = 0;
    std::int64_t lastRecord = 0;
    std::optional<double> timerTime;
};

FileShape shapeOf(const BuiltActivity &built)
{
    const auto file = fit::FitFile::fromBytes(built.bytes());
    if (!file) {
        throw std::runtime_error(file.error().toString());
    }
    FileShape shape;
    for (const fit::FitRecord &record : file->records()) {
        const fit::DataMessage *message = record.dataMessage();
        if (message == nullptr) {
            continue;
        }
        ++shape.counts[message->globalId()];
        if (message->globalId() == kRecordMessage) {
            const std::int64_t at = *message->integerValue(253);
            shape.firstRecord = shape.counts[kRecordMessage] == 1 ? at : shape.firstRecord;
            shape.lastRecord = at;
            continue;
        }
        std::set<int> &fields = shape.fields[message->globalId()];
        for (const fit::FieldDefinition &field : message->definitionMessage()->fieldDefinitions()) {
            fields.insert(field.fieldNumber);
        }
        if (message->globalId() == kSessionMessage) {
            shape.timerTime = message->doubleValue(8);
        }
    }
    return shape;
}

TEST(FitParserRealWorldTest, TheBuiltFilesHaveTheShapesOfTheRecordings)
{
    using namespace testing::real_world;
    const FileShape lapWithoutTimes = shapeOf(testing::lapWithoutTimesFile());
    EXPECT_EQ(lapWithoutTimes.counts,
              (std::map<std::uint16_t, std::size_t>{{kFileIdMessage, 1},
                                                    {testing::kEventMessage, 4},
                                                    {kSessionMessage, 1},
                                                    {kLapMessage, 1},
                                                    {kRecordMessage, 3699}}));
    EXPECT_EQ(lapWithoutTimes.fields.at(kFileIdMessage), (std::set<int>{0, 1, 2, 4}));
    EXPECT_EQ(lapWithoutTimes.fields.at(kLapMessage), (std::set<int>{253, 0, 1, 11}));
    EXPECT_EQ(lapWithoutTimes.fields.at(kSessionMessage),
              (std::set<int>{253, 2, 5, 7, 8, 9, 16, 17, 22}));
    EXPECT_EQ(lapWithoutTimes.timerTime, 7373.0);
    EXPECT_EQ(lapWithoutTimes.firstRecord, kStart);
    EXPECT_EQ(lapWithoutTimes.lastRecord, kStart + kFourWeeks);

    const FileShape withoutFileType = shapeOf(testing::withoutFileTypeFile());
    EXPECT_EQ(withoutFileType.counts,
              (std::map<std::uint16_t, std::size_t>{{kFileIdMessage, 1},
                                                    {testing::kEventMessage, 2},
                                                    {kSessionMessage, 1},
                                                    {kRecordMessage, 3279}}));
    EXPECT_EQ(withoutFileType.fields.at(kFileIdMessage), (std::set<int>{1, 2, 4}));
    EXPECT_EQ(withoutFileType.fields.at(kSessionMessage), (std::set<int>{5, 7, 9, 22}));
    EXPECT_EQ(withoutFileType.lastRecord - withoutFileType.firstRecord, 11 * kMinute);
}

// The four-week recording of a head unit whose one lap holds only its timestamp (the session's
// start), event, event type and calories: the lap spans the session, its totals come from its
// records, and the records of the last stretch, past the session's end but within its length,
// stay.
TEST(FitParserRealWorldTest, LapWithoutTimesSpansTheSessionWithTheTotalsOfItsRecords)
{
    using namespace testing::real_world;
    tavrolo::testing::LogCapture log;
    const auto result = parsed(testing::lapWithoutTimesFile());

    ASSERT_EQ(result.sessions().size(), 1U);
    const auto &subSession = result.sessions().front();
    const DateTime end = utc(kStart + kLongElapsedSeconds * kSecond);
    EXPECT_EQ(result.type(), QStringLiteral("cycling"));
    EXPECT_EQ(result.startTime(), utc(kStart));
    EXPECT_EQ(result.endTime(), end);
    EXPECT_EQ(result.duration(), std::chrono::seconds(kLongElapsedSeconds));
    EXPECT_DOUBLE_EQ(result.totalDistance(), kLongDistance);
    EXPECT_EQ(result.hrAverage(), 141);
    EXPECT_EQ(result.hrMax(), 176);
    EXPECT_DOUBLE_EQ(result.ascentTotal(), 640.0);
    EXPECT_EQ(subSession.caloriesTotal(), kLapCalories);

    ASSERT_EQ(subSession.laps().size(), 1U);
    const training::Lap &lap = subSession.laps().front();
    EXPECT_EQ(lap.id(), QString::number(kStart));
    EXPECT_EQ(lap.startTime(), utc(kStart));
    EXPECT_EQ(lap.endTime(), end);
    EXPECT_EQ(lap.duration(), std::chrono::seconds(kLongElapsedSeconds));
    EXPECT_EQ(lap.caloriesTotal(), kLapCalories);
    EXPECT_NEAR(lap.totalDistance(), kLongDistance, 1e-6);
    // 1,801 records at 130 bpm and 1,898 at 150 bpm.
    EXPECT_EQ(lap.hrAverage(), (1801 * 130 + 1898 * 150) / 3699);
    EXPECT_EQ(lap.hrMax(), 150);
    EXPECT_DOUBLE_EQ(lap.speedAvg(), 8.0);
    EXPECT_DOUBLE_EQ(lap.paceAverage(), 125.0);
    ASSERT_EQ(lap.hrSamples().size(), kFirstStretchRecords + kLastStretchRecords);
    EXPECT_EQ(lap.hrSamples().timeAt(0), utc(kStart));
    EXPECT_EQ(lap.hrSamples().timeAt(lap.hrSamples().size() - 1), utc(kStart + kFourWeeks));
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning).isEmpty());
}

// A lap without an elapsed time ends at its timestamp when that lies after its start; else at
// the next lap's start, or its session's end for the last; its distance is what its records
// add to the laps before it.
TEST(FitParserRealWorldTest, LapWithoutElapsedTimeEndsAtItsTimestampTheNextLapOrTheSession)
{
    BuiltActivity file = garminActivity(kTen);
    for (std::int64_t at = kTen; at <= kTen + 40 * kMinute; at += 10 * kSecond) {
        file.add(
            kRecordMessage,
            {{253, at}, {3, std::int64_t{140}}, {5, 3.0 * static_cast<double>(at - kTen) / 1000}});
    }
    file.add(kLapMessage, {{253, kTen + 10 * kMinute}, {2, kTen}});
    // Stamped at its start, which follows the lap before it.
    file.add(kLapMessage, {{253, kTen + 10 * kMinute}, {11, std::int64_t{90}}});
    file.add(kLapMessage, {{2, kTen + 25 * kMinute}, {9, 1234.0}});
    file.add(kSessionMessage, {{2, kTen}, {5, std::int64_t{1}}, {7, 2400.0}});

    const auto result = parsed(file);
    const auto &laps = result.sessions().front().laps();
    ASSERT_EQ(laps.size(), 3U);
    const std::vector<std::pair<std::int64_t, std::int64_t>> spans = {
        {kTen, kTen + 10 * kMinute},
        {kTen + 10 * kMinute, kTen + 25 * kMinute},
        {kTen + 25 * kMinute, kTen + 40 * kMinute}};
    for (std::size_t i = 0; i < laps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(laps[i].startTime(), utc(spans[i].first));
        EXPECT_EQ(laps[i].endTime(), utc(spans[i].second));
        EXPECT_EQ(laps[i].hrAverage(), 140);
    }
    EXPECT_NEAR(laps[0].totalDistance(), 1800.0, 1e-6);
    EXPECT_NEAR(laps[1].totalDistance(), 2700.0, 1e-6);
    // The message's own distance stays.
    EXPECT_NEAR(laps[2].totalDistance(), 1234.0, 1e-6);
    EXPECT_EQ(laps[1].caloriesTotal(), 90);
}

// A ride whose file_id names no file type, whose session holds only its sport, elapsed time,
// distance and ascent, and which has no laps: one ride from its first record, with one lap
// spanning it that holds every record's samples.
TEST(FitParserRealWorldTest, FileWithoutAFileTypeIsOneRide)
{
    using namespace testing::real_world;
    const auto result = parsed(testing::withoutFileTypeFile());

    ASSERT_EQ(result.sessions().size(), 1U);
    EXPECT_EQ(result.type(), QStringLiteral("cycling"));
    EXPECT_EQ(result.startTime(), utc(kStart));
    EXPECT_EQ(result.duration(), std::chrono::seconds(kShortElapsedSeconds));
    EXPECT_DOUBLE_EQ(result.totalDistance(), kShortDistance);
    EXPECT_DOUBLE_EQ(result.ascentTotal(), 31.0);
    const auto &laps = result.sessions().front().laps();
    ASSERT_EQ(laps.size(), 1U);
    EXPECT_EQ(laps.front().startTime(), utc(kStart));
    EXPECT_EQ(laps.front().endTime(), utc(kStart + kShortElapsedSeconds * kSecond));
    // Several records to a second: one sample for each second, the last two after the end.
    const auto seconds = static_cast<std::size_t>(kShortRecordSeconds + 1);
    EXPECT_EQ(laps.front().hrSamples().size(), seconds);
    EXPECT_EQ(laps.front().powerSamples().size(), seconds);
    EXPECT_EQ(laps.front().distanceSamples().size(), seconds);
    EXPECT_EQ(laps.front().hrSamples().timeAt(seconds - 1),
              utc(kStart + kShortRecordSeconds * kSecond));
}

} // namespace
} // namespace tavrolo::fit_parser::real_world
