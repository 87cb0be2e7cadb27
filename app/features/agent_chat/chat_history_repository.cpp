/*
 * Runs the operations on stored chats as coroutine steps that take turns in one queue. A public
 * call wraps its arguments in a step. The step resolves the chats folder, then awaits the file
 * work, which runs on the worker pool. The steps share one State, whose cached folder and last
 * check time need no lock because only the step whose turn it is changes them. Saves and deletes
 * reach the cloud mirror only after the local file work has succeeded, and folder or file errors
 * come back as failed results.
 */
#include "features/agent_chat/chat_history_repository.h"

#include "data/storage/icloud_config_sync_service.h"
#include "features/agent_chat/internal/chat_history_files.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/serial_task_queue.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

namespace tavrolo::agent_chat {

namespace files = history_files;
using common::Failure;
using Summaries = files::Summaries;

// Held by shared pointer from the repository and from each queued step, so a step that has started
// can still use the dependencies after the repository is gone.
struct ChatHistoryRepository::State
{
    ChatHistoryDependencies dependencies;
    runtime::SerialTaskQueue queue;
    // Empty until a preparation succeeds; from then on every step uses this folder without asking
    // for the application folder again.
    std::optional<QString> chatsFolder;
    // A monotonic reading, not wall time, so changing the system clock neither forces nor delays a
    // check.
    std::optional<runtime::Milliseconds> lastStalenessCheck;

    [[nodiscard]] runtime::Clock &clock() const
    {
        return dependencies.clock ? *dependencies.clock : *runtime::Clock::shared();
    }

    void scheduleUpload() const
    {
        // The service is looked up on each call, so one registered after construction is still
        // found; with no lookup function or no service this does nothing.
        if (const auto sync = dependencies.cloudSync ? dependencies.cloudSync() : nullptr)
            sync->scheduleUpload();
    }
};

namespace {
using State = ChatHistoryRepository::State;

// Runs on the GUI thread inside the queue's turn: resolves the folder once, moving legacy
// chats in on the worker.
QCoro::Task<common::Result<QString, QString>> chatsFolderOf(std::shared_ptr<State> state)
{
    // Returned as a copy: the promise may move from what co_return names.
    if (state->chatsFolder)
        co_return QString(*state->chatsFolder);
    // A missing function gives an empty folder name, which leaves the choice of the fallback to
    // prepareChatsFolder.
    const QString applicationFolder =
        state->dependencies.applicationFolder ? state->dependencies.applicationFolder() : QString();
    const QString documentsFolder = state->dependencies.documentsFolder;
    auto prepared = co_await runtime::runOnPool(
        state->dependencies.pool, &files::prepareChatsFolder, applicationFolder, documentsFolder);
    // The cache stays empty here, so the next operation tries the preparation again instead of
    // keeping the failure.
    if (!prepared)
        co_return Failure{prepared.error()};
    // A failed migration is logged but does not stop the operation, because the folder itself is
    // ready to use.
    if (prepared.value().legacyFailure) {
        logging::LogManager::instance().logger().error(
            QStringLiteral("Failed to migrate legacy chat history: ")
                + *prepared.value().legacyFailure,
            prepared.value().legacyFailure);
    }
    state->chatsFolder = prepared.value().chatsFolder;
    co_return QString(*state->chatsFolder);
}

QCoro::Task<common::Result<void, QString>> saveStep(std::shared_ptr<State> state,
                                                    AgentConversation conversation)
{
    const auto folder = co_await chatsFolderOf(state);
    if (!folder)
        co_return Failure{folder.error()};
    const auto saved = co_await runtime::runOnPool(state->dependencies.pool,
                                                   &files::saveConversation,
                                                   folder.value(),
                                                   std::move(conversation));
    if (!saved)
        co_return Failure{saved.error()};
    // Reached only when the file was written, so a failed save never triggers an upload.
    state->scheduleUpload();
    co_return {};
}

QCoro::Task<common::Result<std::optional<AgentConversation>, QString>>
loadStep(std::shared_ptr<State> state, QString id)
{
    const auto folder = co_await chatsFolderOf(state);
    if (!folder)
        co_return Failure{folder.error()};
    co_return co_await runtime::runOnPool(
        state->dependencies.pool, &files::loadConversation, folder.value(), std::move(id));
}

QCoro::Task<common::Result<Summaries, QString>> allStep(std::shared_ptr<State> state)
{
    const auto folder = co_await chatsFolderOf(state);
    if (!folder)
        co_return Failure{folder.error()};
    // The folder is looked at no more than once per pause; the first call always looks.
    const runtime::Milliseconds now = state->clock().monotonic();
    // With a last check at 100 s, a call at 120 s skips the look (20 s is below the pause), and
    // one at 130 s makes it (30 s is enough).
    const bool check = !state->lastStalenessCheck
                       || now - *state->lastStalenessCheck >= ChatHistoryRepository::stalenessPause;
    // The time is noted before the work starts, so a look that fails also counts and the next one
    // waits out the pause.
    if (check)
        state->lastStalenessCheck = now;
    co_return co_await runtime::runOnPool(
        state->dependencies.pool, &files::allSummaries, folder.value(), check);
}

QCoro::Task<common::Result<void, QString>> deleteStep(std::shared_ptr<State> state, QString id)
{
    const auto folder = co_await chatsFolderOf(state);
    if (!folder)
        co_return Failure{folder.error()};
    // The id is copied, not moved, because the cloud mirror needs it again below.
    const auto deleted = co_await runtime::runOnPool(
        state->dependencies.pool, &files::deleteConversation, folder.value(), id);
    if (!deleted)
        co_return Failure{deleted.error()};
    state->scheduleUpload();
    // The deletion is also reported to the mirror by folder and id, and the step awaits that
    // before the queue goes on to the next one.
    if (const auto sync = state->dependencies.cloudSync ? state->dependencies.cloudSync() : nullptr)
        co_await sync->markDeleted(QStringLiteral("chats"), id);
    co_return {};
}
} // namespace

ChatHistoryRepository::ChatHistoryRepository(ChatHistoryDependencies dependencies)
    : m_state(std::make_shared<State>(State{std::move(dependencies), {}, {}, {}}))
{}

ChatHistoryRepository::~ChatHistoryRepository() = default;

QCoro::Task<common::Result<void, QString>>
ChatHistoryRepository::saveConversation(AgentConversation conversation)
{
    // The lambda is no coroutine itself: it passes its captures by value to saveStep, whose frame
    // owns its own copies. The step therefore does not depend on how long the lambda lives.
    auto step = [state = m_state, conversation = std::move(conversation)] {
        return saveStep(state, conversation);
    };
    return m_state->queue.enqueue(std::move(step));
}

QCoro::Task<common::Result<std::optional<AgentConversation>, QString>>
ChatHistoryRepository::loadConversation(QString id)
{
    auto step = [state = m_state, id = std::move(id)] { return loadStep(state, id); };
    return m_state->queue.enqueue(std::move(step));
}

QCoro::Task<common::Result<Summaries, QString>> ChatHistoryRepository::getAllMetadata()
{
    auto step = [state = m_state] { return allStep(state); };
    return m_state->queue.enqueue(std::move(step));
}

QCoro::Task<common::Result<void, QString>> ChatHistoryRepository::deleteConversation(QString id)
{
    auto step = [state = m_state, id = std::move(id)] { return deleteStep(state, id); };
    return m_state->queue.enqueue(std::move(step));
}

} // namespace tavrolo::agent_chat
