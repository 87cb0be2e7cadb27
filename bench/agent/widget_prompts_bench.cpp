// The catalogue of metric keys written into every on-device widget prompt, generated from the
// whole catalogue of queryable metrics (target: 2 ms), and the system prompt composed around it.
#include "bench/support/qt_benchmark_main.h"
#include "core/metric_query/queryable_metric_catalogue.h"
#include "features/agent/prompt_catalog.h"

#include <benchmark/benchmark.h>

namespace {

using tavrolo::agent::PromptCatalog;

void generateMetricsCatalog(benchmark::State &state)
{
    const auto &metrics = tavrolo::metric_query::kQueryableMetrics().entries();
    for (auto _ : state) {
        QString catalogue = PromptCatalog::generateMetricsCatalog(metrics);
        if (!catalogue.contains(QStringLiteral("### training\n")))
            state.SkipWithError("the catalogue lacks the training keys");
        benchmark::DoNotOptimize(catalogue);
    }
}

void composeSystemPrompt(benchmark::State &state)
{
    const QString catalogue =
        PromptCatalog::generateMetricsCatalog(tavrolo::metric_query::kQueryableMetrics().entries());
    const QString base(4000, u'b');
    for (auto _ : state) {
        QString prompt = PromptCatalog::composeSystemPrompt(
            QStringLiteral("Answer in kilometres <always> & briefly"), catalogue, base);
        benchmark::DoNotOptimize(prompt);
    }
}

BENCHMARK(generateMetricsCatalog)->Unit(benchmark::kMillisecond);
BENCHMARK(composeSystemPrompt)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
