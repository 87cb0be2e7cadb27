// The chat's lists: the history dialog opened over 1,000 stored conversations (target: at most
// 100 ms; its later rows follow on the next turns of the loop, all of them in all_rows_ms), and a
// page of 50 training sessions shown in the attachment picker out of 10,000 (target: at most
// 100 ms): cut from hits held in memory, the picker's own time (conversion, rows and layout), and
// searched in a file-backed store of 10,000 sessions, as the application's picker searches.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "bench/support/stored_sessions.h"
#include "config/app_directory.h"
#include "data/database/devices_table.h"
#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/agent_chat/chat_history_provider.h"
#include "features/agent_chat/chat_history_repository.h"
#include "features/agent_chat/internal/chat_history_files.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/agent_chat/ui/agent_attachment_list.h"
#include "screens/agent_chat/ui/agent_attachment_picker.h"
#include "screens/agent_chat/ui/attachment_search.h"
#include "screens/agent_chat/ui/chat_history_dropdown.h"
#include "tests/support/temp_app_folder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace tavrolo;
using namespace tavrolo::agent_chat;
namespace files = agent_chat::history_files;
namespace gs = global_search;

// Times the opening of the history dialog and the arrival of the attachment picker's first page.
// The history benchmark writes conversation files to a temporary folder, loads them through the
// real provider and builds the dialog over it. The two picker benchmarks share one timing routine
// and differ only in the loader they pass: one slices a vector, the other searches a database. In
// all of them the benchmark itself turns the event loop, and teardown happens while timing is
// paused.
constexpr int conversationCount = 1'000;
constexpr int sessionCount = 10'000;

/// A settings folder whose chats folder holds 1,000 conversations and their index.
class StoredHistory
{
public:
    // Writes one file per conversation, rebuilds the index from the folder, then loads the
    // provider and waits for it. The index must be rebuilt after the last file is written, or it
    // would not list them all. A failed rebuild or a wrong count aborts the program, since no
    // benchmark over this history would mean anything.
    StoredHistory()
    {
        const QString folder = m_home.filePath(QStringLiteral("chats"));
        QDir().mkpath(folder);
        for (int i = 0; i < conversationCount; ++i) {
            const AgentConversation made =
                AgentConversation::create(QStringLiteral("Chat %1 about training").arg(i))
                    .addMessage(AgentMessage::user(QStringLiteral("How did week %1 go?").arg(i)));
            // Spaces the conversations seven hours apart, going back in time: number 0 keeps its
            // own time and number 999 lies 6,993 hours earlier, so the entries spread over many
            // days.
            const AgentConversation conversation =
                made.copyWith({.updatedAt = made.updatedAt().subtract(std::chrono::hours(7 * i))});
            QFile file(*files::conversationFilePath(folder, conversation.id()));
            file.open(QIODevice::WriteOnly);
            file.write(files::encodePretty(conversation.toJson()));
        }
        if (const auto rebuilt = files::rebuildIndex(folder); !rebuilt)
            qFatal("%s", qPrintable(rebuilt.error()));
        m_history = std::make_shared<ChatHistoryProvider>(std::make_shared<ChatHistoryRepository>(
            ChatHistoryDependencies{.applicationFolder = [path = m_home.path()] { return path; },
                                    .documentsFolder = {},
                                    .clock = std::make_shared<runtime::ManualClock>(),
                                    .pool = nullptr,
                                    .cloudSync = {}}));
        bench::blockingWait(m_history->initialize());
        // The dialog benchmark waits until this many titles are listed, so a short history would
        // keep it waiting forever.
        if (m_history->conversations().size() != conversationCount)
            qFatal("history holds %zu entries", m_history->conversations().size());
    }

    [[nodiscard]] const std::shared_ptr<ChatHistoryProvider> &history() const { return m_history; }

private:
    // Declared before the provider so that it is destroyed after it: the folder stays on disk as
    // long as this object holds the history.
    QTemporaryDir m_home;
    std::shared_ptr<ChatHistoryProvider> m_history;
};

void BM_OpenTheHistoryDialogOverAThousandEntries(benchmark::State &state)
{
    StoredHistory stored;
    double filledMs = 0;
    for (auto _ : state) {
        // Runs on its own, beside the library's timer, and keeps counting while that one is
        // paused. This is how the time for all rows is taken without adding it to the benchmark's
        // result.
        QElapsedTimer filling;
        filling.start();
        auto content = std::make_unique<ChatHistoryDialogContent>(
            stored.history(), std::nullopt, ChatHistoryDialogContent::Actions{});
        content->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(content->listedTitles().size());
        state.PauseTiming();
        // The later rows, made on the following turns of the loop while the dialog is shown.
        while (content->listedTitles().size() < conversationCount)
            QCoreApplication::processEvents();
        // Overwritten in each iteration, so the counter reports the last one, measured from before
        // the dialog was built.
        filledMs = static_cast<double>(filling.nsecsElapsed()) / 1e6;
        content.reset();
        // Handles events left over from the teardown here, so that they don't run inside the next
        // timed iteration.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["all_rows_ms"] = filledMs;
}

// Makes hits with distinct ids and distances, their start times one hour apart, so the 10,000 of
// them span about 416 days.
std::vector<gs::SearchResult> storedSessions()
{
    std::vector<gs::SearchResult> hits;
    hits.reserve(sessionCount);
    for (int i = 0; i < sessionCount; ++i)
        hits.push_back(
            {.id = QStringLiteral("session-%1").arg(i),
             .domain = gs::SearchDomain::training,
             .displayName = QStringLiteral("Running"),
             .data = gs::TrainingData{
                 .type = QStringLiteral("Running"),
                 .distance = 10000.0 + i,
                 .durationSeconds = 3600,
                 .integration = QStringLiteral("garmin"),
                 .startTime = common::DateTime::local(2020, 1, 1).add(std::chrono::hours(i))}});
    return hits;
}

// Opens the picker over `loader`, chooses training sessions and waits for the first page of 50
// rows, once an iteration; the picker is closed outside the timing.
void timeThePickersFirstPage(benchmark::State &state,
                             const AttachmentPickerController::SearchLoader &loader)
{
    for (auto _ : state) {
        auto picker = std::make_unique<AgentAttachmentPopupContent>(
            AttachmentPickerOptions{.loader = loader, .onAttachmentsSelected = {}});
        picker->show();
        QCoreApplication::processEvents();
        // The type is chosen only after the picker is shown and its first events have run, but all
        // of this counts as timed work.
        picker->controller().chooseType(AgentAttachmentType::trainingSession);
        QElapsedTimer waited;
        waited.start();
        // Starts as null and is looked up again after every turn of the loop, because the list may
        // not exist yet. The wait ends at exactly 50 rows or after ten seconds, so a page that
        // never comes is reported as an error and does not hang the run.
        const AgentAttachmentList *list = nullptr;
        while ((!list || list->rows().size() != 50) && waited.elapsed() < 10'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            list = picker->findChild<AgentAttachmentList *>();
        }
        if (!list || list->rows().size() != 50)
            state.SkipWithError("the page did not show");
        state.PauseTiming();
        picker.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_ShowAPageOfFiftyOutOfTenThousandSessions(benchmark::State &state)
{
    const auto hits = std::make_shared<std::vector<gs::SearchResult>>(storedSessions());
    // Returns the slice from the offset up to the limit, cut at the end of the vector: offset
    // 9,980 with limit 50 gives the last 20 hits. The query text is ignored. The offset must not
    // lie past the end, or the range would be invalid.
    const auto page = [hits](gs::SearchOptions options,
                             std::optional<QString>) -> QCoro::Task<std::vector<gs::SearchResult>> {
        const auto first = static_cast<std::ptrdiff_t>(options.offset);
        const auto last =
            std::min<std::ptrdiff_t>(first + options.limit.value_or(50), std::ssize(*hits));
        co_return std::vector<gs::SearchResult>(hits->begin() + first, hits->begin() + last);
    };
    timeThePickersFirstPage(state, page);
}

void BM_ShowAPageOfFiftyOutOfTenThousandStoredSessions(benchmark::State &state)
{
    // Stands outside the inner block so that the registry, the database and the search are gone
    // before the folder is.
    const tavrolo::testing::TempAppFolder folder;
    {
        runtime::ServiceRegistry registry;
        const auto database = std::make_shared<database::TavroloDatabase>();
        // Inserts all sessions in one transaction, before any timing starts.
        bench::blockingWait(database->transaction([](database::Session &session) {
            bench::insertSessionsEveryEightHours(session, sessionCount);
        }));
        registry.put(database);
        const auto search = registeredAttachmentSearch(registry);
        timeThePickersFirstPage(state, search);
        database->close();
    }
}

BENCHMARK(BM_OpenTheHistoryDialogOverAThousandEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAPageOfFiftyOutOfTenThousandSessions)->Unit(benchmark::kMillisecond);
// Reports wall-clock time, so waiting for the search counts even when the main thread uses no CPU.
BENCHMARK(BM_ShowAPageOfFiftyOutOfTenThousandStoredSessions)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
