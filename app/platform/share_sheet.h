#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>

#include <memory>

namespace tavrolo::platform {

/// Hands a file to the system. On Linux there is no share sheet: the file is shown in the file
/// manager.
class ShareSheet
{
public:
    virtual ~ShareSheet() = default;

    /// Shows the file selected in its folder; a file that does not exist shows its folder.
    /// False when the file manager could not be started.
    virtual bool revealFile(const QString &path) = 0;
};

/// The desktop's file manager, asked over D-Bus (org.freedesktop.FileManager1) to select an
/// existing file and opened on the folder otherwise.
class DesktopShareSheet final : public ShareSheet
{
public:
    explicit DesktopShareSheet(std::shared_ptr<runtime::ProcessRunner> runner);

    bool revealFile(const QString &path) override;

private:
    std::shared_ptr<runtime::ProcessRunner> m_runner;
};

/// The share sheet registered in the service registry, else the desktop's over the registered
/// process runner.
[[nodiscard]] std::shared_ptr<ShareSheet> shareSheet();

} // namespace tavrolo::platform
