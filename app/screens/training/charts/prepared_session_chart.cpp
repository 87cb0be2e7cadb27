/*
 * Gathers what a session chart draws into one bundle, then picks hover positions and series from
 * it. The building overloads form a chain: a session becomes rows, and rows become the bundle,
 * while the coroutine runs that same chain on a worker. The functions that take chart inputs
 * prefer the bundle and fall back to deriving the values from the rows.
 */
#include "screens/training/charts/prepared_session_chart.h"

#include "features/training/model/training_session.h"
#include "runtime/worker_pool.h"

namespace tavrolo::training_charts {

PreparedSessionChart prepareSessionChart(std::shared_ptr<const ChartRows> rows,
                                         const training::TrainingSession &session)
{
    PreparedSessionChart prepared{.rows = std::move(rows),
                                  .xValues = {},
                                  .available = availableVariables(session),
                                  .spots = {}};
    // Reads the member, as the parameter was moved from above and is null now. The rows must not
    // be null, since they are dereferenced here.
    prepared.xValues = rowXValues(*prepared.rows);
    for (const ChartVariable variable : chartVariables) {
        // The enum value doubles as the array index, which seriesConfigs relies on when it looks a
        // variable up.
        prepared.spots[static_cast<std::size_t>(variable)] =
            variableSpots(*prepared.rows, variable);
    }
    return prepared;
}

PreparedSessionChart prepareSessionChart(const training::TrainingSession &session)
{
    return prepareSessionChart(std::make_shared<const ChartRows>(buildChartRows(session)), session);
}

QCoro::Task<std::shared_ptr<const PreparedSessionChart>>
prepareSessionChartOnPool(std::shared_ptr<runtime::WorkerPool> pool,
                          training::TrainingSession session)
{
    // Captures nothing and takes the session by value, so the job refers to nothing in the
    // coroutine's frame.
    const auto compute = [](training::TrainingSession copy) {
        return std::make_shared<const PreparedSessionChart>(prepareSessionChart(copy));
    };
    if (!pool) {
        co_return compute(std::move(session));
    }
    co_return co_await pool->run(compute, std::move(session));
}

std::vector<SeriesConfig> seriesConfigs(const PreparedSessionChart &prepared,
                                        const QStringList &visibleVariables,
                                        const QHash<QString, YAxisSide> &sides)
{
    return seriesConfigs(visibleVariables, sides, [&prepared](ChartVariable variable) {
        // The deduced return type is a plain vector, so the points are copied out and the bundle
        // keeps its own.
        return prepared.spots[static_cast<std::size_t>(variable)];
    });
}

std::vector<double> chartXValues(const MultiValueChartInputs &inputs)
{
    if (inputs.prepared) {
        return inputs.prepared->xValues;
    }
    return inputs.rows ? rowXValues(*inputs.rows) : std::vector<double>{};
}

std::vector<SeriesConfig> chartSeriesConfigs(const MultiValueChartInputs &inputs,
                                             const QStringList &variables,
                                             const QHash<QString, YAxisSide> &sides)
{
    if (inputs.prepared) {
        return seriesConfigs(*inputs.prepared, variables, sides);
    }
    // A named empty object lets the conditional below yield a reference, so choosing the real rows
    // copies nothing.
    static const ChartRows noRows;
    return seriesConfigs(inputs.rows ? *inputs.rows : noRows, variables, sides);
}

} // namespace tavrolo::training_charts
