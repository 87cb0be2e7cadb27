/*
 * Answers signature checks with a fixed refusal and starts programs detached through a process
 * runner.
 */
#include "app_update/update_installer.h"

#include "runtime/process_runner.h"

namespace tavrolo::app_update {

SystemUpdateInstaller::SystemUpdateInstaller(std::shared_ptr<runtime::ProcessRunner> runner)
    : m_runner(std::move(runner))
{}

UpdateInstaller::Verdict SystemUpdateInstaller::verify(const QString &)
{
    return {false, QStringLiteral("Installer signatures can only be checked on Windows")};
}

bool SystemUpdateInstaller::start(const QString &path, const QStringList &arguments)
{
    // A null runner is replaced at each start, so the shared runner is looked up when it is needed
    // and not at construction.
    const auto runner = m_runner ? m_runner : runtime::processRunner();
    return runner->startDetached(path, arguments);
}

} // namespace tavrolo::app_update
