#pragma once

#include <QString>

// The details page's sport tests. They differ on purpose from the biomechanics section's and
// the power-curve normaliser's; keep them apart.
namespace tavrolo::training_details_view {

/// The type, lower-cased, contains "run", "trail" or "track".
[[nodiscard]] bool isRunningSessionType(const QString &type);
/// The type, lower-cased, contains "cycl", "bike" or "ebike".
[[nodiscard]] bool isCyclingSessionType(const QString &type);

} // namespace tavrolo::training_details_view
