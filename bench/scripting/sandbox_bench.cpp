// The sandbox process: from the start of a worker to its program's first log line (target: at
// most 100 ms), and one round trip of a 1 MiB tool reply into a running program and its next
// request back (target: at most 20 ms).
#include "bench/support/qt_benchmark_main.h"
#include "core/scripting/sandbox_worker.h"
#include "runtime/process_runner.h"
#include "tests/interpreter/script_programs.h"
#include "tests/support/build_paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace tavrolo::scripting {
namespace {

// Runs real sandbox workers and times them through the signals they emit. Each benchmark wraps a
// small program with sandboxSource, connects a lambda that changes a local variable, starts the
// worker, and turns the event loop until that variable shows the answer. A wait that runs out
// marks the benchmark as skipped with an error.
QString sandboxProgram()
{
    return QString::fromUtf8(tavrolo::testing::build_paths::sandboxProgram);
}

// Turns the event loop until `done` holds; false after ten seconds.
bool turnUntil(const std::function<bool()> &done)
{
    // The condition is tested before each turn, so one that already holds costs no turn. The ten
    // seconds are checked only between turns.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.hasExpired(10000))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void BM_StartToFirstLog(benchmark::State &state)
{
    const QString source = interpreter::testing::sandboxSource(
                               QStringLiteral("Future<Map<String, dynamic>> main() async {\n"
                                              "  logger.log('ready');\n  return {};\n}\n"))
                               .source;
    const auto runner = std::make_shared<runtime::SystemProcessRunner>();
    for (auto _ : state) {
        SandboxWorker worker(runner, sandboxProgram());
        bool logged = false;
        // Connected before start, so that the first log line cannot be missed.
        QObject::connect(&worker, &SandboxWorker::logged, [&] { logged = true; });
        worker.start(source);
        if (!turnUntil([&] { return logged; })) {
            state.SkipWithError("the program wrote no log line");
            return;
        }
        // The kill is kept out of the measured time, which ends with the log line seen.
        state.PauseTiming();
        worker.kill();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StartToFirstLog)->Unit(benchmark::kMillisecond);

void BM_OneMebibyteToolReplyRoundTrip(benchmark::State &state)
{
    // The program asks for its next list as soon as it has a non-empty one, so every reply sent
    // below brings a new request.
    const QString source = interpreter::testing::sandboxSource(
                               QStringLiteral("Future<Map<String, dynamic>> main() async {\n"
                                              "  while (true) {\n"
                                              "    final rows = await list_tags() as List;\n"
                                              "    if (rows.isEmpty) break;\n  }\n"
                                              "  return {};\n}\n"))
                               .source;
    // The reply is built once, outside the timing: 1,048,576 / 80 gives 13,107 rows, and row 12345
    // takes 81 bytes as compact JSON.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // About 80 bytes a row.
    for (int i = 0; i < (1 << 20) / 80; ++i)
        rows.push_back({{"tagId", "tag-" + std::to_string(i)}, {"name", std::string(50, 'n')}});
    SandboxWorker worker(std::make_shared<runtime::SystemProcessRunner>(), sandboxProgram());
    // Zero stands for "no request yet"; the handler then keeps the id of the latest request.
    std::int64_t waiting = 0;
    QObject::connect(
        &worker, &SandboxWorker::toolRequested, [&](std::int64_t id) { waiting = id; });
    worker.start(source);
    // Process start and the first request are waited for here, so the loop times round trips
    // alone.
    if (!turnUntil([&] { return waiting != 0; })) {
        state.SkipWithError("the program asked for no tool");
        return;
    }
    for (auto _ : state) {
        // The id is copied before the reply goes out, because the handler overwrites `waiting`; a
        // differing id is the sign of the next request.
        const std::int64_t answered = waiting;
        worker.sendToolResult(answered, rows);
        if (!turnUntil([&] { return waiting != answered; })) {
            state.SkipWithError("the program did not ask again");
            return;
        }
    }
    // The program is still waiting for a reply to its last request and would not end by itself.
    worker.kill();
}

BENCHMARK(BM_OneMebibyteToolReplyRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrolo::scripting

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
