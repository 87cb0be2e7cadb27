#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tavrolo::app_update {

/// The installer's signature check and its start, the platform's part of an update.
class UpdateInstaller
{
public:
    struct Verdict
    {
        bool trusted = false;
        /// Why the file is not trusted; empty when it is.
        QString reason;
    };

    virtual ~UpdateInstaller() = default;

    /// Checks the signature of the file at path against the maker's certificate.
    [[nodiscard]] virtual Verdict verify(const QString &path) = 0;
    /// Starts the file as a detached program with the arguments; false when it did not start.
    virtual bool start(const QString &path, const QStringList &arguments) = 0;
};

/// The installer of this system. Windows installers are checked by the Windows trust provider,
/// which does not exist here: every file is refused, so nothing downloaded ever runs.
class SystemUpdateInstaller final : public UpdateInstaller
{
public:
    explicit SystemUpdateInstaller(std::shared_ptr<runtime::ProcessRunner> runner = {});

    [[nodiscard]] Verdict verify(const QString &path) override;
    bool start(const QString &path, const QStringList &arguments) override;

private:
    std::shared_ptr<runtime::ProcessRunner> m_runner;
};

} // namespace tavrolo::app_update
