#pragma once

#include <QUrl>

#include <memory>

namespace tavrolo::platform {

/// Opens web pages and other links outside the application (the system browser).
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
/// the file URLs of local folders.
class DesktopUrlLauncher final : public UrlLauncher
{
public:
    [[nodiscard]] bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;
};

/// The launcher registered in the service registry, else the desktop's.
[[nodiscard]] std::shared_ptr<UrlLauncher> urlLauncher();

} // namespace tavrolo::platform
