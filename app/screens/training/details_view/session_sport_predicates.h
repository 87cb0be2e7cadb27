#pragma once

#include <QString>

namespace tavrolo::training {
class TrainingSession;
}

// The details page's sport tests. They differ on purpose from the biomechanics section's and
// the power-curve normaliser's; keep them apart.
namespace tavrolo::training_details_view {

/// The type, lower-cased, contains "run", "trail" or "track".
[[nodiscard]] bool isRunningSessionType(const QString &type);
/// The type, lower-cased, contains "cycl", "bike" or "ebike".
[[nodiscard]] bool isCyclingSessionType(const QString &type);
/// A sport timed by its pace: running, walking, hiking, swimming.
[[nodiscard]] bool isPaceSessionType(const QString &type);
/// The session or one of its legs is of a pace sport: its pace zones mean something.
[[nodiscard]] bool showsPaceZones(const training::TrainingSession &session);

} // namespace tavrolo::training_details_view
