// What the turn does with every model reply and every tool result, at the sizes a long answer
// and a year of rows reach: the text tool-call parser over 200 KB of model output (target: 5 ms)
// and the compaction and row text of 20,000 query rows (target: 30 ms each).
#include "agent_core/text_tool_call_parser.h"
#include "agent_core/tool_result_compaction.h"
#include "bench/support/qt_benchmark_main.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;
using namespace tavrolo::agent_core;
using nlohmann::ordered_json;

constexpr qsizetype outputChars = 200 * 1024;
constexpr int rowCount = 20000;

const QStringList allowedTools{QStringLiteral("metric_query"), QStringLiteral("list_metrics")};

// Prose with braces and tags in passing, then the call a local model wrote at its end.
QString proseEndingInACall()
{
    const QString sentence = QStringLiteral(
        "Your weekly distance {rose} by 12 % while <b>sleep</b> stayed near 7 h; \"name\" it. ");
    const QString call = QStringLiteral(
        "<tool_call>{\"name\": \"metric_query\", \"arguments\": {\"metrics\": "
        "[\"training.distance\"], \"dateRange\": {\"type\": \"pastRolling28Days\"}}}</tool_call>");
    QString text;
    text.reserve(outputChars + call.size());
    while (text.size() + sentence.size() < outputChars)
        text += sentence;
    return text + call;
}

// A fenced array of calls filling the whole output, as some models answer in bare JSON.
QString fencedArrayOfCalls()
{
    const QString call = QStringLiteral(
        "{\"name\": \"metric_query\", \"arguments\": {\"metrics\": [\"sleep.duration\"], "
        "\"dateRange\": \"last 30 days\"}}");
    QString text = QStringLiteral("```json\n[");
    while (text.size() + call.size() < outputChars) {
        if (!text.endsWith(QLatin1Char('[')))
            text += QLatin1Char(',');
        text += call;
    }
    return text + QStringLiteral("]\n```");
}

void parseOutput(benchmark::State &state, const QString &text, std::size_t expectedCalls)
{
    for (auto _ : state) {
        const auto calls = TextToolCallParser::tryParse(text, allowedTools);
        const QString visible = TextToolCallParser::stripToolCallMarkup(text);
        benchmark::DoNotOptimize(visible);
        if (calls.size() != expectedCalls)
            state.SkipWithError("the parser missed calls");
    }
}

void parseProseEndingInACall(benchmark::State &state)
{
    parseOutput(state, proseEndingInACall(), 1);
}

void parseFencedArrayOfCalls(benchmark::State &state)
{
    const QString text = fencedArrayOfCalls();
    const auto expected = std::size_t(text.count(QStringLiteral("\"name\"")));
    parseOutput(state, text, expected);
}

ordered_json queryRows()
{
    ordered_json rows = ordered_json::array();
    for (int i = 0; i < rowCount; ++i) {
        rows.push_back({{"date", "2024-01-01T06:" + std::to_string(10 + i % 50) + ":00Z"},
                        {"training.distance", 5000.5 + i % 977},
                        {"training.duration", 1800 + i % 613},
                        {"training.type", i % 3 == 0 ? "running, trail" : "cycling"}});
    }
    return rows;
}

void compactTwentyThousandRows(benchmark::State &state)
{
    const ordered_json rows = queryRows();
    for (auto _ : state) {
        const ordered_json compact = encodeLargeUniformListsAsToon(compactResultForModel(rows));
        if (compact["rowCount"] != rowCount)
            state.SkipWithError("the statistics lost rows");
    }
}

void rowTextOfTwentyThousandRows(benchmark::State &state)
{
    // Under a key, as a tool's result map holds them, the rows are written whole as row text.
    const ordered_json result{{"rows", queryRows()}};
    for (auto _ : state) {
        const ordered_json encoded = encodeLargeUniformListsAsToon(compactResultForModel(result));
        if (!encoded["rows"].is_string())
            state.SkipWithError("the rows were not written as row text");
    }
}

BENCHMARK(parseProseEndingInACall)->Unit(benchmark::kMillisecond);
BENCHMARK(parseFencedArrayOfCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(compactTwentyThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(rowTextOfTwentyThousandRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarksInApplication(argc, argv);
}
