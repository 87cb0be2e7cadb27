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
    if (scheme == QLatin1String("mailto"))
        return true;
    // A local folder opens in the file browser; a file could run as a program, so never one.
    if (scheme == QLatin1String("file"))
        return url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

bool DesktopUrlLauncher::launch(const QUrl &url)
{
    return canLaunch(url) && QDesktopServices::openUrl(url);
}

std::shared_ptr<UrlLauncher> urlLauncher()
{
    if (auto registered = runtime::ServiceRegistry::instance().tryFind<UrlLauncher>())
        return registered;
    return std::make_shared<DesktopUrlLauncher>();
}

} // namespace tavrolo::platform
