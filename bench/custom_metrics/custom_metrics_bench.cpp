// Custom metric expressions: parsing and evaluating an expression of the longest accepted
// length, 4,096 characters (target: at most 1 ms).
#include "features/custom_metrics/custom_metric_evaluator.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace tavrolo::custom_metrics {
namespace {

/// Terms of every level (parentheses, signs, remainders, powers, products, sums) over a few
/// variables, cut to exactly `length` characters on a term boundary and closed with a number.
QString longExpression(qsizetype length)
{
    const QString term = QStringLiteral("(sleep.sleepScore * 1.5 - -training.distance / 2)^2% + ");
    QString text;
    while (text.size() + term.size() + 1 <= length)
        text += term;
    text += QString(length - text.size(), u'7');
    return text;
}

void BM_ParseAndEvaluateTheLongestExpression(benchmark::State &state)
{
    const CustomMetricEvaluator evaluator;
    const QString expression = longExpression(CustomMetricEvaluator::maxExpressionLength);
    const VariableValues values{{QStringLiteral("sleep.sleepScore"), 81.0},
                                {QStringLiteral("training.distance"), 12.4}};
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.evaluate(expression, values));
}

BENCHMARK(BM_ParseAndEvaluateTheLongestExpression)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tavrolo::custom_metrics

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
