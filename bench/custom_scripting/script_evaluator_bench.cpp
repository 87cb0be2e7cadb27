// The script evaluator: a user script's program built and compiled, a run of a program compiled
// before, a year of session maps through one batch, each run on a program thread of its own.
#include "features/custom_scripting/script_evaluator.h"
#include "features/custom_scripting/script_program.h"
#include "interpreter/program.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "tests/interpreter/script_programs.h"
#include "tests/support/await_task.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace tavrolo::custom_scripting {
namespace {

using Json = nlohmann::ordered_json;

// The prelude, the wrappers and a script of about a hundred lines, built and compiled; the
// script's text changes each round so that no tree comes from the cache (target: 10 ms).
void BM_BuildAndCompileScriptProgram(benchmark::State &state)
{
    const QString script = interpreter::testing::userScript();
    int round = 0;
    for (auto _ : state) {
        const QString source = script + QStringLiteral("\n// round %1\n").arg(++round);
        const auto program = interpreter::compileProgram(
            {{QStringLiteral("custom_script"),
              {{QStringLiteral("main.dart"),
                scriptProgramText(QStringLiteral("daily_load"), source, ScriptMode::Date)}}}});
        if (!program) {
            state.SkipWithError("the program did not compile");
            return;
        }
    }
}

BENCHMARK(BM_BuildAndCompileScriptProgram)->Unit(benchmark::kMillisecond);

training::CustomTavroloScript sessionScript()
{
    return {.id = QStringLiteral("bench"),
            .name = QStringLiteral("load"),
            .type = training::ScriptType::Session,
            .source = QStringLiteral("Map<String, dynamic> load(Map<String, dynamic> params) {\n"
                                     "  final a = params['metric.m2'] as num? ?? 0;\n"
                                     "  final b = params['metric.m100'] as num? ?? 0;\n"
                                     "  return {'load': a * 2 + b};\n}\n"),
            .usedMetrics = {QStringLiteral("metric.m2")}};
}

Json sessionMap(int keys)
{
    Json map = Json::object();
    for (int i = 0; i < keys; ++i) {
        const std::string key = "metric.m" + std::to_string(i);
        if (i % 2 == 0)
            map[key] = i * 0.5;
        else
            map[key] = "value " + std::to_string(i);
    }
    return map;
}

// One run of a program compiled before, on a small map (target: 0.2 ms).
void BM_RunOfAReusedProgram(benchmark::State &state)
{
    runtime::ServiceRegistry registry;
    ScriptEvaluator evaluator(registry, std::make_shared<runtime::SystemClock>());
    const Json map = sessionMap(10);
    for (auto _ : state) {
        const auto result =
            tavrolo::testing::awaitTask(evaluator.evaluateSingle(sessionScript(), map));
        if (!result.errors.isEmpty()) {
            state.SkipWithError("the script failed");
            return;
        }
    }
}

BENCHMARK(BM_RunOfAReusedProgram)->Unit(benchmark::kMicrosecond);

// A year of session maps of about 200 keys through one batch (target: 250 ms).
void BM_SessionScriptOverAYear(benchmark::State &state)
{
    runtime::ServiceRegistry registry;
    ScriptEvaluator evaluator(registry, std::make_shared<runtime::SystemClock>());
    const Json year = Json::array();
    Json maps = Json::array();
    for (int day = 0; day < 365; ++day)
        maps.push_back(sessionMap(200));
    for (auto _ : state) {
        const auto result = tavrolo::testing::awaitTask(
            evaluator.evaluateSessionScript(sessionScript(), maps, year));
        if (!result.errors.isEmpty() || result.value.size() != 365) {
            state.SkipWithError("the batch failed");
            return;
        }
    }
}

BENCHMARK(BM_SessionScriptOverAYear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace tavrolo::custom_scripting
