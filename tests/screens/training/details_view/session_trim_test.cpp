/*
 * Checks trimming from the slider to the stored result. The controller tests move a range and
 * advance a manual clock by hand, so the quiet times before the chart window and the cut are
 * measured exactly. The span test feeds plain values to the helpers for times, distances, texts
 * and ids. The save tests write a session to a real database and sample store, save a cut of it as
 * a copy or over the original, and read it back by id. They share one registry and one
 * process-wide clock, which must be set before a save and cleared afterwards.
 */
#include "screens/training/details_view/session_trim.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/data/stored_sessions_fixture.h"
#include "features/training/session_trimmer/session_trimmer.h"
#include "runtime/clock.h"
#include "runtime/worker_pool.h"
#include "screens/training/details_view/quick_trim_controller.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using namespace std::chrono_literals;
using tavrolo::testing::awaitTask;
using training::testsessions::at;

// Time stands still here until a test calls advance, so a limit such as 300 ms can be checked one
// millisecond to either side without real waiting.
class QuickTrimControllerTest : public ::testing::Test
{
protected:
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
};

TEST_F(QuickTrimControllerTest, ApplyWaitsForAMoveAndThreeHundredQuietMilliseconds)
{
    // With no worker pool the cut is finished by the time advance returns, so the checks below
    // need no event loop. The pool case has its own test further down.
    QuickTrimController trim(training::testsessions::session("s1"), m_clock, nullptr);
    EXPECT_FALSE(trim.canApply());
    EXPECT_EQ(trim.originalText(), trim.afterTrimText())
        << "the full range: the whole session, the lap starting at its start counted";
    EXPECT_EQ(trim.afterTrimText(), QStringLiteral("01:00:00 • 6.00 km"));

    // A quarter to three quarters of 3600 s is 900 s to 2700 s: 30 minutes, and half of the 6 km.
    // The range and the text follow in the same call, while the cut session waits for the timer.
    trim.setRange(0.25, 0.75);
    EXPECT_EQ(trim.range(), (QuickTrimController::Range{0.25, 0.75}))
        << "the slider follows at once";
    EXPECT_EQ(trim.afterTrimText(), QStringLiteral("00:30:00 • 3.00 km"));
    // One millisecond short of the limit must still refuse. The next single millisecond completes
    // 300 and makes the cut available.
    m_clock->advance(299ms);
    EXPECT_FALSE(trim.canApply());
    m_clock->advance(1ms);
    ASSERT_TRUE(trim.canApply());
    EXPECT_EQ(trim.trimmed()->startTime(), at(900));
    EXPECT_EQ(trim.trimmed()->endTime(), at(2700));
}

TEST_F(QuickTrimControllerTest, QuickMovesCutOnceAndMoveTheChartWindowOnce)
{
    QuickTrimController trim(training::testsessions::session("s1"), m_clock, nullptr);
    QSignalSpy windows(&trim, &QuickTrimController::chartWindowChanged);
    QSignalSpy cuts(&trim, &QuickTrimController::trimmedChanged);
    QSignalSpy moves(&trim, &QuickTrimController::rangeChanged);
    int changeCalls = 0;
    // The callback is counted beside the signal because both report a finished cut, and a burst of
    // moves must give one of each.
    trim.setOnTrimmed([&changeCalls](const training::TrainingSession &) { ++changeCalls; });
    // The moves come 20 ms apart, so each one arrives before either quiet time has run out and
    // starts both again. The last is at 380 ms and the clock stops at 400 ms, 20 ms after it.
    for (int i = 1; i <= 20; ++i) {
        trim.setRange(i / 100.0, 1.0);
        m_clock->advance(20ms);
    }
    EXPECT_EQ(moves.count(), 20);
    EXPECT_EQ(windows.count(), 0);
    // Now 80 ms have passed since the last move: enough for the chart window, which takes the
    // final range 20 / 100 = 0.2, but not for the cut.
    m_clock->advance(60ms);
    EXPECT_EQ(windows.count(), 1);
    EXPECT_EQ(trim.chartWindow(), (QuickTrimController::Range{0.2, 1.0}));
    EXPECT_EQ(cuts.count(), 0);
    // 20 + 60 + 220 makes 300 ms since the last move, so the cut runs now, once for all twenty
    // moves.
    m_clock->advance(220ms);
    EXPECT_EQ(cuts.count(), 1);
    EXPECT_EQ(changeCalls, 1);
    // No timer may be left over from the nineteen moves that were overtaken, or a second cut could
    // follow later.
    EXPECT_EQ(m_clock->pendingTimers(), 0);
}

TEST_F(QuickTrimControllerTest, TheCutRunsOnThePoolAndATimerAfterTheViewDoesNothing)
{
    auto pool = std::make_shared<runtime::WorkerPool>();
    auto trim =
        std::make_unique<QuickTrimController>(training::testsessions::session("s1"), m_clock, pool);
    trim->setRange(0.0, 0.5);
    m_clock->advance(300ms);
    // The manual clock starts the cut, but the pool's thread works in real time. The wait runs the
    // event loop until the result has come back to the controller.
    ASSERT_TRUE(QTest::qWaitFor([&trim] { return trim->canApply(); }));
    EXPECT_EQ(trim->trimmed()->endTime(), at(1800));

    // This move leaves its timers pending, as the clock is not advanced again before the
    // controller is destroyed.
    trim->setRange(0.0, 0.4);
    trim.reset();
    EXPECT_EQ(m_clock->pendingTimers(), 0) << "the view's timers go with it";
}

TEST(TrimSpanAndTexts, SpanDistanceAndDurations)
{
    // The start offset of 100 s shifts the whole session to 100..3700, so a helper that counted
    // from zero would show. Halfway is 100 + 1800 = 1900.
    const auto session = training::testsessions::session("s1", 100);
    const TrimSpan span = fullTrimSpan(session);
    EXPECT_EQ(span.start, at(100));
    EXPECT_EQ(span.end, at(3700));
    EXPECT_EQ(span.totalMs(), 3'600'000);
    EXPECT_EQ(span.timeAt(0.5), at(1900));

    // Without heart-rate samples the session's own times.
    training::TrainingSessionFields f = session.fields();
    // Both times differ from the 100 and 3700 of the laps, so the result tells which source was
    // used.
    f.startTime = at(50);
    f.endTime = at(4000);
    for (auto &sub : f.sessions) {
        // Sessions, sub-sessions and laps are changed by taking their fields, editing them and
        // building a new object, from the lap outwards. Each rebuilt object must be assigned back,
        // or the edit stays in the local copy.
        auto subFields = sub.fields();
        for (auto &lap : subFields.laps) {
            auto lapFields = lap.fields();
            lapFields.hrSamples = {};
            lap = training::Lap(std::move(lapFields));
        }
        sub = training::TrainingSubSession(std::move(subFields));
    }
    const TrimSpan own = fullTrimSpan(training::TrainingSession(std::move(f)));
    EXPECT_EQ(own.start, at(50));
    EXPECT_EQ(own.end, at(4000));
    // Heart rate over part of the session: the session's own times all the same.
    training::TrainingSessionFields longer = session.fields();
    // The end moves 500 s past the last lap and its samples. The span must reach 4200 and not stop
    // at 3700.
    longer.endTime = at(4200);
    const TrimSpan whole = fullTrimSpan(training::TrainingSession(std::move(longer)));
    EXPECT_EQ(whole.end, at(4200));

    // Laps of 1000 m from 100, 700, ... 3100 to 3700: a lap cut through counts with its share
    // of the time where it has no distance samples.
    EXPECT_DOUBLE_EQ(trimmedDistance(session, at(100), at(3700)), 6000.0);
    // The first lap lies wholly inside and gives 1000 m. The second runs from 700 to 1300, so 60
    // of its 600 s give 100 m. The second before the session's start adds nothing.
    EXPECT_NEAR(trimmedDistance(session, at(99), at(760)), 1100.0, 1e-6);
    // With distance samples, their rise inside the window.
    training::TrainingSessionFields measured = session.fields();
    {
        auto sub = measured.sessions.front().fields();
        auto lap = sub.laps.front().fields();
        // The values rise unevenly on purpose. For 100..500 the samples inside are 0 and 900, a
        // rise of 900 m. A share of the time would give about 667 m, and interpolating to 500
        // would give about 933 m.
        lap.distanceSamples =
            training::testrows::series<double>({{100, 0.0}, {400, 900.0}, {700, 1000.0}});
        sub.laps.front() = training::Lap(std::move(lap));
        measured.sessions.front() = training::TrainingSubSession(std::move(sub));
    }
    EXPECT_DOUBLE_EQ(
        trimmedDistance(training::TrainingSession(std::move(measured)), at(100), at(500)), 900.0);

    // Negative time reads as zero, part seconds are dropped (3909.999 s gives 01:05:09), and hours
    // run past 99 without wrapping into days.
    const struct
    {
        std::int64_t ms;
        const char *text;
    } durations[] = {{0, "00:00:00"},
                     {-5000, "00:00:00"},
                     {3'930'000, "01:05:30"},
                     {3'909'999, "01:05:09"},
                     {360'000'000, "100:00:00"}};

    for (const auto &c : durations) {
        EXPECT_EQ(formatClockDuration(c.ms), QLatin1String(c.text)) << c.ms;
    }
    // The copy's id joins the source id and a millisecond time, so copies of one session made at
    // different milliseconds get different ids.
    EXPECT_EQ(trimmedCopyId(QStringLiteral("s1"), 1234), QStringLiteral("s1_trimmed_1234"));
}

/// A session as the read road gives it to an athlete using miles.
training::TrainingSession inMiles(const training::TrainingSession &session)
{
    // Metres in one mile. The 0.44704 below is the metres per second in one mile per hour, so
    // speeds are taken to be in metres per second on the way in.
    constexpr double metersPerMile = 1609.344;
    const auto speedInMph = [](const training::RealSeries &series) {
        training::RealSeries::Builder out;
        for (std::size_t i = 0; i < series.size(); ++i) {
            out.insert(series.timeAt(i), series.valueAt(i) / 0.44704);
        }
        return std::move(out).build();
    };
    training::TrainingSessionFields f = session.fields();
    // The unit is set on the session, its sub-sessions and its laps, because a distance can be
    // read back correctly only together with the unit beside it.
    f.distanceUnits = QStringLiteral("mi");
    f.totalDistance /= metersPerMile;
    for (auto &sub : f.sessions) {
        auto subFields = sub.fields();
        subFields.distanceUnits = QStringLiteral("mi");
        for (auto &lap : subFields.laps) {
            auto lapFields = lap.fields();
            lapFields.distanceUnits = QStringLiteral("mi");
            lapFields.totalDistance /= metersPerMile;
            lapFields.speedSamples = speedInMph(lapFields.speedSamples);
            lap = training::Lap(std::move(lapFields));
        }
        sub = training::TrainingSubSession(std::move(subFields));
    }
    return training::TrainingSession(std::move(f));
}

// Gives each test its own database, sample store and registry, with a clock fixed at one moment.
// The tests save through the same calls as the application and judge the result by reading it
// back.
class SaveTrimmedSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_registry.put<database::TavroloDatabase>(m_database);
        m_registry.put<training::AbstractAthleteSettingsRepository>(
            tavrolo::testing::athleteSettingsHolding(training::AthleteSettings::defaultSettings()));
        // The sample store must be open before a test stores anything, so its start is awaited
        // here and not left running.
        awaitTask(m_store->initialize());
        m_registry.put<samplestore::AbstractDuckDbService>(m_store);
        // The save takes its time from the shared clock, which is how a test can know the id of a
        // new copy beforehand.
        runtime::Clock::setShared(m_clock);
    }

    // The shared clock outlives the fixture, so it is cleared here; otherwise the next test in the
    // process would run on this one's frozen time. The store's closing is awaited while its
    // members still exist.
    void TearDown() override
    {
        runtime::Clock::setShared(nullptr);
        awaitTask(m_store->close());
    }

    // Overriding is allowed, so storing an id that is already there replaces it.
    void store(const training::TrainingSession &session)
    {
        awaitTask(training::saveTrainingSession(
            *m_database, m_registry, session, {.shouldOverride = true}));
    }

    std::optional<training::TrainingSession> read(const QString &id)
    {
        return awaitTask(training::getTrainingSessionById({*m_database, m_registry}, id));
    }

    // Taken from the session's own start and end, not summed over laps, so it shows whether the
    // stored times were cut.
    static std::int64_t seconds(const training::TrainingSession &session)
    {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   session.endTime().difference(session.startTime()))
            .count();
    }

    // Counts through every lap of every sub-session, so samples left behind by an overwrite or
    // lost from an original change the number.
    static std::size_t heartRateSamples(const training::TrainingSession &session)
    {
        std::size_t count = 0;
        for (const auto &sub : session.sessions()) {
            for (const auto &lap : sub.laps()) {
                count += lap.hrSamples().size();
            }
        }
        return count;
    }

    // Declared first, so it is constructed before the database and the sample store and destroyed
    // after them.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<samplestore::DuckDBService> m_store =
        std::make_shared<samplestore::DuckDBService>();
    // The milliseconds end in 123 so that an id made from whole seconds would not match.
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>(
        QDateTime::fromMSecsSinceEpoch(1750000000123, Qt::UTC));
    runtime::ServiceRegistry m_registry;
};

TEST_F(SaveTrimmedSessionTest, SavedAsNewTheStoredSessionStays)
{
    const auto original = training::testsessions::session("s1");
    store(original);
    // 1250 s keeps two whole laps of 600 s and 50 s of the third, so the cut falls inside a lap.
    const auto cut = session_trimmer::trimTrainingSession(original, at(0), at(1250));
    // The flag chooses between a new copy (true) and writing over the stored session (false).
    const auto outcome = awaitTask(saveTrimmedSession(m_registry, true, cut));
    EXPECT_EQ(outcome.savedId, QStringLiteral("s1_trimmed_1750000000123"));
    EXPECT_FALSE(outcome.overwrote);

    const auto copy = read(outcome.savedId);
    ASSERT_TRUE(copy);
    EXPECT_EQ(seconds(*copy), 1250);
    for (const auto &sub : copy->sessions()) {
        EXPECT_TRUE(sub.id() != QStringLiteral("s1-sub-0")
                    && sub.id() != QStringLiteral("s1-sub-1"))
            << "the copy's sub-sessions get their own ids";
    }
    // Reading the original again shows that the copy took neither its times nor its samples: still
    // 3600 s, with as many heart-rate samples as before.
    const auto kept = read(QStringLiteral("s1"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(seconds(*kept), 3600);
    EXPECT_EQ(heartRateSamples(*kept), heartRateSamples(original));
}

TEST_F(SaveTrimmedSessionTest, AnOverwriteReplacesTheStoredLapsAndSamples)
{
    const auto original = training::testsessions::session("s1");
    store(original);
    const auto cut = session_trimmer::trimTrainingSession(original, at(0), at(1250));
    const auto outcome = awaitTask(saveTrimmedSession(m_registry, false, cut));
    EXPECT_EQ(outcome.savedId, QStringLiteral("s1"));
    EXPECT_TRUE(outcome.overwrote);

    const auto stored = read(QStringLiteral("s1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(seconds(*stored), 1250);
    // Equal to the cut means that no old samples stayed beside the new ones. The next check makes
    // that meaningful, since the cut must really hold fewer than the original.
    EXPECT_EQ(heartRateSamples(*stored), heartRateSamples(cut));
    EXPECT_LT(heartRateSamples(*stored), heartRateSamples(original));
}

TEST_F(SaveTrimmedSessionTest, AnOverwriteFailsWhenItsSamplesCannotBeWrittenOrAreMissing)
{
    const auto original = training::testsessions::session("s1");
    store(original);
    // A window between two samples keeps none.
    const auto empty = session_trimmer::trimTrainingSession(original, at(1), at(2));
    // Guards the test itself: if the window held a sample, the error below would not be the one
    // under test.
    ASSERT_FALSE(empty.hasAnySamples());
    // A cut with no samples is refused before the overwrite, so the stored hour is still there
    // afterwards.
    EXPECT_THROW(awaitTask(saveTrimmedSession(m_registry, false, empty)), TrimWithoutSamplesError);
    EXPECT_EQ(seconds(*read(QStringLiteral("s1"))), 3600) << "nothing written";

    // Without its table the sample store cannot take the new samples. The cut below does hold
    // samples, so it gets past the check above and fails at the write.
    awaitTask(m_store->executeWithConnection([](samplestore::Connection &connection) {
        connection.execute("DROP TABLE training_samples");
        return 0;
    }));
    tavrolo::testing::LogCapture log;
    const auto cut = session_trimmer::trimTrainingSession(original, at(0), at(1250));
    EXPECT_ANY_THROW(awaitTask(saveTrimmedSession(m_registry, false, cut)));
}

TEST_F(SaveTrimmedSessionTest, AnOverwriteInMilesStoresTheMetricValues)
{
    // The whole session: its laps keep their distances (a cut recomputes them from distance
    // samples, which this one has none of).
    const auto metric = training::testsessions::session("s1");
    store(metric);
    // The same session is saved twice over the same id, first in miles and then in metres, and
    // read after each save. Both results have gone through the same path, so they can be compared
    // lap by lap.
    awaitTask(saveTrimmedSession(m_registry, false, inMiles(metric)));
    const auto fromMiles = read(QStringLiteral("s1"));
    awaitTask(saveTrimmedSession(m_registry, false, metric));
    const auto fromMetres = read(QStringLiteral("s1"));
    ASSERT_TRUE(fromMiles && fromMetres);
    EXPECT_NEAR(fromMiles->totalDistance(), 6000.0, 1e-6);
    const auto &milesLap = fromMiles->sessions()[0].laps()[0];
    const auto &metresLap = fromMetres->sessions()[0].laps()[0];
    EXPECT_NEAR(milesLap.totalDistance(), metresLap.totalDistance(), 1e-6);
    EXPECT_NEAR(metresLap.totalDistance(), 1000.0, 1e-6);
    // The sizes must match before the loop, which uses one index for both series.
    ASSERT_EQ(milesLap.speedSamples().size(), metresLap.speedSamples().size());
    for (std::size_t i = 0; i < metresLap.speedSamples().size(); ++i) {
        // Converting to miles per hour and back may round in the last digits, hence a tolerance
        // and not equality.
        EXPECT_NEAR(milesLap.speedSamples().valueAt(i), metresLap.speedSamples().valueAt(i), 1e-9);
    }
}

} // namespace
} // namespace tavrolo::training_details_view
