// The stored chat history over 1,000 conversations: reading the index, the staleness look at
// the folder, rebuilding the index from every file, and how long a 1 MB save holds the GUI
// thread before its file work moves to the workers.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "features/agent_chat/chat_history_repository.h"
#include "features/agent_chat/internal/chat_history_files.h"
#include "runtime/clock.h"
#include "runtime/worker_pool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;
using namespace tavrolo::agent_chat;
namespace files = agent_chat::history_files;

constexpr int conversationCount = 1'000;

AgentConversation conversationOf(int number, int messages, int length)
{
    AgentConversation conversation =
        AgentConversation::create(QStringLiteral("Chat %1").arg(number));
    for (int i = 0; i < messages; ++i) {
        const QString text = QString(length, QChar(u'a' + (i % 26)));
        conversation = conversation.addMessage(
            i % 2 == 0
                ? AgentMessage::user(text)
                : AgentMessage::assistant().copyWith({.content = text,
                                                      .status = AgentMessageStatus::completed,
                                                      .isStreaming = false}));
    }
    return conversation;
}

/// A chats folder of 1,000 conversation files of ten messages each and their index.
class StoredChats
{
public:
    StoredChats()
    {
        QDir().mkpath(m_folder);
        for (int i = 0; i < conversationCount; ++i) {
            const AgentConversation conversation = conversationOf(i, 10, 400);
            QFile file(*files::conversationFilePath(m_folder, conversation.id()));
            file.open(QIODevice::WriteOnly);
            file.write(files::encodePretty(conversation.toJson()));
        }
        (void)files::rebuildIndex(m_folder);
    }

    [[nodiscard]] const QString &folder() const { return m_folder; }

private:
    QTemporaryDir m_home;
    QString m_folder = m_home.filePath(QStringLiteral("chats"));
};

StoredChats &storedChats()
{
    static StoredChats chats;
    return chats;
}

void indexRead(benchmark::State &state)
{
    std::size_t listed = 0;
    for (auto _ : state)
        listed = files::allSummaries(storedChats().folder(), false).value().size();
    state.counters["conversations"] = static_cast<double>(listed);
}

// The index read and the look at the folder; the look alone is this less indexRead.
void indexReadWithStalenessCheck(benchmark::State &state)
{
    std::size_t listed = 0;
    for (auto _ : state)
        listed = files::allSummaries(storedChats().folder(), true).value().size();
    state.counters["conversations"] = static_cast<double>(listed);
}

void rebuild(benchmark::State &state)
{
    std::size_t listed = 0;
    for (auto _ : state)
        listed = files::rebuildIndex(storedChats().folder()).value().size();
    state.counters["conversations"] = static_cast<double>(listed);
}

// The time the GUI thread spends inside a 1 MB save before its file work goes to a worker,
// and after it comes back: the wall time of the whole save is reported as well.
void megabyteSaveOnTheGuiThread(benchmark::State &state)
{
    QTemporaryDir home;
    auto pool = std::make_shared<runtime::WorkerPool>();
    ChatHistoryRepository repository({.applicationFolder = [&home] { return home.path(); },
                                      .documentsFolder = {},
                                      .clock = std::make_shared<runtime::ManualClock>(),
                                      .pool = pool,
                                      .cloudSync = {}});
    bench::blockingWait(repository.getAllMetadata()); // the folder is made once, up front
    const AgentConversation large = conversationOf(0, 100, 10'000);
    double blockedMs = 0;
    for (auto _ : state) {
        QElapsedTimer gui;
        gui.start();
        auto save = repository.saveConversation(large);
        blockedMs = std::max(blockedMs, static_cast<double>(gui.nsecsElapsed()) / 1e6);
        const auto saved = bench::blockingWait(std::move(save));
        benchmark::DoNotOptimize(saved.isSuccess());
    }
    state.counters["gui_blocked_ms"] = blockedMs;
    pool->shutdown();
}

BENCHMARK(indexRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(indexReadWithStalenessCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(rebuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(megabyteSaveOnTheGuiThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
