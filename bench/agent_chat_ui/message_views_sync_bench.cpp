// A 300-message conversation as message views: one streamed delta reaches the last view and
// every view is synced with its message value, as the chat list does (target: at most 2 ms).
#include "bench/support/qt_benchmark_main.h"
#include "runtime/clock.h"
#include "screens/agent_chat/page/agent_message_widget.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace tavrolo;

// Builds alternating question and answer messages with one widget each, turns the last message
// into a streaming one, then times rounds in which that message grows and all widgets are synced
// again. Messages and widgets share an index, so each widget is always handed the message it was
// built from. The count is even, so the last index, 299, is odd and the growing message is an
// assistant one.
constexpr int messageCount = 300;

agent_chat::AgentMessage conversationMessage(int index)
{
    agent_chat::AgentMessage message =
        index % 2 == 0 ? agent_chat::AgentMessage::user(QStringLiteral("Question %1").arg(index))
                       : agent_chat::AgentMessage::assistant();
    message.id = QStringLiteral("m%1").arg(index);
    if (index % 2 == 1) {
        message.status = agent_chat::AgentMessageStatus::completed;
        message.isStreaming = false;
        message.content = QStringLiteral("Answer %1 with **some** text.").arg(index);
    }
    return message;
}

void BM_SyncThreeHundredMessageViewsAfterADelta(benchmark::State &state)
{
    auto clock = std::make_shared<runtime::ManualClock>();
    runtime::Clock::setShared(clock);
    std::vector<agent_chat::AgentMessage> messages;
    std::vector<std::unique_ptr<agent_chat::AgentMessageWidget>> views;
    for (int index = 0; index < messageCount; ++index) {
        messages.push_back(conversationMessage(index));
        views.push_back(std::make_unique<agent_chat::AgentMessageWidget>(
            messages.back(), agent_chat::AgentMessageWidget::Actions{}));
    }
    // Taken only once the vector is full, as a later push_back could move the messages and leave
    // this reference dangling.
    agent_chat::AgentMessage &last = messages.back();
    last.status = agent_chat::AgentMessageStatus::streaming;
    last.isStreaming = true;
    // This untimed sync takes the switch from completed to streaming out of the measurement.
    views.back()->sync(last);
    for (auto _ : state) {
        // The text is never reset: it gains five characters per iteration, so later iterations
        // sync a longer answer.
        last.content += QStringLiteral(" more");
        for (std::size_t index = 0; index < views.size(); ++index)
            views[index]->sync(messages[index]);
    }
    // The widgets go while the manual clock is still the shared one.
    views.clear();
    runtime::Clock::setShared(nullptr);
}

BENCHMARK(BM_SyncThreeHundredMessageViewsAfterADelta)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
