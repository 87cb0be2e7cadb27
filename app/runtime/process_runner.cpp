#include "runtime/process_runner.h"

#include "runtime/service_registry.h"

#include <QProcess>

namespace tavrolo::runtime {

bool SystemProcessRunner::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

std::shared_ptr<ProcessRunner> processRunner()
{
    if (auto registered = ServiceRegistry::instance().tryFind<ProcessRunner>())
        return registered;
    return std::make_shared<SystemProcessRunner>();
}

} // namespace tavrolo::runtime
