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

} // namespace tavrolo::testing
