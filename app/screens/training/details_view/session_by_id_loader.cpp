/*
 * Fetches one stored session in a coroutine and publishes the outcome through the observable
 * state. Each load takes a new generation number and resets the state to loading; run() then works
 * on its own copies, folds the answer or the exception into one State and publishes that if the
 * loader still exists and no newer load has begun.
 */
#include "screens/training/details_view/session_by_id_loader.h"

#include "common/notice_error_text.h"
#include "data/database/tavrolo_database.h"
#include "features/training/data/queries/get_sessions.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/turn_queue.h"

#include <QPointer>

namespace tavrolo::training_details_view {

SessionReader storedSessionReader(runtime::ServiceRegistry &registry)
{
    // The registry is captured by reference and must outlive the reader. The database is looked up
    // at each read.
    return [&registry](QString id) -> QCoro::Task<std::optional<training::TrainingSession>> {
        const auto database = registry.find<database::TavroloDatabase>();
        co_return co_await training::getTrainingSessionById({*database, registry}, std::move(id));
    };
}

SessionByIdLoader::SessionByIdLoader(QString sessionId,
                                     SessionReader reader,
                                     std::shared_ptr<runtime::TurnQueue> turns,
                                     QObject *parent)
    : QObject(parent)
    , m_sessionId(std::move(sessionId))
    , m_reader(std::move(reader))
    , m_turns(std::move(turns))
{}

void SessionByIdLoader::load()
{
    // A run still in flight keeps its older number: after a second load it compares 1 with 2 and
    // drops its result.
    ++m_generation;
    state.set(State{});
    runtime::fireAndForget(run(m_generation), QStringLiteral("session by id"));
}

QCoro::Task<void> SessionByIdLoader::run(int generation)
{
    QPointer<SessionByIdLoader> self(this);
    // A coroutine lambda reaches its captures through the function object, so this copy must live
    // across the await.
    const SessionReader reader = m_reader;
    // Copied: the loader may be gone when the read ends.
    const QString sessionId = m_sessionId;
    const std::shared_ptr<runtime::TurnQueue> turns = m_turns;
    State next;
    try {
        auto found = co_await reader(sessionId);
        if (found) {
            next.phase = Phase::found;
            next.session = std::make_shared<const training::TrainingSession>(std::move(*found));
        } else {
            next.phase = Phase::notFound;
        }
    } catch (...) {
        next.phase = Phase::failed;
        logging::getLogger().error(QStringLiteral("Failed to load training session ") + sessionId,
                                   runtime::errorMessage());
        next.error = common::noticeErrorText();
    }
    // The read lands in the pass of the loop that ends its last step; the page the outcome
    // builds waits for a pass of its own.
    if (turns) {
        co_await turns->nextTurn();
    }
    // Checked after the last suspension, since the loader can die or be reloaded during either
    // await.
    if (self && self->m_generation == generation) {
        self->state.set(std::move(next));
    }
}

QString sessionNotFoundTitle()
{
    return QStringLiteral("Training session not found");
}

QString sessionNotFoundMessage(const QString &sessionId)
{
    return QStringLiteral("The requested training session (ID: %1) could not be found.")
        .arg(sessionId);
}

QString sessionLoadErrorTitle()
{
    return QStringLiteral("Error loading training session");
}

} // namespace tavrolo::training_details_view
