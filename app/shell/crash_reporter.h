#pragma once

#include <QString>

namespace tavrolo::shell {

/// Sends uncaught errors to the crash-report service named by the build's DSN. This platform
/// has no crash-report client, so nothing is sent; without a DSN it is off by design.
class CrashReporter final
{
public:
    static CrashReporter &instance();

    void initialize(const QString &dsn);

    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    void report(const QString &type, const QString &message);

private:
    bool m_enabled = false;
};

} // namespace tavrolo::shell
