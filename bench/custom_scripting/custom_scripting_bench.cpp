// The scripts file: listing 500 scripts of about 1 MiB in all, read by a new store each time
// so that nothing comes from its cache, decoded on the worker pool (target: at most 30 ms).
#include "bench/support/qt_benchmark_main.h"
#include "features/custom_scripting/file_custom_script_repository.h"
#include "runtime/worker_pool.h"
#include "tests/support/await_task.h"
#include "tests/support/fixed_custom_metrics.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace tavrolo::custom_scripting {
namespace {

// Writes `count` entries as one JSON array. Each script is 2,000 filler characters behind a
// comment sign, so 500 entries carry about 1,000,000 bytes of source, with the other fields on
// top. Ids, names and result variables take the entry's index, which keeps them distinct.
void writeScriptsFile(const QString &path, int count)
{
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    const std::string body(2000, 'x');
    for (int i = 0; i < count; ++i) {
        // The result variable goes through its own toMap(), so the entry has the layout that type
        // writes rather than one spelled out here.
        metric_query::TavroloQuerableMetric result;
        result.variable = QStringLiteral("custom.value_%1").arg(i);
        entries.push_back(
            {{"id", "id-" + std::to_string(i)},
             {"name", "script_" + std::to_string(i)},
             {"script", "// " + body},
             {"scriptType", "session"},
             {"usedMetrics", {"training.distance", "training.duration"}},
             {"resultQuerableVariables", nlohmann::ordered_json::array({result.toMap()})},
             {"executionTimeoutSeconds", 5}});
    }
    // The QFile closes when the function returns, which flushes the text before a store reads it.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(entries.dump()));
}

void BM_ListFiveHundredScripts(benchmark::State &state)
{
    QTemporaryDir folder;
    writeScriptsFile(folder.filePath(QStringLiteral("custom_scripts.json")), 500);
    // Pool and metrics are made once and shared by the stores, so starting them is not part of a
    // round.
    const auto pool = std::make_shared<runtime::WorkerPool>();
    const auto metrics =
        std::make_shared<testing::FixedCustomMetrics>(std::vector<custom_metrics::CustomMetric>{});
    for (auto _ : state) {
        FileCustomScriptRepository store(pool, metrics, folder.path());
        const auto scripts = testing::awaitTask(store.getScripts());
        // A file that was not read in full would otherwise pass for a fast round, so the count is
        // checked each time.
        if (scripts.size() != 500) {
            state.SkipWithError("the scripts file did not list 500 scripts");
        }
    }
}

BENCHMARK(BM_ListFiveHundredScripts)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrolo::custom_scripting

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
