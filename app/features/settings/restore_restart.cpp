/*
 * Runs the soft restart once, either from a timer that start sets or from an earlier direct call
 * to run. Both paths meet in run, where m_hasRun lets the first through and stops the second.
 */
#include "features/settings/restore_restart.h"

#include "common/navigation_context.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"

namespace tavrolo::settings {

RestoreRestart::RestoreRestart(std::shared_ptr<common::NavigationContext> context,
                               std::shared_ptr<runtime::Clock> clock)
    : m_context(std::move(context))
    , m_clock(clock ? std::move(clock) : runtime::Clock::shared())
{}

std::shared_ptr<RestoreRestart>
RestoreRestart::start(std::shared_ptr<common::NavigationContext> context,
                      std::shared_ptr<runtime::Clock> clock)
{
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<RestoreRestart> restart(
        new RestoreRestart(std::move(context), std::move(clock)));
    // The timer keeps the action alive, so the restart happens even when the alert is gone.
    restart->m_timer = restart->m_clock->startTimer(runtime::Milliseconds(delayMilliseconds),
                                                    [restart] { restart->run(); });
    return restart;
}

void RestoreRestart::run()
{
    if (m_hasRun)
        return;
    // Set before the context is checked, so a run without one also counts as done and warns once.
    m_hasRun = true;
    // After a direct call the timer is still pending and is no longer needed.
    m_clock->cancelTimer(m_timer);
    if (!m_context) {
        logging::getLogger().warning(QStringLiteral(
            "Cannot trigger the soft restart after the restore: no navigation context"));
        return;
    }
    runtime::fireAndForget(m_context->softRestart(common::AppRestartReturnTo::SettingsBackup),
                           QStringLiteral("Soft restart after restore"));
}

} // namespace tavrolo::settings
