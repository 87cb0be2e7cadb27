// Checking a downloaded 1 GiB model file: the store's SHA-256 runs on the worker pool
// (target: at least 400 MB/s) while the GUI thread keeps turning (target: no gap between two
// 1 ms timer ticks above 16 ms, the counter max_gui_stall_ms).
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "features/agent/local_model_store.h"
#include "features/agent/model_file_digest.h"
#include "runtime/worker_pool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using tavrolo::agent::BundledModel;
using tavrolo::agent::LocalModelStore;

constexpr qint64 kFileBytes = 1024LL * 1024 * 1024;

/// Writes the file into the store's models folder once per run; false when the disk refused.
bool writeModelFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(8 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 2654435761U) >> 24);
    for (qint64 written = 0; written < kFileBytes; written += block.size())
        if (file.write(block) != block.size())
            return false;
    return true;
}

void checkOneGibModelFile(benchmark::State &state)
{
    QTemporaryDir supportDir;
    const auto pool = std::make_shared<tavrolo::runtime::WorkerPool>();
    const LocalModelStore store(pool, supportDir.path());
    BundledModel model{QStringLiteral("bench"),
                       QStringLiteral("Bench"),
                       QStringLiteral("bench.gguf"),
                       QStringLiteral("http://127.0.0.1:9/bench.gguf"),
                       kFileBytes,
                       kFileBytes,
                       QString()};
    if (!writeModelFile(store.modelPath(model))) {
        state.SkipWithError("cannot write the 1 GiB model file");
        return;
    }
    model.sha256 = tavrolo::agent::sha256OfFile(store.modelPath(model)).hex;

    double maxStallMs = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&]() {
            maxStallMs = std::max(maxStallMs, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        ticker.start(1);
        const bool intact = tavrolo::bench::blockingWait(store.isDownloaded(model));
        ticker.stop();
        if (!intact)
            state.SkipWithError("the intact file failed its check");
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    state.counters["max_gui_stall_ms"] = maxStallMs;
}

BENCHMARK(checkOneGibModelFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
