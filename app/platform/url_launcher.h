#pragma once

#include "runtime/runtime_fwd.h"

#include <QUrl>

#include <memory>

namespace tavrolo::platform {

/// Opens links outside the application: web pages in the system browser, local folders in the
/// file manager.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;

    /// Whether the system has something that opens URLs of this kind.
    [[nodiscard]] virtual bool canLaunch(const QUrl &url) const = 0;
    /// Hands the URL to the system; false when it could not be opened.
    virtual bool launch(const QUrl &url) = 0;
};

/// The desktop's launcher (QDesktopServices). It opens only http, https and mailto links and
/// existing local folders: a local file would be run or opened by whatever program claims it.
class DesktopUrlLauncher final : public UrlLauncher
{
public:
    [[nodiscard]] bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;
};

/// The launcher registered in the process-wide registry, else the desktop's.
[[nodiscard]] std::shared_ptr<UrlLauncher> urlLauncher();

/// The launcher registered in the registry, else the desktop's.
[[nodiscard]] std::shared_ptr<UrlLauncher> urlLauncher(runtime::ServiceRegistry &registry);

} // namespace tavrolo::platform
