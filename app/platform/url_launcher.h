#pragma once

#include <QUrl>

namespace tavrolo::platform {

/// Hands a URL to the system: a web page to the browser, a local folder to the file manager.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;

    /// False when the system has nothing that opens it.
    virtual bool openUrl(const QUrl &url) = 0;
};

/// The desktop's handlers (QDesktopServices).
class DesktopUrlLauncher final : public UrlLauncher
{
public:
    bool openUrl(const QUrl &url) override;
};

} // namespace tavrolo::platform
