/*
 * Stores fixture sessions and reads them back through the query functions: one by id, several, a
 * range of days, a summary and a JSON map passed through scripts. The rows come from the database
 * and the samples from a separate store found through the registry, so a session can load without
 * its samples. The worker pool tests first read inline, then register a pool and compare the
 * second read with the first.
 */
#include "features/training/data/queries/get_sessions.h"

#include "features/training/data/queries/get_session_by_id_as_map.h"
#include "features/training/data/queries/get_training_samples.h"
#include "features/training/data/queries/session_scripts.h"
#include "runtime/worker_pool.h"
#include "stored_sessions_fixture.h"
#include "support/busy_workers.h"
#include "support/log_capture.h"

namespace tavrolo::training {
namespace {

using tavrolo::testing::awaitTask;
using testrows::at;

class GetSessionsTest : public testing::StoredSessionsTest
{};

// Sums over the sub-sessions, as laps hang on those and not on the session: the fixture session
// gives 3 + 3 = 6.
std::size_t lapCount(const TrainingSession &session)
{
    std::size_t count = 0;
    for (const auto &sub : session.sessions()) {
        count += sub.laps().size();
    }
    return count;
}

TEST_F(GetSessionsTest, SessionReadsBackWithItsSubSessionsLapsAndSamples)
{
    openSampleStore();
    save(testsessions::session("s1"));
    const auto session = awaitTask(getTrainingSessionById(context(), QStringLiteral("s1")));
    ASSERT_TRUE(session.has_value());
    ASSERT_EQ(session->sessions().size(), 2u);
    EXPECT_EQ(session->sessions()[0].laps().size(), 3u);
    EXPECT_EQ(session->sessions()[1].laps().size(), 3u);
    // A session saved without a device is stored with device id -1, which has to read back as no
    // device.
    EXPECT_FALSE(session->device().has_value());
    EXPECT_TRUE(session->hasHrSamples());
    // Times read as local wall-clock time: moved by the +2 h offset.
    EXPECT_EQ(session->startTime().secondsSinceEpoch(), at(7200).secondsSinceEpoch());
    EXPECT_FALSE(awaitTask(getTrainingSessionById(context(), QStringLiteral("none"))).has_value());
}

TEST_F(GetSessionsTest, ReadBackWithSamplesAndSavedAgainKeepsInstantsRowsAndSamples)
{
    openSampleStore();
    save(testsessions::session("s1"));
    const auto first = awaitTask(getTrainingSessionById(context(), QStringLiteral("s1")));
    ASSERT_TRUE(first.has_value());
    // Saves what was read, whose start is already moved by the offset. The comparison is between
    // the two reads: if saving did not undo the move, the start would drift by another 2 h with
    // each round.
    save(*first);
    const auto second = awaitTask(getTrainingSessionById(context(), QStringLiteral("s1")));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->startTime(), first->startTime());
    EXPECT_EQ(second->sessions(), first->sessions());
    EXPECT_EQ(second->sessions()[0].laps()[0].hrSamples(),
              first->sessions()[0].laps()[0].hrSamples());
}

TEST_F(GetSessionsTest, WithAWorkerPoolTheSessionIsMappedOnItAsInline)
{
    openSampleStore();
    save(testsessions::session("s1"));
    // Taken before the pool is registered, so this is the inline result the pooled one is measured
    // against.
    const auto inlineRead = awaitTask(getTrainingSessionById(context(), QStringLiteral("s1")));
    ASSERT_TRUE(inlineRead.has_value());

    const auto pool = std::make_shared<runtime::WorkerPool>();
    m_registry.put<runtime::WorkerPool>(pool);
    // Every worker held: a read that maps on the pool cannot end before they are let go.
    tavrolo::testing::BusyWorkers busy(*pool);
    const auto run = tavrolo::testing::runOnBusyWorkers(
        busy, getTrainingSessionById(context(), QStringLiteral("s1")));
    // Equal results alone would not show where the mapping ran, since an inline read gives the
    // same session. That the read could not end with the workers held does.
    EXPECT_FALSE(run.endedWhileBusy);
    ASSERT_FALSE(run.error);
    // The outer optional says whether the task gave a result, the inner one whether the session
    // was found. Both are checked before the double dereference below.
    const std::optional<std::optional<TrainingSession>> &pooledRead = run.result;
    ASSERT_TRUE(pooledRead && pooledRead->has_value());
    EXPECT_EQ(**pooledRead, *inlineRead);
    EXPECT_TRUE((*pooledRead)->hasHrSamples());
}

// The samples read are converted on the worker pool when there is one: the read cannot end
// while every worker is held, and then gives what the inline conversion gives.
TEST_F(GetSessionsTest, WithAWorkerPoolTheSamplesAreConvertedOnItAsInline)
{
    openSampleStore();
    save(testsessions::session("s1"));
    const QStringList ids{QStringLiteral("s1")};
    // Read without a pool first; once the pool is registered, the same call takes the other path.
    const auto inlineSamples = awaitTask(getTrainingSamples(m_registry, ids));
    ASSERT_TRUE(inlineSamples.contains(QStringLiteral("s1")));

    const auto pool = std::make_shared<runtime::WorkerPool>();
    m_registry.put<runtime::WorkerPool>(pool);
    tavrolo::testing::BusyWorkers busy(*pool);
    const auto run = tavrolo::testing::runOnBusyWorkers(busy, getTrainingSamples(m_registry, ids));
    EXPECT_FALSE(run.endedWhileBusy);
    ASSERT_FALSE(run.error);
    const std::optional<SamplesBySession> &pooledSamples = run.result;
    ASSERT_TRUE(pooledSamples.has_value());
    ASSERT_EQ(pooledSamples->keys(), inlineSamples.keys());
    const TrainingSamplesData &pooled = pooledSamples->value(QStringLiteral("s1"));
    const TrainingSamplesData &inlined = inlineSamples.value(QStringLiteral("s1"));
    // Two empty series would be equal as well, so the pooled one must hold samples before the
    // comparisons mean anything.
    EXPECT_FALSE(pooled.hrSamples().isEmpty());
    EXPECT_EQ(pooled.hrSamples(), inlined.hrSamples());
    EXPECT_EQ(pooled.positionSamples(), inlined.positionSamples());
    EXPECT_EQ(pooled.powerSamples(), inlined.powerSamples());
}

TEST_F(GetSessionsTest, WithoutSampleStoreSessionsLoadWithoutSamples)
{
    // Two warnings are expected, one from the sample lookup and one from the session read, while
    // the session itself is still returned.
    tavrolo::testing::LogCapture log;
    save(testsessions::session("s1"));
    const auto session = awaitTask(getTrainingSessionById(context(), QStringLiteral("s1")));
    ASSERT_TRUE(session.has_value());
    EXPECT_FALSE(session->hasAnySamples());
    const QStringList warnings = log.messages(logging::LogLevel::Warning);
    EXPECT_TRUE(warnings.contains(QStringLiteral(
        "[getTrainingSamples] DuckDB service not registered, no training samples available")));
    // Compares the start of the message only, so the text after it may change freely.
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const QString &message) {
        return message.startsWith(
            QStringLiteral("[getTrainingSessionById] No samples loaded for session s1."));
    }));
}

TEST_F(GetSessionsTest, ListsByIdsAndAllNewestFirst)
{
    // Saved oldest first, one day (86,400 s) apart, so the order of insertion cannot pass for the
    // newest-first order.
    save(testsessions::session("old", 0));
    save(testsessions::session("new", 86'400));
    // An empty id list means no sessions, not all of them, although two are stored.
    EXPECT_TRUE(awaitTask(getTrainingSessionsByIds(context(), {})).empty());
    // An id that is not stored is left out of the result without an error.
    const auto byIds = awaitTask(
        getTrainingSessionsByIds(context(), {QStringLiteral("old"), QStringLiteral("missing")}));
    ASSERT_EQ(byIds.size(), 1u);
    EXPECT_EQ(lapCount(byIds.front()), 6u);
    const auto all = awaitTask(readSessions(context()));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id(), QStringLiteral("new"));
    EXPECT_EQ(all[1].id(), QStringLiteral("old"));
}

TEST_F(GetSessionsTest, UnknownSampleSeriesNameFailsBeforeReading)
{
    // Caught by hand because the text counts too: hrSamples is accepted, and the message names
    // foo.
    try {
        (void)awaitTask(readSessionsWithSamples(
            context(), {QStringLiteral("hrSamples"), QStringLiteral("foo")}));
        FAIL() << "no error";
    } catch (const InvalidSampleColumn &error) {
        EXPECT_STREQ(error.what(), "Invalid sample column: foo");
    }
    // No session is saved in this test, so the error comes from the name and not from anything
    // that was read.
    EXPECT_THROW((void)awaitTask(getTrainingSessionByIdWithSamples(
                     context(), QStringLiteral("s1"), {QStringLiteral("heart")})),
                 InvalidSampleColumn);
}

TEST_F(GetSessionsTest, RangeIncludesTheDayAfterItsEndUpToMidnightAndFiltersIntegration)
{
    // at(0) is 2024-03-05 12:00 in Helsinki.
    const common::DateTime day = common::DateTime::local(2024, 3, 5);
    // From noon to the next local midnight, here 43,200 s. Taking the calendar day from DateTime
    // keeps the value right where a day does not have 24 hours.
    const std::int64_t toMidnight =
        day.addCalendarDays(1).secondsSinceEpoch() - at(0).secondsSinceEpoch();
    save(testsessions::session("noon", 0));
    save(testsessions::session("next-midnight", toMidnight));
    // One second past the midnight that still counts. Of the starts 12:00:00, 00:00:00 and
    // 00:00:01 the first two are in the range.
    save(testsessions::session("after", toMidnight + 1));
    const auto sessions = awaitTask(getTrainingSessionsForRange(context(), day, day));
    QStringList ids;
    for (const auto &session : sessions) {
        ids << session.id();
    }
    // Sorted so that the test does not depend on the order in which the range read returns its
    // sessions.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("next-midnight"), QStringLiteral("noon")}));
    EXPECT_TRUE(
        awaitTask(getTrainingSessionsForRange(context(), day, day, QStringLiteral("garmin")))
            .empty());
    EXPECT_EQ(
        awaitTask(getTrainingSessionsForRange(context(), day, day, QStringLiteral("polar"))).size(),
        2u);
}

TEST_F(GetSessionsTest, SummaryOfAStoredSession)
{
    save(testsessions::session("s1"));
    // The registry wants a shared pointer, but the fixture owns the database as a member. The
    // empty deleter keeps the pointer from destroying it a second time.
    m_registry.put<database::TavroloDatabase>(std::shared_ptr<database::TavroloDatabase>(
        &m_database, [](database::TavroloDatabase *) {}));
    const auto summary = awaitTask(fetchTrainingSessionSummary(m_registry, QStringLiteral("s1")));
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->type, QStringLiteral("running"));
    // The summary gives the stored instant at(0), without the 2 h by which getTrainingSessionById
    // moves the start.
    EXPECT_EQ(summary->startTime->secondsSinceEpoch(), at(0).secondsSinceEpoch());
}

// The Date script stands between two Session scripts, so a test can see both that it is skipped
// and that the order of the others is kept.
class ScriptsOf final : public AbstractCustomScriptRepository
{
public:
    QCoro::Task<std::vector<CustomTavroloScript>> getScripts() override
    {
        co_return std::vector<CustomTavroloScript>{
            {QStringLiteral("1"), QStringLiteral("numbers"), ScriptType::Session, {}},
            {QStringLiteral("2"), QStringLiteral("daily"), ScriptType::Date, {}},
            {QStringLiteral("3"), QStringLiteral("tagger"), ScriptType::Session, {}}};
    }
};

/// "numbers" returns a number; "tagger" returns the map with a key added.
class FakeEvaluator final : public scripting::CustomScriptEvaluator
{
public:
    // Script and map are taken by value: the coroutine frame owns them, and changing the map does
    // not touch the caller's.
    QCoro::Task<ScriptRunResult> evaluateSingle(CustomTavroloScript script,
                                                nlohmann::ordered_json map) override
    {
        seen.push_back(script.name);
        if (script.name == QLatin1String("numbers")) {
            // Gives a value that is not a map together with an error text, so the caller has to
            // handle both at once.
            co_return ScriptRunResult{42, {QStringLiteral("not a map")}};
        }
        map["tagged"] = true;
        co_return ScriptRunResult{std::move(map), {}};
    }

    QStringList seen;
};

TEST_F(GetSessionsTest, SessionMapWithScriptsAppliedInOrder)
{
    tavrolo::testing::LogCapture log;
    save(testsessions::session("s1"));
    // Read before the script services are registered, so this is the map as no script has touched
    // it.
    const auto plain = awaitTask(getTrainingSessionByIdAsMap(context(), QStringLiteral("s1")));
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->contains("tagged"));

    auto evaluator = std::make_shared<FakeEvaluator>();
    m_registry.put<AbstractCustomScriptRepository>(std::make_shared<ScriptsOf>());
    m_registry.put<scripting::CustomScriptEvaluator>(evaluator);
    const auto map = awaitTask(getTrainingSessionByIdAsMap(context(), QStringLiteral("s1")));
    ASSERT_TRUE(map.has_value());
    // Session scripts run in the order of the repository; "daily" is missing because its type is
    // Date.
    EXPECT_EQ(evaluator->seen, (QStringList{QStringLiteral("numbers"), QStringLiteral("tagger")}));
    // The key is there although "numbers" ran first and gave 42: a result that is not a map is
    // dropped, and the next script still gets a map to work on.
    EXPECT_EQ((*map)["tagged"], true);
    EXPECT_EQ((*map)["_script_processing_errors_numbers"], nlohmann::ordered_json({"not a map"}));
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Script \"numbers\" (id: 1) did not return a Map as "
                                             "expected. Actual type: number")));
    // An unknown id gives no map even with scripts registered.
    EXPECT_FALSE(
        awaitTask(getTrainingSessionByIdAsMap(context(), QStringLiteral("none"))).has_value());
}

} // namespace
} // namespace tavrolo::training
