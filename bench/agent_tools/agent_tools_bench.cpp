// What the assistant's metric answers cost once the engine has its rows: the rows cut to what
// the model reads (target: 20,000 rows of 6 keys in 40 ms) and a 10,000-row result written as
// the registry's JSON (target: 20 ms).
#include "bench/support/qt_benchmark_main.h"
#include "features/agent/tool_call.h"
#include "features/agent/tools/metric_query_output.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;
using common::DateTime;
using metric_query::Row;
using metric_query::Rows;
using metric_query::Value;

/// Session rows as the engine gives them: the key texts shared, two of six keys dropped.
Rows sessionRows(int count)
{
    const QString keys[] = {QStringLiteral("date"),
                            QStringLiteral("training.start_time"),
                            QStringLiteral("training.distance"),
                            QStringLiteral("training.calories"),
                            QStringLiteral("integration"),
                            QStringLiteral("id")};
    const DateTime start = DateTime::local(2024, 1, 1, 7);
    Rows rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const DateTime at = start.add(std::chrono::hours(6 * i));
        Row row;
        row.reserve(6);
        row.append(keys[0], at.startOfDay());
        row.append(keys[1], at);
        row.append(keys[2], 5000.0 + i);
        row.append(keys[3], 400 + i % 300);
        row.append(keys[4], QStringLiteral("garmin"));
        row.append(keys[5], QString::number(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

const QStringList askedMetrics{QStringLiteral("training.distance")};

void trim20kRowsOf6Keys(benchmark::State &state)
{
    const Rows rows = sessionRows(20'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(agent_tools::filterOutputFields(rows, askedMetrics));
}

void resultJsonOf10kRows(benchmark::State &state)
{
    const agent::ToolExecutionResult result{
        .toolName = QStringLiteral("metric_query"),
        .result = agent_tools::filterOutputFields(sessionRows(10'000), askedMetrics),
        .error = std::nullopt,
        .timestamp = DateTime::now(),
        .metadata = std::nullopt,
        .arguments = {{"metrics", {"training.distance"}}, {"dateRange", "allTime"}},
        .toolCallId = QStringLiteral("call-1")};
    for (auto _ : state)
        benchmark::DoNotOptimize(result.toJson());
}

} // namespace

BENCHMARK(trim20kRowsOf6Keys)->Unit(benchmark::kMillisecond);
BENCHMARK(resultJsonOf10kRows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
