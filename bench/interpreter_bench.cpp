// The scripting interpreter's front end over a user script's whole program: the logger prelude,
// the 17 data-tool wrappers, a script of about a hundred lines and its entry function; and six
// programs beside the same algorithm in CPython 3.11 and Lua 5.4, line for line, whose times
// are the goal (each case at or under CPython's).

#include "interpreter/json_values.h"
#include "interpreter/program.h"
#include "interpreter/runtime.h"
#include "tests/interpreter/script_programs.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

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

Program programOf(const QString &source)
{
    auto program = compileProgram({{"bench", {{"main.dart", source}}}});
    return program ? *program : Program();
}

// Ten million turns of a loop with an int counter and a double sum.
void BM_CountingLoop(benchmark::State &state)
{
    const Program program = programOf(
        QStringLiteral("main() {\n  double sum = 0.0;\n  for (var i = 0; i < 10000000; i++) {\n"
                       "    sum += i * 0.5;\n  }\n  return sum;\n}\n"));
    for (auto _ : state) {
        Runtime runtime(program, {});
        auto result =
            runtime.call(QStringLiteral("package:bench/main.dart"), QStringLiteral("main"), {});
        if (!result)
            state.SkipWithError("the loop failed");
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK(BM_CountingLoop)->Unit(benchmark::kMillisecond)->Iterations(2);

// A field of this process's status in bytes: "VmRSS" now, "VmHWM" its peak since the last reset.
std::int64_t statusBytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Runs `main` of `source` once a round, on a fresh runtime; `memory` adds the peak growth of the
// process's resident memory during a run as "peak_MB".
void runProgram(benchmark::State &state, const char *source, bool memory = false)
{
    const Program program = programOf(QString::fromUtf8(source));
    double peak = 0;
    for (auto _ : state) {
        const std::int64_t before = statusBytes("VmRSS");
        if (memory)
            resetPeakResident();
        Runtime runtime(program, {});
        auto result =
            runtime.call(QStringLiteral("package:bench/main.dart"), QStringLiteral("main"), {});
        if (!result) {
            state.SkipWithError(result.error().message.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(result);
        if (memory)
            peak = std::max(peak, double(statusBytes("VmHWM") - before) / (1024 * 1024));
    }
    if (memory)
        state.counters["peak_MB"] = peak;
}

// Python:  total = 0
//          for i in range(10000000):
//              total += i
// CPython 178 ms, Lua 31 ms.
void BM_LoopOfTenMillionAdditions(benchmark::State &state)
{
    runProgram(state,
               "main() {\n  var sum = 0;\n  for (var i = 0; i < 10000000; i++) {\n"
               "    sum += i;\n  }\n  return sum;\n}\n");
}

BENCHMARK(BM_LoopOfTenMillionAdditions)->Unit(benchmark::kMillisecond)->Iterations(5);

// Python:  def fib(n):
//              return n if n < 2 else fib(n - 1) + fib(n - 2)
// CPython 27 ms, Lua 10 ms.
void BM_RecursiveFib27(benchmark::State &state)
{
    runProgram(state,
               "int fib(int n) => n < 2 ? n : fib(n - 1) + fib(n - 2);\n"
               "main() => fib(27);\n");
}

BENCHMARK(BM_RecursiveFib27)->Unit(benchmark::kMillisecond)->Iterations(10);

// Python:  items = []
//          x = 42
//          for i in range(1000000):
//              x = (x * 1103515245 + 12345) % 2147483648
//              items.append(x)
//          items.sort()
//          return items[500000]
// CPython 383 ms and 50 MB, Lua 335 ms (target: the list's peak at most 50 MB).
void BM_BuildAndSortAMillionInts(benchmark::State &state)
{
    runProgram(state,
               "main() {\n  final list = <int>[];\n  var x = 42;\n"
               "  for (var i = 0; i < 1000000; i++) {\n"
               "    x = (x * 1103515245 + 12345) % 2147483648;\n    list.add(x);\n  }\n"
               "  list.sort();\n  return list[500000];\n}\n",
               true);
}

BENCHMARK(BM_BuildAndSortAMillionInts)->Unit(benchmark::kMillisecond)->Iterations(3);

// Python:  parts = []
//          for i in range(100000):
//              parts.append(f'piece {i} ')
//          return len(''.join(parts))
// CPython 27 ms, Lua 35 ms.
void BM_JoinAHundredThousandPieces(benchmark::State &state)
{
    runProgram(state,
               "main() {\n  final parts = <String>[];\n"
               "  for (var i = 0; i < 100000; i++) {\n    parts.add('piece $i ');\n  }\n"
               "  return parts.join().length;\n}\n");
}

BENCHMARK(BM_JoinAHundredThousandPieces)->Unit(benchmark::kMillisecond)->Iterations(10);

// Python:  s = ''
//          for i in range(100000):
//              s += f'piece {i} '
//          return len(s)
// CPython 18 ms, Lua 3,375 ms (target: at most 30 ms: the text grows in place).
void BM_PlusEqualsAHundredThousandPieces(benchmark::State &state)
{
    runProgram(state,
               "main() {\n  var s = '';\n  for (var i = 0; i < 100000; i++) {\n"
               "    s += 'piece $i ';\n  }\n  return s.length;\n}\n");
}

BENCHMARK(BM_PlusEqualsAHundredThousandPieces)->Unit(benchmark::kMillisecond)->Iterations(10);

// Python:  counts = {}
//          for i in range(1000000):
//              key = i % 1000
//              counts[key] = counts.get(key, 0) + 1
//          return len(counts)
// CPython 143 ms, Lua 20 ms.
void BM_CountKeysOverAMillionItems(benchmark::State &state)
{
    runProgram(state,
               "main() {\n  final counts = <int, int>{};\n"
               "  for (var i = 0; i < 1000000; i++) {\n    final key = i % 1000;\n"
               "    counts[key] = (counts[key] ?? 0) + 1;\n  }\n  return counts.length;\n}\n");
}

BENCHMARK(BM_CountKeysOverAMillionItems)->Unit(benchmark::kMillisecond)->Iterations(5);

// A million nested parentheses, refused where the 257th level opens (it took 10.8 s when each
// level looked for its closing parenthesis to the end of the text).
void BM_RefuseAMillionNestedParentheses(benchmark::State &state)
{
    const QString source = QStringLiteral("main() => ") + QString(1000000, u'(') + u'1';
    int round = 0;
    for (auto _ : state) {
        const QString uri = QStringLiteral("package:bench/deep%1.dart").arg(++round);
        auto library = compileLibrary(uri, source);
        if (library)
            state.SkipWithError("the nesting was not refused");
        benchmark::DoNotOptimize(library);
    }
}

BENCHMARK(BM_RefuseAMillionNestedParentheses)->Unit(benchmark::kMillisecond)->Iterations(3);

// Seconds from setting the abort flag of a run of `main` that never ends by itself to the end
// of that run.
double abortToEnd(const Program &program, const std::vector<Value> &arguments)
{
    RunLimits limits;
    limits.abort = std::make_shared<std::atomic<bool>>(false);
    Runtime runtime(program, limits);
    std::thread run([&runtime, &arguments] {
        auto result = runtime.call(
            QStringLiteral("package:bench/main.dart"), QStringLiteral("main"), arguments);
        benchmark::DoNotOptimize(result);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = std::chrono::steady_clock::now();
    limits.abort->store(true);
    run.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// An endless loop of calls.
void BM_AbortToEnd(benchmark::State &state)
{
    const Program program = programOf(QStringLiteral(
        "spin(int i) => i + 1;\nmain() { var i = 0; while (true) { i = spin(i); } }\n"));
    for (auto _ : state)
        state.SetIterationTime(abortToEnd(program, {}));
}

BENCHMARK(BM_AbortToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Rows as a host hands them to a script: maps with text keys, a number under each.
Value hostRows(int rows, int keys)
{
    std::vector<QString> names;
    for (int k = 0; k < keys; ++k)
        names.push_back(QStringLiteral("metric.m%1").arg(k));
    auto list = std::make_shared<ListValue>();
    list->items.reserve(std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        auto map = std::make_shared<MapValue>();
        map->key.name = QStringLiteral("String");
        for (int k = 0; k < keys; ++k)
            map->set(Value::ofString(names[std::size_t(k)]),
                     k % 2 ? Value::ofDouble(r * 0.5 + k) : Value::ofInt(r + k));
        Value row;
        row.kind = Value::Kind::Map;
        row.heap = std::move(map);
        list->items.push_back(std::move(row));
    }
    Value value;
    value.kind = Value::Kind::List;
    value.heap = std::move(list);
    return value;
}

void runOver(benchmark::State &state, const Program &program, const Value &rows)
{
    for (auto _ : state) {
        Runtime runtime(program, {});
        auto result =
            runtime.call(QStringLiteral("package:bench/main.dart"), QStringLiteral("main"), {rows});
        if (!result)
            state.SkipWithError(result.error().message.toStdString().c_str());
        benchmark::DoNotOptimize(result);
    }
}

// 10,000 maps of 200 keys, three values of each read with `as num?` and summed (target: at
// most 300 ms).
void BM_NullableNumberReadsOverManyMaps(benchmark::State &state)
{
    const Value rows = hostRows(10000, 200);
    const Program program = programOf(QStringLiteral(
        "main(List rows) {\n  num sum = 0;\n  for (final row in rows) {\n"
        "    final a = row['metric.m3'] as num?;\n    final b = row['metric.m100'] as num?;\n"
        "    final c = row['metric.m199'] as num?;\n"
        "    sum += (a ?? 0) + (b ?? 0) + (c ?? 0);\n  }\n  return sum;\n}\n"));
    runOver(state, program, rows);
}

BENCHMARK(BM_NullableNumberReadsOverManyMaps)->Unit(benchmark::kMillisecond)->Iterations(3);

// jsonEncode of 10,000 rows of 6 keys (target: at most 100 ms).
void BM_JsonEncodeRows(benchmark::State &state)
{
    const Value rows = hostRows(10000, 6);
    const Program program =
        programOf(QStringLiteral("import 'dart:convert';\nmain(List rows) => jsonEncode(rows);\n"));
    runOver(state, program, rows);
}

BENCHMARK(BM_JsonEncodeRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// A run blocked in an `await` on a host future that never completes.
void BM_AbortAwaitToEnd(benchmark::State &state)
{
    const Program program = programOf(
        QStringLiteral("main(wait) async {\n  while (true) {\n    await wait();\n  }\n}\n"));
    const Value wait = Value::ofHostFunction(QStringLiteral("wait"), [](const auto &) {
        return Value::ofFuture(std::make_shared<FutureValue>());
    });
    for (auto _ : state)
        state.SetIterationTime(abortToEnd(program, {wait}));
}

BENCHMARK(BM_AbortAwaitToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A host map of `keys` numbers and texts, as a day's or a session's values arrive.
nlohmann::ordered_json hostMap(int keys)
{
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    for (int i = 0; i < keys; ++i) {
        const std::string key = "metric.m" + std::to_string(i);
        if (i % 3 == 0)
            map[key] = i;
        else if (i % 3 == 1)
            map[key] = i * 0.5;
        else
            map[key] = "value " + std::to_string(i);
    }
    return map;
}

// A 100,000-entry host map into a program's value and back (target: at most 40 ms).
void BM_ConvertHostMap(benchmark::State &state)
{
    const nlohmann::ordered_json host = hostMap(100000);
    for (auto _ : state) {
        const Value value = valueFromJson(host, ConversionMode::Script);
        benchmark::DoNotOptimize(value);
    }
}

BENCHMARK(BM_ConvertHostMap)->Unit(benchmark::kMillisecond)->Iterations(5);

// A year of runs of one session script, each on a fresh runtime over a map of 200 keys, the
// values converted in and the result out (target: at most 250 ms for the 365).
void BM_SessionScriptYear(benchmark::State &state)
{
    const nlohmann::ordered_json host = hostMap(200);
    const Program program =
        programOf(QStringLiteral("Map<String, dynamic> main(Map<String, dynamic> params) {\n"
                                 "  final a = params['metric.m3'] as num? ?? 0;\n"
                                 "  final b = params['metric.m100'] as num? ?? 0;\n"
                                 "  return {'load': a * 2 + b};\n}\n"));
    const QString uri = QStringLiteral("package:bench/main.dart");
    for (auto _ : state) {
        for (int day = 0; day < 365; ++day) {
            Runtime runtime(program, {});
            const auto result = runtime.call(
                uri, QStringLiteral("main"), {valueFromJson(host, ConversionMode::Script)});
            if (!result) {
                state.SkipWithError("the script failed");
                return;
            }
            benchmark::DoNotOptimize(jsonFromValue(*result));
        }
    }
}

BENCHMARK(BM_SessionScriptYear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The allocator policy of a process that mostly runs programs, as the sandbox sets it.
int main(int argc, char **argv)
{
    tavrolo::interpreter::keepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
