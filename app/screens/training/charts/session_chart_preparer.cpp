/*
 * Caches one prepared chart and rebuilds it when a session with other samples is asked for. Each
 * request raises a generation number, and a finished computation is stored only if its number is
 * still the newest. Callers get null meanwhile and ask again after the signal.
 */
#include "screens/training/charts/session_chart_preparer.h"

#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

namespace tavrolo::training_charts {

SessionChartPreparer::SessionChartPreparer(std::shared_ptr<runtime::WorkerPool> pool,
                                           QObject *parent)
    : QObject(parent)
    , m_pool(std::move(pool))
{}

std::shared_ptr<const PreparedSessionChart>
SessionChartPreparer::preparedFor(const training::TrainingSession &session)
{
    auto identity = chartSamplesIdentity(session);
    // The session test covers the first call, when an identity without entries would equal the
    // unset one.
    if (m_session && identity == m_identity) {
        return m_prepared;
    }
    m_session = session;
    m_identity = std::move(identity);
    // The state is reset before the task starts, because without a pool the task finishes inside
    // the call below and sets these members itself.
    m_prepared.reset();
    m_preparing = true;
    runtime::fireAndForget(prepare(QPointer(this), m_pool, session, ++m_generation),
                           QStringLiteral("session chart"));
    return m_prepared;
}

QCoro::Task<void> SessionChartPreparer::prepare(QPointer<SessionChartPreparer> self,
                                                std::shared_ptr<runtime::WorkerPool> pool,
                                                training::TrainingSession session,
                                                int generation)
{
    // The session is moved into the computation next, and its rows are remembered under this copy
    // afterwards.
    const training::TrainingSession shown = session;
    auto computed = prepareSessionChartOnPool(std::move(pool), std::move(session));
    std::shared_ptr<const PreparedSessionChart> prepared = co_await std::move(computed);
    // The page may have gone, or asked for another session meanwhile.
    if (!self || self->m_generation != generation) {
        // If request 1 ends after request 2 began, it leaves here and m_preparing stays true for
        // request 2.
        co_return;
    }
    // The session's other charts (its full-screen chart) take the rows built here.
    rememberChartData(shown, prepared->rows);
    self->m_prepared = std::move(prepared);
    self->m_preparing = false;
    // Emitted last, so a slot that calls preparedFor already finds the data.
    emit self->prepared();
}

} // namespace tavrolo::training_charts
