// Unpacking a large data-export archive on the worker pool: throughput, resident-memory growth
// (entries are streamed, never held whole) and the longest pause of the event loop meanwhile.
// TAVROLO_BENCH_ARCHIVE_MB sets the archive's size (2048 by default).
#include "bench/support/qt_benchmark_main.h"
#include "features/integrations/export_archive/archive_extractor.h"
#include "runtime/worker_pool.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace tavrolo;

// Size of the one entry file that is repeated to fill the archive: 2048 MiB takes 2048 / 64 = 32
// entries.
constexpr std::int64_t entryMegabytes = 64;

// Falls back to 2048 when the variable is unset, isn't a whole number, or is zero or negative.
std::int64_t archiveMegabytes()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("TAVROLO_BENCH_ARCHIVE_MB", &ok);
    return ok && value > 0 ? value : 2048;
}

// Finds the line that starts with the field name, cuts the name off and converts the kB figure
// after it: "VmRSS:  204800 kB" gives 200. Callers include the colon in the name. Gives 0 where
// the file can't be opened or has no such line.
double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field)))
                       .trimmed()
                       .split(' ')
                       .front()
                       .toDouble()
                   / 1024.0;
    }
    return 0;
}

// On Linux, writing 5 here lowers the recorded peak (VmHWM) to the present resident size. Without
// it, a peak from an earlier iteration or from writing the archive would count as growth. Does
// nothing if the file can't be opened.
void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// One file of incompressible bytes, stored (not deflated) many times over: the archive's
// size without holding it in memory while it is written.
QString writeArchive(const QTemporaryDir &dir, std::int64_t megabytes)
{
    const QString entryPath = dir.filePath(QStringLiteral("entry.bin"));
    {
        // The enclosing block closes the file, and so flushes it, before libzip reads it.
        QFile entry(entryPath);
        entry.open(QIODevice::WriteOnly);
        // 131,072 words of 8 bytes make 1 MiB, the amount written per pass below.
        std::vector<std::uint64_t> block(1 << 17);
        std::uint64_t state = 0x9e3779b97f4a7c15ULL;
        for (std::int64_t written = 0; written < entryMegabytes; ++written) {
            for (auto &word : block) {
                // A xorshift generator: the state must not start at zero, since zero would stay
                // zero. It carries on from block to block, so the blocks differ.
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                word = state;
            }
            entry.write(reinterpret_cast<const char *>(block.data()), 1 << 20);
        }
    }
    const QString archivePath = dir.filePath(QStringLiteral("export.zip"));
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (std::int64_t i = 0; i < megabytes / entryMegabytes; ++i) {
        // A source is made for each entry because zip_file_add takes ownership of the one it is
        // given.
        zip_source_t *source =
            zip_source_file(archive, QFile::encodeName(entryPath).constData(), 0, -1);
        const QByteArray name = "DI_CONNECT/part" + QByteArray::number(i) + ".fit";
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // libzip reads the sources when the archive is closed, so the entry file may be removed only
    // after this call.
    zip_close(archive);
    QFile::remove(entryPath);
    return archivePath;
}

// Runs one extraction on the pool and then ends the caller's event loop. The strings are taken by
// value and moved into the work; `ok` and `loop` are references, valid because the caller stays in
// loop.exec() meanwhile. `ok` is set before quit() since the caller reads it next.
QCoro::Task<void>
extractOn(runtime::WorkerPool &pool, QString archive, QString root, bool &ok, QEventLoop &loop)
{
    auto work = [archive = std::move(archive), root = std::move(root)] {
        export_archive::ExtractionContext context;
        context.tempRoot = root;
        auto result = export_archive::extractZipToTempIo(archive, context);
        // Runs whether or not the extraction succeeded, so output doesn't pile up over the
        // iterations. Its time is part of the measurement.
        export_archive::cleanupTempDirectories(context.tempDirectories);
        return result.isSuccess();
    };
    ok = co_await pool.run(std::move(work));
    loop.quit();
}

void BM_ExtractLargeArchive(benchmark::State &state)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/export_archive_bench_XXXXXX"));
    const std::int64_t megabytes = archiveMegabytes();
    const QString archive = writeArchive(dir, megabytes);
    const QString root = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(root);
    runtime::WorkerPool pool;
    // Both maxima are kept outside the loop and so report the worst of all iterations.
    double longestPauseMs = 0;
    double rssGrowthMb = 0;
    for (auto _ : state) {
        resetPeakRss();
        const double rssBefore = statusMegabytes("VmRSS:");
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        // Records the time between two ticks, which includes the 5 ms interval itself: an idle
        // loop shows about 5 ms, not 0.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestPauseMs =
                std::max(longestPauseMs, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        ticker.start(5);
        QEventLoop loop;
        bool ok = false;
        auto task = extractOn(pool, archive, root, ok, loop);
        loop.exec();
        ticker.stop();
        rssGrowthMb = std::max(rssGrowthMb, statusMegabytes("VmHWM:") - rssBefore);
        if (!ok)
            state.SkipWithError("extraction failed");
    }
    state.SetBytesProcessed(state.iterations() * megabytes * (std::int64_t{1} << 20));
    state.counters["rss_growth_MiB"] = rssGrowthMb;
    state.counters["longest_ui_pause_ms"] = longestPauseMs;
}

// The work runs on a pool thread, so CPU time of the main thread would miss it; wall time is
// reported instead.
BENCHMARK(BM_ExtractLargeArchive)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
