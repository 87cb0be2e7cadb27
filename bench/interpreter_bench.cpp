// The scripting interpreter's front end over a user script's whole program: the logger prelude,
// the 17 data-tool wrappers, a script of about a hundred lines and its entry function.

#include "tavrolo_interpreter/interpreter/program.h"
#include "tests/tavrolo_interpreter/interpreter/script_programs.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo::interpreter;

// Every round under an address of its own, so that no tree comes from the cache.
void BM_ParseAndResolveScriptProgram(benchmark::State &state)
{
    const QString source = testing::userScriptProgram();
    int round = 0;
    for (auto _ : state) {
        const QString uri = QStringLiteral("package:bench/main%1.dart").arg(++round);
        auto library = compileLibrary(uri, source);
        benchmark::DoNotOptimize(library);
        if (!library)
            state.SkipWithError("the program does not compile");
    }
}

BENCHMARK(BM_ParseAndResolveScriptProgram)->Unit(benchmark::kMillisecond);

void BM_CachedScriptProgram(benchmark::State &state)
{
    const QString source = testing::userScriptProgram();
    const QString uri = QStringLiteral("package:custom_script/main.dart");
    if (!compileLibrary(uri, source))
        state.SkipWithError("the program does not compile");
    for (auto _ : state) {
        auto library = compileLibrary(uri, source);
        benchmark::DoNotOptimize(library);
    }
}

BENCHMARK(BM_CachedScriptProgram)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
