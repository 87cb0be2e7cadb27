#pragma once

#include <QString>

namespace tavrolo::testing {

/// Path of a read-only recorded file in the shared fixtures folder, e.g.
/// fixturePath("python-fitparse/Activity.fit").
[[nodiscard]] QString fixturePath(const QString &relative);

} // namespace tavrolo::testing
