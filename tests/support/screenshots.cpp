/*
 * Writes test pictures into the build's screenshot folder, singly or as a light and dark pair
 * composed on one sheet. Both pair functions go through `saveSheet`, which ends in
 * `saveScreenshot`, so a failed save gives an empty path in each case.
 */
#include "screenshots.h"

#include "support/build_paths.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace tavrolo::testing {

QString screenshotDir()
{
    const QString dir = QString::fromUtf8(build_paths::screenshots);
    QDir().mkpath(dir);
    return dir;
}

QString saveScreenshot(const QImage &image, const QString &name)
{
    const QString path = QDir(screenshotDir()).filePath(name);
    return image.save(path) ? path : QString();
}

namespace {

constexpr int sheetGap = 16;

QString saveSheet(const QImage &light, const QImage &dark, const QString &name, bool stacked)
{
    // Pictures of 100x50 and 80x60 make a sheet of 196x60 side by side, the dark one at x = 116,
    // or 100x126 stacked, the dark one at y = 66.
    const QSize size = stacked ? QSize(std::max(light.width(), dark.width()),
                                       light.height() + sheetGap + dark.height())
                               : QSize(light.width() + sheetGap + dark.width(),
                                       std::max(light.height(), dark.height()));
    QImage sheet(size, QImage::Format_ARGB32);
    // The grey stays visible in the gap and beside the smaller picture.
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, light);
    painter.drawImage(
        stacked ? QPoint(0, light.height() + sheetGap) : QPoint(light.width() + sheetGap, 0), dark);
    painter.end();
    return saveScreenshot(sheet, name);
}

} // namespace

QString saveSideBySide(const QImage &light, const QImage &dark, const QString &name)
{
    return saveSheet(light, dark, name, false);
}

QString saveStacked(const QImage &light, const QImage &dark, const QString &name)
{
    return saveSheet(light, dark, name, true);
}

} // namespace tavrolo::testing
