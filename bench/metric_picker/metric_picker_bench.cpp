/*
 * Compares the two ways of narrowing the metric list while a user types: a substring filter
 * followed by building the picker rows, and a ranked search over names and descriptions. Both run
 * over the same 600 metrics, built before timing, and each round takes the next of eight
 * successive query texts. The reported time is thus an average over short and long queries.
 */
#include "core/metric_query/queryable_metric_catalogue.h"
#include "screens/common_components/metric_picker/metric_picker_rows.h"
#include "screens/common_components/metric_picker/metric_search.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using tavrolo::metric_query::TavroloQuerableMetric;

// 600 metrics: the catalogue, then its entries again under integration prefixes.
std::vector<TavroloQuerableMetric> sixHundredMetrics()
{
    const auto &catalogue = tavrolo::metric_query::kQueryableMetrics().entries();
    std::vector<TavroloQuerableMetric> metrics;
    // The loop ends on the number of metrics collected, while i keeps counting across passes. It
    // needs a catalogue with at least one entry, since i is taken modulo its size.
    for (std::size_t i = 0; metrics.size() < 600; ++i) {
        // A copy, so that the prefix below does not alter the shared catalogue. With 400 entries,
        // for example, indices 0 to 399 stay plain and 400 to 599 get the prefix.
        TavroloQuerableMetric metric = catalogue[i % catalogue.size()];
        if (i >= catalogue.size())
            metric.variable = QStringLiteral("garmin.") + metric.variable;
        metrics.push_back(metric);
    }
    return metrics;
}

// One keystroke each: the texts a user types on the way to "hr average".
const QStringList kKeystrokes{"h", "hr", "hr ", "hr a", "hr av", "hr ave", "hr aver", "hr average"};

void popoverSubstringFilter(benchmark::State &state)
{
    const std::vector<TavroloQuerableMetric> metrics = sixHundredMetrics();
    qsizetype at = 0;
    for (auto _ : state) {
        const QString &query = kKeystrokes[at++ % kKeystrokes.size()];
        // The rows are built from the filtered list, so a broad query such as "h" can cost more in
        // this second step than a narrow one.
        const auto filtered = tavrolo::metric_picker::filterMetricsBySubstring(metrics, query);
        benchmark::DoNotOptimize(tavrolo::metric_picker::buildPickerRows(filtered));
    }
}

void rankedSearchMetrics(benchmark::State &state)
{
    const std::vector<TavroloQuerableMetric> metrics = sixHundredMetrics();
    qsizetype at = 0;
    for (auto _ : state) {
        const QString &query = kKeystrokes[at++ % kKeystrokes.size()];
        // The two lambdas tell the generic search which texts of a metric to look at.
        benchmark::DoNotOptimize(tavrolo::metric_picker::searchMetrics(
            metrics,
            query,
            [](const TavroloQuerableMetric &m) { return m.variable; },
            [](const TavroloQuerableMetric &m) { return m.description; }));
    }
}

} // namespace

BENCHMARK(popoverSubstringFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(rankedSearchMetrics)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
