#pragma once

#include <QString>

#include <optional>

namespace tavrolo::training {

enum class ActivityFileFormat { Fit, Tcx };

/// The activity format a file's name ends in, ".fit" or ".tcx" in any letter case (devices
/// write ".FIT"); none for any other name.
[[nodiscard]] std::optional<ActivityFileFormat> activityFileFormatOf(const QString &fileName);

} // namespace tavrolo::training
