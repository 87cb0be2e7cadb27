// A long answer streaming into a long conversation: 4,000 text deltas (20,000 characters) folded
// into the last of 300 messages, each delta a new message value handed to the session's state.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/service/agent_event_reducer.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;
using namespace tavrolo::agent_chat;

// Measures how long text deltas take to fold into the last message of a long conversation. Each
// iteration builds a fresh notifier, conversation, reducer and turn record before the timer
// starts, then applies the same delta event 4,000 times, one after the other. The reducer works on
// the notifier that holds the conversation, and the turn record tells it which message is
// streaming. Only the apply loop is timed, and its length is handed to the library by hand.
constexpr int messageCount = 300;
constexpr int deltaCount = 4'000;
constexpr int deltaLength = 5;

void deltasIntoALongConversation(benchmark::State &state)
{
    const agent::SSEEvent delta{.type = agent::SSEEventType::assistantTextDelta,
                                .delta = QString(deltaLength, QLatin1Char('x'))};
    qint64 measuredNs = 0;
    for (auto _ : state) {
        auto notifier = std::make_shared<AgentChatStateNotifier>();
        notifier->createConversation(QStringLiteral("Long"));
        // Adds 299 messages, so the streamed one is the 300th. The last index, 298, is even, so
        // the streamed answer follows a user's question.
        for (int i = 0; i < messageCount - 1; ++i) {
            notifier->addMessage(i % 2 == 0 ? AgentMessage::user(QStringLiteral("question"))
                                            : AgentMessage::assistant().copyWith(
                                                {.content = QStringLiteral("answer"),
                                                 .status = AgentMessageStatus::completed,
                                                 .isStreaming = false}));
        }
        const AgentMessage streamed = AgentMessage::assistant();
        notifier->addMessage(streamed);
        auto reducer = std::make_shared<AgentEventReducer>(notifier);
        auto turn = std::make_shared<AgentTurnRecord>();
        // Ties the turn to the message just added; the id must match one in the conversation.
        turn->messageId = streamed.id;

        QElapsedTimer elapsed;
        elapsed.start();
        for (int i = 0; i < deltaCount; ++i) {
            // A delta never waits: the task is done when it returns.
            auto applied = reducer->apply(delta, turn);
            if (!applied.isReady())
                bench::blockingWait(std::move(applied));
        }
        const qint64 ns = elapsed.nsecsElapsed();
        measuredNs += ns;
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
        benchmark::DoNotOptimize(notifier->state().currentConversation->messages().back()->content);
    }
    // Averages over all iterations: 40,000,000 ns over 5 iterations is 40,000 us for 20,000
    // deltas, or 2 us each.
    state.counters["us_per_delta"] = static_cast<double>(measuredNs) / 1e3
                                     / (static_cast<double>(state.iterations()) * deltaCount);
}

BENCHMARK(deltasIntoALongConversation)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
