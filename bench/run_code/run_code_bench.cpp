// Model-written programs, sandbox process start included: one reading 10,000 rows from a fake
// metric_query and summing them with `as num?` (target: at most 500 ms), one summing a million
// numbers (target: at most 70 ms; CPython 3.11 takes 64 ms start to result).
#include "bench/support/qt_benchmark_main.h"
#include "features/agent/tools/run_code/sandboxed_code_executor.h"
#include "runtime/clock.h"
#include "runtime/process_runner.h"
#include "tests/support/await_task.h"
#include "tests/support/build_paths.h"

#include <benchmark/benchmark.h>

namespace tavrolo::agent_tools {
namespace {

using nlohmann::ordered_json;

QCoro::Task<agent::ToolExecutionResult> answerRows(std::shared_ptr<const ordered_json> rows,
                                                   agent::ToolCall call)
{
    agent::ToolExecutionResult result;
    result.toolName = call.toolName;
    result.result = *rows;
    co_return result;
}

// Runs `code` in a sandbox process each round, its tools answered with `rows`.
void runInSandbox(benchmark::State &state,
                  const QString &code,
                  std::shared_ptr<const ordered_json> rows)
{
    const SandboxedCodeExecutorParts parts{
        .processRunner = std::make_shared<runtime::SystemProcessRunner>(),
        .sandboxProgram = QString::fromUtf8(tavrolo::testing::build_paths::sandboxProgram),
        .runTool = [rows](agent::ToolCall call) { return answerRows(rows, std::move(call)); },
        .isGuarded = {},
        .clock = runtime::Clock::shared()};
    for (auto _ : state) {
        SandboxedCodeExecutor executor(parts);
        const CodeExecutionResult result = testing::awaitTask(executor.execute(code));
        if (!result.errors.isEmpty() || !result.returnValue) {
            state.SkipWithError("the program did not return its sum");
            return;
        }
    }
}

void BM_SumTenThousandRows(benchmark::State &state)
{
    auto rows = std::make_shared<ordered_json>(ordered_json::array());
    for (int i = 0; i < 10000; ++i)
        rows->push_back({{"date", "2024-01-01"},
                         {"hrv", i % 7 == 0 ? ordered_json() : ordered_json(40 + i % 30)}});
    runInSandbox(state,
                 QStringLiteral("Future<Map<String, dynamic>> main() async {\n"
                                "  final rows = await metric_query(metrics: ['hrv']) as List;\n"
                                "  num sum = 0;\n  for (final row in rows) {\n"
                                "    final value = (row as Map)['hrv'] as num?;\n"
                                "    if (value != null) sum += value;\n  }\n"
                                "  return {'sum': sum};\n}\n"),
                 std::move(rows));
}

BENCHMARK(BM_SumTenThousandRows)->Unit(benchmark::kMillisecond);

// Python:  total = 0
//          for i in range(1000000):
//              total += i
//          print(total)
// `python3 -c` start to result: 64 ms.
void BM_SumAMillionNumbers(benchmark::State &state)
{
    runInSandbox(state,
                 QStringLiteral("Future<Map<String, dynamic>> main() async {\n  var sum = 0;\n"
                                "  for (var i = 0; i < 1000000; i++) {\n    sum += i;\n  }\n"
                                "  return {'sum': sum};\n}\n"),
                 std::make_shared<const ordered_json>());
}

BENCHMARK(BM_SumAMillionNumbers)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrolo::agent_tools

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
