#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace tavrolo::runtime {

/// Starts other programs: a program and its arguments, each passed as it is, never through a
/// shell.
class ProcessRunner
{
public:
    virtual ~ProcessRunner() = default;

    /// Starts the program without waiting for it; false when it could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

/// QProcess::startDetached.
class SystemProcessRunner final : public ProcessRunner
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
};

/// The runner registered in the service registry, else the system's.
[[nodiscard]] std::shared_ptr<ProcessRunner> processRunner();

} // namespace tavrolo::runtime
