// Custom metric expressions: parsing and evaluating an expression of the longest accepted
// length, 4,096 characters (target: at most 1 ms); ten years of 20 calculation metrics over
// 3,650 day maps (target: at most 50 ms).
#include "bench/support/qt_benchmark_main.h"
#include "features/custom_metrics/custom_metric_evaluator.h"
#include "features/custom_metrics/custom_metric_repository.h"
#include "features/custom_metrics/temporal_custom_metric_evaluator.h"
#include "runtime/service_registry.h"
#include "tests/support/fixed_custom_metrics.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace tavrolo::custom_metrics {
namespace {

/// Terms of every level (parentheses, signs, remainders, powers, products, sums) over a few
/// variables, cut to exactly `length` characters on a term boundary and closed with a number.
QString longExpression(qsizetype length)
{
    // A term is 55 characters long, so a length of 4,096 holds 74 of them, 4,070 characters, and
    // leaves 26 for the closing number.
    const QString term = QStringLiteral("(sleep.sleepScore * 1.5 - -training.distance / 2)^2% + ");
    QString text;
    // The extra 1 reserves room for at least one digit; without it the text could end on a
    // dangling plus sign. The length must be at least 1.
    while (text.size() + term.size() + 1 <= length)
        text += term;
    text += QString(length - text.size(), u'7');
    return text;
}

void BM_ParseAndEvaluateTheLongestExpression(benchmark::State &state)
{
    const CustomMetricEvaluator evaluator;
    const QString expression = longExpression(CustomMetricEvaluator::maxExpressionLength);
    // Both variables named in the repeated term have a value here.
    const VariableValues values{{QStringLiteral("sleep.sleepScore"), 81.0},
                                {QStringLiteral("training.distance"), 12.4}};
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.evaluate(expression, values));
}

BENCHMARK(BM_ParseAndEvaluateTheLongestExpression)->Unit(benchmark::kMicrosecond);

void BM_TwentyCalculationMetricsOverTenYearsOfDays(benchmark::State &state)
{
    runtime::ServiceRegistry registry;
    std::vector<CustomMetric> metrics;
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("custom.metric_%1").arg(i);
        // The factor runs from 1 to 20, so no two metrics share an expression.
        metrics.push_back({.id = name,
                           .name = name,
                           .expression = QStringLiteral("(sleep.sleepScore + training.distance * "
                                                        "%1) / 2 - activity.steps / 1000")
                                             .arg(i + 1)});
        names << name;
    }
    // The metrics are moved away here; the names needed for the query were collected separately in
    // the loop above.
    const auto store = std::make_shared<testing::FixedCustomMetrics>(std::move(metrics));
    const common::DateTime start = common::DateTime::local(2015, 1, 1);
    metric_query::Rows rows;
    // The values cycle with periods of 20, 7 and 3,000 days, so the inputs vary from day to day.
    // On day 0 the first metric works out at (70 + 5 * 1) / 2 - 8000 / 1000 = 29.5.
    for (int day = 0; day < 3650; ++day) {
        rows.push_back(
            {{QStringLiteral("date"), start.addCalendarDays(day).add(std::chrono::hours(8))},
             {QStringLiteral("sleep.sleepScore"), 70.0 + day % 20},
             {QStringLiteral("training.distance"), 5.0 + day % 7},
             {QStringLiteral("activity.steps"), 8000 + day % 3000}});
    }
    // The range ends at the midnight after the last row, which lies at 08:00 on day 3,649, so the
    // whole data set falls inside it.
    const metric_query::DateRange range{start, start.addCalendarDays(3650)};
    const TemporalCustomMetricEvaluator evaluator(registry, store);
    for (auto _ : state) {
        // Waiting for the task is part of the iteration, so the time covers the evaluation up to
        // its finished result.
        const auto maps =
            testing::awaitTask(evaluator.evaluateTemporalMetricsForDateRange(names, range, rows));
        benchmark::DoNotOptimize(maps.size());
    }
}

// Wall time is used because the work is awaited: CPU time of this thread alone would leave out
// whatever the task spends elsewhere.
BENCHMARK(BM_TwentyCalculationMetricsOverTenYearsOfDays)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace tavrolo::custom_metrics

// Nothing is painted here, so no GUI application type is named.
int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
