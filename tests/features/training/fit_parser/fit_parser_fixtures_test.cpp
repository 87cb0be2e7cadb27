/*
 * Runs the parser over the FIT fixture files and checks that each gives the outcome expected of
 * its name, a whole session unless the exception table says otherwise. Where the session comes
 * from session messages, the file is decoded a second time with the FIT library and its own
 * messages serve as the reference for the totals. Sessions built from records have no such
 * reference, so only their shape, warnings and laps are checked. The remaining tests pin single
 * files: message order, the duration of overlapping sessions, and device and pace values.
 */
#include "features/training/fit_parser/fit_parser.h"
#include "fit/messages/session_message.h"
#include "support/file_io.h"
#include "support/files_under.h"
#include "support/fixtures.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>

namespace tavrolo::fit_parser {
namespace {

// What parseFit must give for a file; it selects which checks the corpus test runs and which
// warnings it expects.
enum class Outcome {
    Session,
    /// Damaged: imported from the whole messages before the damage.
    KeptBeforeDamage,
    /// Without a session message: its session built from its laps and records.
    BuiltFromRecords,
    // Both at once: each of the two warnings is expected, and there are no session messages to
    // compare totals with.
    KeptAndBuilt,
    // Success with an empty optional, which is not an error.
    None,
    // Failure with the error kind NoSession, unlike None.
    NoSession,
};

// Files that are not whole activities with session messages; every other FIT fixture is one.
const std::map<QString, Outcome> kExceptions{
    {"WorkoutCustomTargetValues.fit", Outcome::None},
    {"WorkoutIndividualSteps.fit", Outcome::None},
    {"WorkoutRepeatGreaterThanStep.fit", Outcome::None},
    {"WorkoutRepeatSteps.fit", Outcome::None},
    {"MonitoringFile.fit", Outcome::None},
    {"WeightScaleMultiUser.fit", Outcome::None},
    // A wrong file checksum over whole messages.
    {"activity-filecrc.fit", Outcome::KeptBeforeDamage},
    // Its last message runs past the end of the file.
    {"activity-unexpected-eof.fit", Outcome::KeptBeforeDamage},
    // Its last record cut at the header's data end; no session message.
    {"nick.fit", Outcome::KeptAndBuilt},
    // A data message of an undefined local type at byte 7,471.
    {"strava-android-app-201.10-b1218918.fit", Outcome::KeptBeforeDamage},
    {"WithGearChangeData.fit", Outcome::BuiltFromRecords},
    {"activity_truncated.fit", Outcome::BuiltFromRecords},
    // One record: a single moment, no activity.
    {"valid_only_contain_fileid.fit", Outcome::NoSession},
};

// Matched as a part of the warning, since the text ahead of it varies with the damage and the
// record count. kBuiltWarning is compared whole.
const QString kKeptWarning = QStringLiteral("records before the damage");
const QString kBuiltWarning =
    QStringLiteral("The activity has no session message; its session was built from its laps "
                   "and records");

fit::Bytes readBytes(const QString &path)
{
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value; the caller carries on with the empty bytes.
    fit::Bytes bytes = tavrolo::testing::readFileByteVector(path);
    EXPECT_FALSE(bytes.empty()) << path.toStdString();
    return bytes;
}

std::vector<fit::SessionMessage> sessionMessages(const fit::Bytes &bytes)
{
    std::vector<fit::SessionMessage> sessions;
    // Without keepMessagesBeforeDamage the decoding of a damaged file fails, and the files
    // expected as KeptBeforeDamage would have no messages to compare with.
    const auto file = fit::FitFile::fromBytes(bytes, {.keepMessagesBeforeDamage = true});
    for (const fit::FitRecord &record : file->records()) {
        if (const fit::DataMessage *message = record.dataMessage()) {
            if (auto session = fit::SessionMessage::from(*message)) {
                sessions.push_back(*session);
            }
        }
    }
    return sessions;
}

// A session message without heart rate takes the mean of its laps' records, as the stored
// session reads it.
std::int64_t heartRateOfRecords(const training::TrainingSubSession &subSession)
{
    // Every sample weighs the same, whatever lap it is in, so this is not a mean of lap means.
    double sum = 0.0;
    std::size_t count = 0;
    for (const training::Lap &lap : subSession.laps()) {
        for (const std::int64_t heartRate : lap.hrSamples().values()) {
            sum += static_cast<double>(heartRate);
            ++count;
        }
    }
    // The cast drops the fraction: samples 120 and 121 give 120, not 121. Without samples the
    // result is 0, which also avoids dividing by zero.
    return count == 0 ? 0 : static_cast<std::int64_t>(sum / static_cast<double>(count));
}

// The session's totals agree with the file's own session messages.
void expectTotalsOfSessionMessages(const training::TrainingSession &session,
                                   const std::vector<fit::SessionMessage> &messages)
{
    // Stops this helper on a mismatch, as the loop below uses one index for both lists and relies
    // on them having the same order.
    ASSERT_EQ(session.sessions().size(), messages.size());
    double distance = 0.0;
    std::int64_t calories = 0;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const fit::SessionMessage &message = messages[i];
        const training::TrainingSubSession &subSession = session.sessions()[i];
        distance += message.totalDistance().value_or(0.0);
        calories += message.totalCalories().value_or(0);
        // Elapsed time is cut to whole seconds, so 59.9 s is expected as 59 s. The dereference
        // requires each session message to carry an elapsed time.
        EXPECT_EQ(subSession.duration(),
                  std::chrono::seconds(static_cast<std::int64_t>(*message.totalElapsedTime())));
        EXPECT_EQ(subSession.hrAverage(),
                  message.avgHeartRate().value_or(heartRateOfRecords(subSession)));
        // The enhanced speed wins over the plain one when a message has both; with neither, 0 is
        // expected.
        EXPECT_DOUBLE_EQ(subSession.speedAvg(),
                         message.enhancedAvgSpeed().value_or(message.avgSpeed().value_or(0.0)));
        EXPECT_EQ(subSession.powerAverage(), static_cast<double>(message.avgPower().value_or(0)));
    }
    EXPECT_NEAR(session.totalDistance(), distance, 1e-6);
    EXPECT_EQ(session.caloriesTotal(), calories);
    // A single session must match the activity as a whole. With several, durations may overlap and
    // averages differ, so only the type is checked.
    if (messages.size() == 1) {
        EXPECT_EQ(session.hrAverage(), session.sessions().front().hrAverage());
        EXPECT_EQ(session.duration(), session.sessions().front().duration());
    } else {
        EXPECT_EQ(session.type(), QStringLiteral("multisport"));
    }
}

void expectLapsWithPaceAndUtcSamples(const training::TrainingSession &session)
{
    for (const training::TrainingSubSession &subSession : session.sessions()) {
        for (const training::Lap &lap : subSession.laps()) {
            // Pace is 1000 divided by speed, which has no value at a standstill, so only speeds
            // above 0 have a pace sample: speeds 0, 2.5 and 5 give two.
            std::size_t moving = 0;
            for (const double speed : lap.speedSamples().values()) {
                moving += speed > 0.0 ? 1 : 0;
            }
            EXPECT_EQ(lap.paceSamples().size(), moving);
            EXPECT_EQ(lap.subSessionId(), subSession.id());
            // timeAt(0) needs a first sample, and a lap may have no heart rate.
            if (!lap.hrSamples().isEmpty()) {
                EXPECT_TRUE(lap.hrSamples().timeAt(0).isUtc());
            }
            // In seconds per kilometre: 5 m/s gives 200. A lap without speed has pace 0.
            EXPECT_EQ(lap.paceAverage(), lap.speedAvg() > 0.0 ? 1000.0 / lap.speedAvg() : 0.0);
        }
    }
}

TEST(FitParserFixturesTest, EveryRecordedFileGivesItsSessionOrATypedAnswer)
{
    TAVROLO_REQUIRE_CORPUS();
    int sessions = 0;
    for (const QString &path :
         tavrolo::testing::filesUnder(tavrolo::testing::fixturePath(QString()), {"*.fit"})) {
        const QString name = QFileInfo(path).fileName();
        SCOPED_TRACE(name.toStdString());
        // Looked up by file name without its directory, so files of the same name in different
        // directories share one expectation.
        const auto exception = kExceptions.find(name);
        const Outcome expected =
            exception == kExceptions.end() ? Outcome::Session : exception->second;
        const fit::Bytes bytes = readBytes(path);
        // Fresh for each file, so that the counts below concern this file alone.
        QStringList warnings;
        const ParseFitOptions options{.warn = [&warnings](const QString &w) { warnings << w; }};
        const auto result = parseFit(bytes, options);
        if (expected == Outcome::NoSession) {
            ASSERT_FALSE(result.isSuccess());
            EXPECT_EQ(result.error().kind, FitParseErrorKind::NoSession);
            continue;
        }
        // A failed ASSERT here ends the whole test, so the files after this one are not visited.
        ASSERT_TRUE(result.isSuccess()) << result.error().message.toStdString();
        if (expected == Outcome::None) {
            EXPECT_FALSE(result->has_value());
            continue;
        }
        ASSERT_TRUE(result->has_value());
        const training::TrainingSession &session = **result;
        ++sessions;
        const bool kept =
            expected == Outcome::KeptBeforeDamage || expected == Outcome::KeptAndBuilt;
        const bool built =
            expected == Outcome::BuiltFromRecords || expected == Outcome::KeptAndBuilt;
        // Zero is checked as strictly as one: an undamaged file that logs damage fails too.
        EXPECT_EQ(warnings.filter(kKeptWarning).size(), kept ? 1 : 0)
            << warnings.join(u'\n').toStdString();
        EXPECT_EQ(warnings.count(kBuiltWarning), built ? 1 : 0);
        EXPECT_FALSE(session.id().isEmpty());
        ASSERT_TRUE(session.device().has_value());
        // With no session message as reference, it is enough that there is one session and that it
        // lasts some time.
        if (built) {
            ASSERT_EQ(session.sessions().size(), 1U);
            EXPECT_GT(session.duration(), common::Microseconds{0});
        } else {
            expectTotalsOfSessionMessages(session, sessionMessages(bytes));
        }
        expectLapsWithPaceAndUtcSamples(session);
        // The id depends on the file alone, so a second import finds the first.
        EXPECT_EQ((*parseFit(bytes))->id(), session.id());
    }
    // Keeps the test from passing when few or no files are found; files expected as None or
    // NoSession do not count.
    EXPECT_GE(sessions, 25);
}

TEST(FitParserFixturesTest, SummaryMessagesBeforeOrAfterTheRecordsGiveTheSameSession)
{
    TAVROLO_REQUIRE_FIXTURE("muktihari-fit/triathlon_summary_first.fit");
    TAVROLO_REQUIRE_FIXTURE("muktihari-fit/triathlon_summary_last.fit");
    const auto first = parseFit(
        readBytes(tavrolo::testing::fixturePath("muktihari-fit/triathlon_summary_first.fit")));
    const auto last = parseFit(
        readBytes(tavrolo::testing::fixturePath("muktihari-fit/triathlon_summary_last.fit")));
    ASSERT_TRUE(first && first->has_value());
    ASSERT_TRUE(last && last->has_value());
    // Compares the sessions themselves, not the results or optionals around them, which the
    // ASSERTs above have shown to be filled.
    EXPECT_EQ(**first, **last);
    EXPECT_EQ((*first)->type(), QStringLiteral("multisport"));
}

// A triathlon of seven sessions whose first session's elapsed time runs past the start of the
// next ones: the session lasts from the first start to the last end, not the sum of the
// sessions' times (24,617 s).
TEST(FitParserFixturesTest, MultisportDurationRunsFromTheFirstStartToTheLastEnd)
{
    const QString name = QStringLiteral("python-fitparse/activity-large-fenxi2-multisport.fit");
    TAVROLO_REQUIRE_FIXTURE(name);
    const auto result = parseFit(readBytes(tavrolo::testing::fixturePath(name)));
    ASSERT_TRUE(result && result->has_value());
    const training::TrainingSession &session = **result;
    ASSERT_EQ(session.sessions().size(), 7U);
    EXPECT_EQ(session.startTime(), session.sessions().front().startTime());
    EXPECT_EQ(session.endTime(), session.sessions().back().endTime());
    // 2,710 s less than the sum of the sessions' times, so adding them up would fail here.
    EXPECT_EQ(session.duration(), std::chrono::seconds(21907));
}

TEST(FitParserFixturesTest, GarminRunKeepsDeviceAndPaceValues)
{
    const auto result =
        parseFit(readBytes(tavrolo::testing::fixturePath("fit-benchmarks/sample.fit")));
    ASSERT_TRUE(result && result->has_value());
    const training::TrainingSession &session = **result;
    EXPECT_EQ(session.integration(), QStringLiteral("garmin"));
    EXPECT_EQ(session.device()->manufacturer(), QStringLiteral("garmin"));
    EXPECT_EQ(session.device()->product(), QStringLiteral("GarminProduct.fenix6x"));
    EXPECT_EQ(session.type(), QStringLiteral("running"));
    EXPECT_TRUE(session.hasPositionSamples());
    EXPECT_TRUE(session.hasPaceSamples());
    // Only that pace and altitude arrived is checked, not their size; the device and type words
    // are exact.
    EXPECT_GT(session.paceAverage(), 0.0);
    EXPECT_NE(session.altitudeMax(), 0.0);
    // Laps numbered by the file's sport get the sub-session's sport word.
    for (const training::Lap &lap : session.sessions().front().laps()) {
        EXPECT_EQ(lap.type(), QStringLiteral("running"));
    }
}

} // namespace
} // namespace tavrolo::fit_parser
