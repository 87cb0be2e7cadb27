/*
 * Turns slider moves into a trimmed session in steps. setRange stores the fractions and announces
 * them at once, then restarts two timers: the shorter one publishes the chart window, the longer
 * one starts the cut. A finished cut comes back through one landing function, which keeps the
 * result, emits the signal and then calls the callback.
 */
#include "screens/training/details_view/quick_trim_controller.h"

#include "features/training/session_trimmer/session_trimmer.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <QPointer>

#include <chrono>

namespace tavrolo::training_details_view {

// The span is worked out from m_session, since the parameter is already moved from; this relies on
// m_session being declared before m_span.
QuickTrimController::QuickTrimController(training::TrainingSession session,
                                         std::shared_ptr<runtime::Clock> clock,
                                         std::shared_ptr<runtime::WorkerPool> pool,
                                         QObject *parent)
    : QObject(parent)
    , m_session(std::move(session))
    , m_clock(clock ? std::move(clock) : runtime::Clock::shared())
    , m_pool(std::move(pool))
    , m_span(fullTrimSpan(m_session))
{}

QuickTrimController::~QuickTrimController()
{
    m_clock->cancelTimer(m_windowTimer);
    m_clock->cancelTimer(m_cutTimer);
}

QString QuickTrimController::originalText() const
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_session.duration()).count();
    return trimMetricsText(ms, m_session.totalDistance());
}

QString QuickTrimController::afterTrimText() const
{
    // Worked out from the slider range, not from the trimmed session, so the text needn't wait for
    // a cut.
    const auto [start, end] = rangeTimes();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(end.difference(start)).count();
    return trimMetricsText(ms, trimmedDistance(m_session, start, end));
}

std::pair<common::DateTime, common::DateTime> QuickTrimController::rangeTimes() const
{
    return {m_span.timeAt(m_range.first), m_span.timeAt(m_range.second)};
}

void QuickTrimController::setRange(double start, double end)
{
    m_range = {start, end};
    emit rangeChanged();
    QPointer<QuickTrimController> self(this);
    const Range range = m_range;
    // Each move drops the pending timers, so moves at 0, 50 and 100 ms lead to one window update
    // at 180 ms and one cut at 400 ms.
    m_clock->cancelTimer(m_windowTimer);
    m_windowTimer = m_clock->startTimer(std::chrono::milliseconds(windowDelayMs), [self, range] {
        if (self) {
            self->m_window = range;
            emit self->chartWindowChanged();
        }
    });
    m_clock->cancelTimer(m_cutTimer);
    m_cutTimer = m_clock->startTimer(std::chrono::milliseconds(cutDelayMs), [self, range] {
        if (self) {
            self->cut(range);
        }
    });
}

void QuickTrimController::cut(Range range)
{
    const common::DateTime start = m_span.timeAt(range.first);
    const common::DateTime end = m_span.timeAt(range.second);
    // With cuts 1 and 2 under way the counter stands at 2, so the result of cut 1 is dropped even
    // when it lands last.
    const int generation = ++m_cutGeneration;
    QPointer<QuickTrimController> self(this);
    auto land = [self, generation](training::TrainingSession trimmed) {
        // A later cut supersedes this one; a closed view takes none.
        if (!self || generation != self->m_cutGeneration) {
            return;
        }
        self->m_trimmed = std::move(trimmed);
        emit self->trimmedChanged();
        // A slot of the signal may have deleted the controller, so self is tested again.
        if (self && self->m_onTrimmed) {
            self->m_onTrimmed(*self->m_trimmed);
        }
    };
    if (!m_pool) {
        land(session_trimmer::trimTrainingSession(m_session, start, end));
        return;
    }
    // The lambda captures nothing: its values go in as parameters, which live in the coroutine's
    // frame, while captures would die with the temporary lambda when this statement ends. The
    // session goes in as a copy, so the worker doesn't read m_session.
    runtime::fireAndForget(
        [](std::shared_ptr<runtime::WorkerPool> pool,
           training::TrainingSession session,
           common::DateTime from,
           common::DateTime to,
           std::function<void(training::TrainingSession)> done) -> QCoro::Task<void> {
            auto trimmed = co_await pool->run(
                [](const training::TrainingSession &source,
                   common::DateTime a,
                   common::DateTime b) {
                    return session_trimmer::trimTrainingSession(source, a, b);
                },
                std::move(session),
                from,
                to);
            done(std::move(trimmed));
        }(m_pool, m_session, start, end, std::move(land)),
        QStringLiteral("trim session"));
}

} // namespace tavrolo::training_details_view
