#include "features/training/fit_parser/fit_parser.h"
#include "support/file_io.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

// Recorded files the import once refused: a recording without session or lap messages (1,979
// records), one whose decoding breaks mid-way (473 records before the break), one cut off in
// its last record (14,391 whole records before it); and a pool swim whose heart
// rate the strap stored apart from the records.
// Its own namespace: the helpers' names would meet those of the other files of the batch.
namespace tavrolo::fit_parser::recovered_files {
namespace {

struct Parsed
{
    training::TrainingSession session;
    QStringList warnings;
};

Parsed parsedFixture(const QString &name)
{
    const fit::Bytes bytes =
        tavrolo::testing::readFileByteVector(tavrolo::testing::fixturePath(name));
    QStringList warnings;
    const auto result =
        parseFit(bytes, {.warn = [&warnings](const QString &text) { warnings << text; }});
    if (!result || !result->has_value()) {
        throw std::runtime_error(result ? "no session" : result.error().message.toStdString());
    }
    return {**result, warnings};
}

struct RecoveredCase
{
    const char *name;
    QString type;
    double seconds;
    double metres;
    QStringList warningParts;
};

TEST(FitParserRecoveredFilesTest, EachFileImportsTheActivityItsWholeMessagesHold)
{
    TAVROLO_REQUIRE_CORPUS();
    const QString built = QStringLiteral("its session was built from its laps and records");
    const std::vector<RecoveredCase> cases = {
        {"muktihari-fit/WithGearChangeData.fit", QStringLiteral("unknown"), 1979, 12466, {built}},
        {"python-fitparse/strava-android-app-201.10-b1218918.fit",
         QStringLiteral("running"),
         3558,
         11274,
         {QStringLiteral("Decoding stopped at byte 7471 of 78233"),
          QStringLiteral("imported the 473 records before the damage")}},
        {"python-fitparse/nick.fit",
         QStringLiteral("cycling"),
         16723,
         113600,
         {QStringLiteral("The file is cut off"),
          QStringLiteral("the file's checksum does not match"),
          QStringLiteral("imported the 14391 records before the damage"),
          built}},
    };
    for (const RecoveredCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed parsed = parsedFixture(QString::fromLatin1(c.name));
        const training::TrainingSession &session = parsed.session;
        EXPECT_EQ(session.type(), c.type);
        ASSERT_EQ(session.sessions().size(), 1U);
        const double seconds =
            std::chrono::duration_cast<std::chrono::duration<double>>(session.duration()).count();
        EXPECT_NEAR(seconds, c.seconds, c.seconds * 0.01);
        EXPECT_NEAR(session.totalDistance(), c.metres, c.metres * 0.01);
        EXPECT_TRUE(session.hasDistanceSamples());
        const QString log = parsed.warnings.join(u'\n');
        for (const QString &part : c.warningParts) {
            EXPECT_TRUE(log.contains(part))
                << log.toStdString() << "\nlacks " << part.toStdString();
        }
    }
}

// The strap's heart rates land on the records: every swimming lap's samples average within
// 2 bpm of the lap's own figure, and the swimming laps together within 1 bpm of the session's.
TEST(FitParserRecoveredFilesTest, APoolSwimTakesItsHeartRateFromTheStrapsMessages)
{
    const QString name = QStringLiteral("muktihari-fit/activity_poolswim_with_hr.fit");
    TAVROLO_REQUIRE_FIXTURE(name);
    const training::TrainingSession session = parsedFixture(name).session;
    double sum = 0.0;
    std::size_t count = 0;
    std::int64_t highest = 0;
    for (const training::Lap &lap : session.sessions().front().laps()) {
        const auto heartRates = lap.hrSamples().values();
        for (const std::int64_t bpm : heartRates) {
            highest = std::max(highest, bpm);
        }
        if (lap.speedAvg() <= 0.0 || heartRates.empty()) {
            continue;
        }
        double lapSum = 0.0;
        for (const std::int64_t bpm : heartRates) {
            lapSum += static_cast<double>(bpm);
        }
        SCOPED_TRACE(lap.id().toStdString());
        EXPECT_NEAR(lapSum / static_cast<double>(heartRates.size()),
                    static_cast<double>(lap.hrAverage()),
                    2.0);
        sum += lapSum;
        count += heartRates.size();
    }
    ASSERT_GT(count, 1000U);
    EXPECT_NEAR(sum / static_cast<double>(count), static_cast<double>(session.hrAverage()), 1.0);
    EXPECT_LE(highest, session.hrMax());
    EXPECT_TRUE(session.hasHrSamples());
}

} // namespace
} // namespace tavrolo::fit_parser::recovered_files
