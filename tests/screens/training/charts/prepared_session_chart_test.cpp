/*
 * Checks that a session chart prepared in advance holds exactly what the chart would compute
 * straight from the session. preparedCases supplies awkward sessions, and
 * expectTheWindowThreadRoad rebuilds rows, x values, variables and series from them as the
 * reference. The test compares that reference with three ways of preparing: a direct call, a task
 * on a worker pool and the same task given no pool.
 */
#include "screens/training/charts/prepared_session_chart.h"

#include "runtime/worker_pool.h"
#include "screens/training/charts/chart_rows.h"
#include "session_chart_fixtures.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrolo::training_charts {
namespace {

using testing::LapSamples;
using testing::sessionOf;

// NaN differs from itself, which is why rows need the comparison in sameRows instead of a plain
// equality.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinite = std::numeric_limits<double>::infinity();

// Pairs a session with a name that SCOPED_TRACE prints when one of the checks fails.
struct PreparedCase
{
    const char *name;
    training::TrainingSession session;
};

// Sessions that stress the merging of samples into rows. In the first, heart rate lacks second 2
// and speed lacks second 1, so the rows have holes. In the second, instant 110 carries 150 in one
// lap and 151 in the next, and the sub-session starting at 0 comes last.
std::vector<PreparedCase> preparedCases()
{
    return {
        {"instants one series misses and values that are not finite",
         sessionOf({{LapSamples{.start = 0,
                                .end = 10,
                                .hr = {{0, 120}, {1, 121}, {3, 125}},
                                .speed = {{0, 2.5}, {2, 3.0}, {3, 3.5}},
                                .power = {{0, 200}, {1, notANumber}, {2, infinite}, {3, 210}}}}})},
        {"laps over sub-sessions out of time order, one instant in two laps",
         sessionOf({{LapSamples{.start = 100, .end = 110, .hr = {{100, 140}, {110, 150}}},
                     LapSamples{.start = 110, .end = 120, .hr = {{110, 151}, {115, 152}}}},
                    {LapSamples{.start = 0, .end = 10, .hr = {{0, 90}}, .power = {{5, 300}}}}})},
        {"missing series",
         sessionOf({{LapSamples{.altitude = {{1, 10}, {2, 11}}, .cadence = {{2, 88}}}}})},
        {"no samples", sessionOf({{LapSamples{}}})},
    };
}

// Every key, one the charts do not know, and both axis sides.
const QStringList shownKeys{QStringLiteral("altitude"),
                            QStringLiteral("hr"),
                            QStringLiteral("speed"),
                            QStringLiteral("pace"),
                            QStringLiteral("power"),
                            QStringLiteral("cadence"),
                            QStringLiteral("distance"),
                            QStringLiteral("unknown")};
// Only these two keys are given a side; the rest are looked up without an entry, so the default is
// compared too.
const QHash<QString, YAxisSide> shownSides{{QStringLiteral("speed"), YAxisSide::Right},
                                           {QStringLiteral("cadence"), YAxisSide::Right}};

void expectSameSeries(const std::vector<SeriesConfig> &actual,
                      const std::vector<SeriesConfig> &expected)
{
    // Has to stop the helper on a mismatch, because the loop indexes both vectors by the size of
    // the first.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].side, expected[i].side);
        EXPECT_EQ(actual[i].color.argb, expected[i].color.argb);
        EXPECT_EQ(actual[i].spots, expected[i].spots);
    }
}

// Rows compare as equal with the same values, those that are not a number among them.
bool sameRows(const ChartRows &a, const ChartRows &b)
{
    // Two missing values or two equal numbers, infinities included, match by ==. The second half
    // adds the case where both are present and NaN; a missing value against NaN still differs.
    const auto sameValue = [](const std::optional<double> &x, const std::optional<double> &y) {
        return x == y || (x && y && std::isnan(*x) && std::isnan(*y));
    };
    // Rows of different number, or with differently many values, compare as unequal, so no
    // separate size check is needed.
    return std::ranges::equal(a, b, [&](const ChartRow &x, const ChartRow &y) {
        return x.timestamp == y.timestamp && x.lapIndex == y.lapIndex
               && std::ranges::equal(x.values, y.values, sameValue);
    });
}

// What the chart took from the session on the window thread: the rows, the hover's x values,
// the variables offered and the series of the shown ones.
void expectTheWindowThreadRoad(const PreparedSessionChart &prepared,
                               const training::TrainingSession &session)
{
    // The reference is computed afresh from the session, so nothing is shared with the prepared
    // chart under test.
    const ChartRows rows = buildChartRows(session);
    EXPECT_TRUE(sameRows(*prepared.rows, rows));
    EXPECT_EQ(prepared.xValues, rowXValues(rows));
    EXPECT_EQ(prepared.available, availableVariables(session));
    // One overload reads the prepared chart and the other the raw rows; the same keys and sides go
    // to both, so a difference can only come from the preparation.
    expectSameSeries(seriesConfigs(prepared, shownKeys, shownSides),
                     seriesConfigs(rows, shownKeys, shownSides));
}

TEST(PreparedSessionChart, OnThePoolAndInlineItHoldsWhatTheChartTookFromTheSamples)
{
    const auto pool = std::make_shared<runtime::WorkerPool>();
    for (const PreparedCase &entry : preparedCases()) {
        SCOPED_TRACE(entry.name);
        expectTheWindowThreadRoad(prepareSessionChart(entry.session), entry.session);
        // awaitTask brings the result back to the test, so the comparisons themselves run outside
        // the pool.
        const auto onPool =
            tavrolo::testing::awaitTask(prepareSessionChartOnPool(pool, entry.session));
        // Stops before the dereference below if the task gave back no chart.
        ASSERT_NE(onPool, nullptr);
        expectTheWindowThreadRoad(*onPool, entry.session);
        // A null pool is a valid argument: the task must still complete and give the same chart.
        const auto withoutPool =
            tavrolo::testing::awaitTask(prepareSessionChartOnPool(nullptr, entry.session));
        expectTheWindowThreadRoad(*withoutPool, entry.session);
    }
}

} // namespace
} // namespace tavrolo::training_charts
