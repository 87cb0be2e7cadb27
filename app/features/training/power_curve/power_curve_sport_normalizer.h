#pragma once

#include <QString>

namespace tavrolo::training {

/// The key a power curve is stored under: "cycling", "running", "rowing" or "other".
[[nodiscard]] QString normalizePowerCurveSportType(const QString &sportType);

} // namespace tavrolo::training
