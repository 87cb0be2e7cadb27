// The chat page's message list: the first paint of a 200-message conversation with 10 chart
// widgets, whose data loads after the paint (target: at most 300 ms), and an answer of 20,000
// characters streamed in 4,000 deltas, each synced into the list and painted as the chat does,
// also from the chat's state through the page (target: at most 1.5 s of GUI time).
#include "bench/support/qt_benchmark_main.h"
#include "features/agent_chat/agent_chat_provider.h"
#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/markdown_widget_registry.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/agent_chat/page/agent_chat_page.h"
#include "screens/agent_chat/page/chat_message_list.h"
#include "tests/screens/agent_chat/page/chat_widget_fixtures.h"

#include <QApplication>
#include <QPixmap>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace tavrolo;
using agent_chat::AgentMessage;
using agent_chat::SharedMessage;

constexpr int conversationLength = 200;
// Every 20th message is an answer that draws a chart: 10 in the conversation.
constexpr int widgetEvery = 20;
constexpr int deltaCount = 4000;
constexpr int deltaLength = 5;

SharedMessage conversationMessage(int index)
{
    AgentMessage message =
        index % 2 == 0 ? AgentMessage::user(QStringLiteral("Question %1 about my week").arg(index))
                       : AgentMessage::assistant();
    message.id = QStringLiteral("m%1").arg(index);
    if (index % 2 == 1) {
        message.status = agent_chat::AgentMessageStatus::completed;
        message.isStreaming = false;
        message.content =
            QStringLiteral("Answer %1 with **some** text and a list:\n\n- one\n- two").arg(index);
        if (index % widgetEvery == widgetEvery - 1)
            message.content += QStringLiteral("\n\n@@widget[chart%1] ").arg(index)
                               + agent_chat::testing::chartWidgetJson();
    }
    return std::make_shared<const AgentMessage>(message);
}

/// An answer of `deltaCount` pieces of `deltaLength` characters, written in paragraphs of
/// about 400 characters as a model writes them.
QString streamedAnswer()
{
    const QString sentence = QStringLiteral("The ride was steady and your heart rate stayed low. ");
    QString answer;
    while (answer.size() < deltaCount * deltaLength) {
        for (int repeat = 0; repeat < 8; ++repeat)
            answer += sentence;
        answer += QStringLiteral("\n\n");
    }
    return answer.left(deltaCount * deltaLength);
}

agent_chat::ChatMessageList::ActionsFor noActions()
{
    return [](const AgentMessage &, bool) { return agent_chat::AgentMessageWidget::Actions{}; };
}

/// The chat's widget views are held in the registry while the bench runs, as in the application.
class RegisteredWidgets final
{
public:
    RegisteredWidgets()
    {
        runtime::ServiceRegistry::instance().put(
            std::make_shared<agent_chat::MarkdownWidgetRegistry>(runtime::Clock::shared(),
                                                                 [](const QString &) {}));
    }

    ~RegisteredWidgets()
    {
        runtime::ServiceRegistry::instance().remove<agent_chat::MarkdownWidgetRegistry>();
    }

    RegisteredWidgets(const RegisteredWidgets &) = delete;
    RegisteredWidgets &operator=(const RegisteredWidgets &) = delete;
};

void BM_FirstPaintOfATwoHundredMessageConversationWithTenWidgets(benchmark::State &state)
{
    const RegisteredWidgets widgets;
    std::vector<SharedMessage> messages;
    for (int index = 0; index < conversationLength; ++index)
        messages.push_back(conversationMessage(index));
    for (auto _ : state) {
        auto list =
            std::make_unique<agent_chat::ChatMessageList>(noActions(), runtime::Clock::shared());
        list->resize(1280, 800);
        list->setMessages(messages, false);
        list->show();
        QPixmap painted = list->grab();
        benchmark::DoNotOptimize(painted);
        // The widgets' data loads after the first paint, and the list goes: neither is timed.
        state.PauseTiming();
        if (!list->findChild<QWidget *>(QStringLiteral("rendered_widget_chart19"))) {
            state.SkipWithError("the widgets were not drawn");
            break;
        }
        QApplication::processEvents();
        list.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_TwentyThousandCharactersInFourThousandDeltas(benchmark::State &state)
{
    const RegisteredWidgets widgets;
    const QString text = streamedAnswer();
    std::vector<SharedMessage> messages;
    for (int index = 0; index < 20; ++index)
        messages.push_back(conversationMessage(index));
    for (auto _ : state) {
        state.PauseTiming();
        agent_chat::ChatMessageList list(noActions(), runtime::Clock::shared());
        list.resize(1280, 800);
        std::vector<SharedMessage> shown = messages;
        AgentMessage answer = AgentMessage::assistant();
        answer.id = QStringLiteral("streaming");
        answer.isStreaming = true;
        answer.status = agent_chat::AgentMessageStatus::streaming;
        shown.push_back(std::make_shared<const AgentMessage>(answer));
        list.setMessages(shown, true);
        list.show();
        QApplication::processEvents();
        state.ResumeTiming();
        for (int delta = 0; delta < deltaCount; ++delta) {
            answer.content += text.mid(delta * deltaLength, deltaLength);
            shown.back() = std::make_shared<const AgentMessage>(answer);
            list.setMessages(shown, true);
            // The deltas come a few to a frame: the list lays out and paints once a frame.
            if (delta % 16 == 0)
                QApplication::processEvents();
        }
        QApplication::processEvents();
    }
}

// The same answer from the session's state: each delta a change of the state, which the page
// follows into its list.
void BM_TwentyThousandCharactersFromTheChatsStateThroughThePage(benchmark::State &state)
{
    const RegisteredWidgets widgets;
    const QString text = streamedAnswer();
    auto &registry = runtime::ServiceRegistry::instance();
    for (auto _ : state) {
        state.PauseTiming();
        auto notifier = std::make_shared<agent_chat::AgentChatStateNotifier>();
        notifier->setAutoSaveEnabled(false);
        notifier->createConversation(QStringLiteral("New Chat"));
        for (int index = 0; index < 20; ++index)
            notifier->addMessage(*conversationMessage(index));
        AgentMessage answer = AgentMessage::assistant();
        answer.id = QStringLiteral("streaming");
        answer.isStreaming = true;
        answer.status = agent_chat::AgentMessageStatus::streaming;
        notifier->addMessage(answer);
        notifier->setLoading(true);
        auto root = std::make_unique<QWidget>();
        root->resize(1280, 800);
        // No service: the page only shows the session here.
        new agent_chat::AgentChatProvider(
            notifier, QStringLiteral("bench"), nullptr, {}, root.get());
        auto *column = new QVBoxLayout(root.get());
        column->addWidget(new agent_chat::AgentChatPage(
            {}, {.registry = &registry, .access = {}, .followAccess = {}}, root.get()));
        root->show();
        QApplication::processEvents();
        state.ResumeTiming();
        for (int delta = 0; delta < deltaCount; ++delta) {
            answer.content += text.mid(delta * deltaLength, deltaLength);
            notifier->updateMessage(answer.id, answer);
            // The deltas come a few to a frame: the events between them run once a frame.
            if (delta % 16 == 0)
                QApplication::processEvents();
        }
        QApplication::processEvents();
        state.PauseTiming();
        if (!root->findChild<QWidget *>(QStringLiteral("agent_message_streaming")))
            state.SkipWithError("the answer was not shown");
        root.reset();
        notifier->dispose();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FirstPaintOfATwoHundredMessageConversationWithTenWidgets)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyThousandCharactersInFourThousandDeltas)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_TwentyThousandCharactersFromTheChatsStateThroughThePage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
