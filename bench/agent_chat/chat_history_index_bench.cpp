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

#include <algorithm>
#include <vector>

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
        const auto rebuilt = files::rebuildIndex(m_folder);
        if (!rebuilt)
            qFatal("%s", qPrintable(rebuilt.error()));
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

files::IndexListing listingOf(bool checkStaleness)
{
    auto listing = files::allSummaries(storedChats().folder(), checkStaleness);
    if (!listing)
        qFatal("%s", qPrintable(listing.error()));
    return std::move(listing).value();
}

void indexRead(benchmark::State &state)
{
    std::size_t listed = 0;
    for (auto _ : state)
        listed = listingOf(false).summaries.size();
    state.counters["conversations"] = static_cast<double>(listed);
}

// The index read and the look at the folder; the look alone is this less indexRead.
void indexReadWithStalenessCheck(benchmark::State &state)
{
    std::size_t listed = 0;
    for (auto _ : state)
        listed = listingOf(true).summaries.size();
    state.counters["conversations"] = static_cast<double>(listed);
}

void rebuild(benchmark::State &state)
{
    std::size_t listed = 0;
    for (auto _ : state) {
        auto rebuilt = files::rebuildIndex(storedChats().folder());
        if (!rebuilt)
            qFatal("%s", qPrintable(rebuilt.error()));
        listed = rebuilt.value().size();
    }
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
    std::vector<double> blockedMs;
    for (auto _ : state) {
        QElapsedTimer gui;
        gui.start();
        auto save = repository.saveConversation(large);
        blockedMs.push_back(static_cast<double>(gui.nsecsElapsed()) / 1e6);
        const auto saved = bench::blockingWait(std::move(save));
        if (!saved)
            qFatal("%s", qPrintable(saved.error()));
    }
    std::ranges::sort(blockedMs);
    state.counters["gui_blocked_median_ms"] = blockedMs[blockedMs.size() / 2];
    state.counters["gui_blocked_max_ms"] = blockedMs.back();
    pool->shutdown();
}

BENCHMARK(indexRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(indexReadWithStalenessCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(rebuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(megabyteSaveOnTheGuiThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    // The 1,000 files are written before any timing starts.
    return tavrolo::bench::runBenchmarksInApplication(argc, argv, {}, [] { (void)storedChats(); });
}
