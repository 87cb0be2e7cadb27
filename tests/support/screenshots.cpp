#include "screenshots.h"

#include <QDir>
#include <QImage>

namespace tavrolo::testing {

QString screenshotDir()
{
    const QString dir = QStringLiteral(TAVROLO_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return dir;
}

QString saveScreenshot(const QImage &image, const QString &name)
{
    const QString path = QDir(screenshotDir()).filePath(name);
    return image.save(path) ? path : QString();
}

} // namespace tavrolo::testing
