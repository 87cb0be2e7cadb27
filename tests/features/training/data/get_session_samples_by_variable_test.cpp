/*
 * Saves a fixture session and reads chosen sample variables back by name, for one session and for
 * a list of sessions. The store is found through the registry, so openSampleStore has to run
 * before a read that expects data; the other reads show what callers get without a store.
 */
#include "features/training/data/queries/get_session_samples_by_variable.h"

#include "stored_sessions_fixture.h"
#include "support/log_capture.h"

namespace tavrolo::training {
namespace {

using tavrolo::testing::awaitTask;
using testrows::at;

class SamplesByVariableTest : public testing::StoredSessionsTest
{};

TEST_F(SamplesByVariableTest, KnownVariablesOnlyAndPaceFromSpeed)
{
    openSampleStore();
    save(testsessions::session("s1"));
    const VariableSamples samples =
        awaitTask(getSessionSamplesByVariable(m_registry,
                                              QStringLiteral("s1"),
                                              {QStringLiteral("hr"),
                                               QStringLiteral("heart_rate"),
                                               QStringLiteral("pace"),
                                               QStringLiteral("speed"),
                                               QStringLiteral("latitude")}));
    // Five names are asked for and four come back: the unknown heart_rate is left out, not
    // returned as an empty series.
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(findVariable(samples, QStringLiteral("heart_rate")), nullptr);
    // std::get throws on the wrong alternative, so these reads also pin the types: hr is an
    // integer series, pace and latitude are real ones.
    const auto &hr = std::get<IntSeries>(*findVariable(samples, QStringLiteral("hr")));
    EXPECT_EQ(*hr.value(at(0)), 120);
    const auto &pace = std::get<RealSeries>(*findVariable(samples, QStringLiteral("pace")));
    EXPECT_NEAR(*pace.value(at(600)), 250.0, 1e-3);
    const auto &latitude = std::get<RealSeries>(*findVariable(samples, QStringLiteral("latitude")));
    EXPECT_NEAR(*latitude.value(at(0)), 60.1, 1e-9);
}

TEST_F(SamplesByVariableTest, UnknownVariablesDoNotAskTheStore)
{
    tavrolo::testing::LogCapture log;
    const auto all = awaitTask(getMultipleSessionsSamplesByVariable(
        m_registry, {QStringLiteral("s1")}, {QStringLiteral("heart_rate")}));
    // A missing store would leave the result empty too, so the log has to tell the two apart.
    EXPECT_TRUE(all.isEmpty());
    // Without a registered store the lookup would have warned.
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning).isEmpty());
}

TEST_F(SamplesByVariableTest, SessionsWithoutSamplesGetEmptySeriesAndNoStoreGivesNothing)
{
    // Has to run before the store is opened. Without a store even the entry for hr is missing,
    // whereas an unknown session in an open store gets an entry with an empty series.
    EXPECT_TRUE(awaitTask(getSessionSamplesByVariable(
                              m_registry, QStringLiteral("s1"), {QStringLiteral("hr")}))
                    .empty());
    openSampleStore();
    const VariableSamples samples = awaitTask(
        getSessionSamplesByVariable(m_registry, QStringLiteral("unknown"), {QStringLiteral("hr")}));
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_TRUE(std::get<IntSeries>(samples.front().second).isEmpty());
}

} // namespace
} // namespace tavrolo::training
