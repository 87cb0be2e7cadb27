// One completion of 200 KB of answer text and a tool call of 100 KB of arguments, every piece
// one byte long, as a slow local model streams them: the collection must stay linear in the
// number of pieces (target: 20 ms).
#include "agent_core/agent_seams.h"
#include "agent_core/stream_collection.h"
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "tests/support/fake_tool_host.h"
#include "tests/support/scripted_llm_provider.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;
using namespace tavrolo::agent_core;

// Scripts one long model reply as single-character events, replays it through the stream
// collection and checks that nothing was lost. The reply is built once; each iteration gives a
// copy of it to a new provider, and a coroutine drains the collected stream while the benchmark
// blocks on it. The total length of text and arguments is the check, so it has to follow these two
// sizes.
constexpr int textBytes = 200 * 1024;
constexpr int argumentBytes = 100 * 1024;

testing::ScriptedLlmProvider::Reply byteByByteReply()
{
    testing::ScriptedLlmProvider::Reply reply;
    // The two extra events are the tool call's start and the final done: 204,800 + 102,400 + 2 =
    // 307,202.
    reply.reserve(textBytes + argumentBytes + 2);
    for (int i = 0; i < textBytes; ++i)
        reply.emplace_back(LLMTextDeltaEvent{QString(QLatin1Char('a' + i % 26))});
    reply.emplace_back(
        LLMToolCallStartEvent{QStringLiteral("c"), QStringLiteral("metric_query"), 0});
    for (int i = 0; i < argumentBytes; ++i)
        reply.emplace_back(LLMToolCallDeltaEvent{0, QString(QLatin1Char('0' + i % 10))});
    reply.emplace_back(LLMDoneEvent{});
    return reply;
}

// The parameters are taken by value so that they live in the coroutine's frame across suspensions.
QCoro::Task<std::size_t> collectOnce(std::shared_ptr<LLMProvider> provider,
                                     std::shared_ptr<TextToolCallRecovery> recovery,
                                     std::vector<LLMToolDefinition> tools)
{
    std::size_t collected = 0;
    auto stream =
        collectStream(std::move(provider),
                      std::move(recovery),
                      CollectRequest{{}, std::move(tools), QStringLiteral("r"), false, true});
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
        // Other events are stepped over. Without a collected response the result stays 0, which
        // the caller's length check reports.
        if (const auto *response = std::get_if<CollectedResponse>(&*it))
            collected = response->text.size() + response->toolCalls.at(0).arguments.size();
    }
    co_return collected;
}

void collectByteByByteStream(benchmark::State &state)
{
    const auto reply = byteByByteReply();
    LocalAgentSeams seams;
    seams.fillDefaults(std::make_shared<testing::FakeToolHost>());
    const std::vector<LLMToolDefinition> tools{LLMToolDefinition{
        QStringLiteral("metric_query"), QString(), nlohmann::ordered_json::object()}};
    for (auto _ : state) {
        // Copying more than 300,000 events into the provider would otherwise be counted as
        // collection time.
        state.PauseTiming();
        auto provider = std::make_shared<testing::ScriptedLlmProvider>(
            std::vector<testing::ScriptedLlmProvider::Reply>{reply});
        state.ResumeTiming();
        const std::size_t collected =
            bench::blockingWait(collectOnce(provider, seams.textRecovery, tools));
        // Each piece is one ASCII character, so the lengths add up to 204,800 + 102,400 = 307,200;
        // a single dropped or doubled piece changes the sum.
        if (collected != std::size_t{textBytes + argumentBytes})
            state.SkipWithError("the collection lost pieces");
    }
}

BENCHMARK(collectByteByByteStream)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarksInApplication(argc, argv);
}
