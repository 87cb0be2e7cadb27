#include "platform/url_launcher.h"

#include <QDesktopServices>

namespace tavrolo::platform {

bool DesktopUrlLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace tavrolo::platform
