/*
 * Folds repeated requests into one zero-delay timer call, using a pending flag.
 */
#include "ui_kit/kit/deferred_run.h"

#include <QTimer>

namespace tavrolo::kit {

DeferredRun::DeferredRun(QObject *context, std::function<void()> action)
    : m_context(context)
    , m_action(std::move(action))
{}

void DeferredRun::request()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, m_context, [this] {
        // Cleared before the action, so that a request made inside it schedules another run.
        m_pending = false;
        m_action();
    });
}

} // namespace tavrolo::kit
