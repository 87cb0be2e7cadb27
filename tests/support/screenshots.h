#pragma once

#include <QString>

class QImage;

namespace tavrolo::testing {

/// The folder screenshot tests write to: "screenshots" under the build folder. Made when
/// missing.
[[nodiscard]] QString screenshotDir();

/// Writes the image as <screenshotDir>/<name> and returns the path, or an empty string when
/// the file could not be written.
QString saveScreenshot(const QImage &image, const QString &name);

/// The light and the dark shot side by side, 16 px of grey between them, saved under the name;
/// returns the path as saveScreenshot does.
QString saveSideBySide(const QImage &light, const QImage &dark, const QString &name);

/// The light shot above the dark one, 16 px of grey between them, saved under the name.
QString saveStacked(const QImage &light, const QImage &dark, const QString &name);

} // namespace tavrolo::testing
