#pragma once

#include <QString>

namespace tavrolo::garmin_sync {

/// The kind of a data file the backend holds for Garmin; only activity FIT files are
/// imported as training sessions.
enum class GarminFileType { ActivityFit, Other };

/// A Garmin data file held by the backend.
struct GarminTavroloFileInfo
{
    QString fileName;
    GarminFileType fileType = GarminFileType::Other;

    bool operator==(const GarminTavroloFileInfo &) const = default;
};

} // namespace tavrolo::garmin_sync
