#include "shell/crash_reporter.h"

namespace tavrolo::shell {

CrashReporter &CrashReporter::instance()
{
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::initialize(const QString &dsn)
{
    m_enabled = !dsn.isEmpty();
}

void CrashReporter::report(const QString &type, const QString &message)
{
    // No client on this platform: the error is already in the log.
    Q_UNUSED(type);
    Q_UNUSED(message);
}

} // namespace tavrolo::shell
