/*
 * Decides which URLs may leave the application and passes those to QDesktopServices, with a
 * registered launcher taking precedence over the desktop one. Launching repeats the check itself,
 * so a caller that skipped it is held to the same rules.
 */
#include "platform/url_launcher.h"

#include "runtime/service_registry.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace tavrolo::platform {

bool DesktopUrlLauncher::canLaunch(const QUrl &url) const
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // Accepted before the host test below, since a mailto link has no host.
    if (scheme == QLatin1String("mailto"))
        return true;
    if (url.isLocalFile())
        return QFileInfo(url.toLocalFile()).isDir();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

bool DesktopUrlLauncher::launch(const QUrl &url)
{
    return canLaunch(url) && QDesktopServices::openUrl(url);
}

std::shared_ptr<UrlLauncher> urlLauncher()
{
    return urlLauncher(runtime::ServiceRegistry::instance());
}

std::shared_ptr<UrlLauncher> urlLauncher(runtime::ServiceRegistry &registry)
{
    if (auto registered = registry.tryFind<UrlLauncher>())
        return registered;
    return std::make_shared<DesktopUrlLauncher>();
}

} // namespace tavrolo::platform
