/*
 * Sends each log line first to the local_agent_core Qt category and then to the one hook the
 * process shares, if one is set.
 */
#include "agent_core/agent_log.h"

#include <QLoggingCategory>

namespace tavrolo::agent_core {

namespace {

Q_LOGGING_CATEGORY(agentCoreLog, "local_agent_core")

LocalAgentLogHook &hookSlot()
{
    // Built on first use, so a line logged during static initialisation finds an empty hook, not
    // an unconstructed one.
    static LocalAgentLogHook hook;
    return hook;
}

} // namespace

void setLocalAgentLogHook(LocalAgentLogHook hook)
{
    hookSlot() = std::move(hook);
}

void TavroloLogger::d(const QString &message) const
{
    qCDebug(agentCoreLog).noquote() << message;
    if (hookSlot())
        hookSlot()(LocalAgentLogLevel::debug, message, std::nullopt, std::nullopt);
}

void TavroloLogger::w(const QString &message) const
{
    qCWarning(agentCoreLog).noquote() << message;
    if (hookSlot())
        hookSlot()(LocalAgentLogLevel::warning, message, std::nullopt, std::nullopt);
}

void TavroloLogger::e(const QString &error, const QString &stackTrace) const
{
    // The hook gets this fixed text as the message and the error itself in a separate argument.
    const QString message = QStringLiteral("LocalAgentLoop error");
    qCCritical(agentCoreLog).noquote() << message << error << stackTrace;
    if (hookSlot())
        hookSlot()(LocalAgentLogLevel::error, message, error, stackTrace);
}

TavroloLogger getLogger()
{
    return {};
}

} // namespace tavrolo::agent_core
