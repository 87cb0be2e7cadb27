// The OpenAI stream parser over answers as slow networks deliver them (targets: 1 MB of
// server-sent events in pieces of 1 to 64 bytes within 30 ms; 100 KB of tool arguments fed
// byte by byte in time linear in their length).
#include "bench/support/qt_benchmark_main.h"
#include "features/agent/llm/openai_stream_parser.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

using namespace tavrolo;

QByteArray dataLine(const nlohmann::ordered_json &chunk)
{
    return "data: " + QByteArray::fromStdString(chunk.dump()) + "\n\n";
}

/// About a megabyte of text deltas of a few words each, then the end.
QByteArray megabyteOfTextDeltas()
{
    QByteArray events;
    for (int i = 0; events.size() < (1 << 20); ++i) {
        events += dataLine(
            {{"choices",
              {{{"index", 0},
                {"delta", {{"content", "word " + std::to_string(i) + ", and a few more "}}}}}}});
    }
    return events + "data: [DONE]\n\n";
}

/// One chunk whose tool call carries `bytes` of argument text.
QByteArray toolArgumentsChunk(int bytes)
{
    const std::string arguments = "{\"q\":\"" + std::string(std::size_t(bytes), 'x') + "\"}";
    return dataLine(
               {{"choices",
                 {{{"index", 0},
                   {"delta",
                    {{"tool_calls",
                      {{{"index", 0},
                        {"id", "c1"},
                        {"function", {{"name", "metric_query"}, {"arguments", arguments}}}}}}}}}}}})
           + "data: [DONE]\n\n";
}

std::size_t parseInPieces(const QByteArray &events, const std::vector<int> &sizes)
{
    agent_llm::OpenAiStreamParser parser(QStringLiteral("bench-model"));
    std::vector<agent_core::LLMStreamEvent> out;
    std::size_t seen = 0;
    std::size_t next = 0;
    for (qsizetype at = 0; at < events.size() && !parser.finished();) {
        const int size = sizes[next++ % sizes.size()];
        parser.feed(
            QByteArrayView(events).sliced(at, std::min<qsizetype>(size, events.size() - at)), out);
        seen += out.size();
        out.clear();
        at += size;
    }
    return seen;
}

void parseMegabyteInSmallPieces(benchmark::State &state)
{
    const QByteArray events = megabyteOfTextDeltas();
    // Piece sizes from 1 to 64 bytes in a fixed scattered order.
    std::vector<int> sizes;
    for (int i = 0; i < 257; ++i)
        sizes.push_back(1 + (i * 37) % 64);
    for (auto _ : state) {
        const std::size_t seen = parseInPieces(events, sizes);
        if (seen < 10'000)
            state.SkipWithError("the parser lost events");
        benchmark::DoNotOptimize(seen);
    }
    state.SetBytesProcessed(state.iterations() * events.size());
}

void parseToolArgumentsByteByByte(benchmark::State &state)
{
    const QByteArray events = toolArgumentsChunk(int(state.range(0)));
    const std::vector<int> oneByte{1};
    for (auto _ : state) {
        const std::size_t seen = parseInPieces(events, oneByte);
        if (seen != 4)
            state.SkipWithError("the tool call did not come through whole");
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(parseMegabyteInSmallPieces)->Unit(benchmark::kMillisecond);
BENCHMARK(parseToolArgumentsByteByByte)
    ->RangeMultiplier(2)
    ->Range(25 * 1024, 100 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarksInApplication(argc, argv);
}
