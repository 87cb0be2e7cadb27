#pragma once

#include <QString>

namespace tavrolo::garmin_sync {

/// The kind of a data file the backend holds for Garmin, told from its name; only activity FIT
/// files are imported as training sessions.
enum class GarminFileType {
    ActivityDetails,
    ActivityFit,
    ActivitySummary,
    Sleep,
    Stress,
    Epochs,
    Dailies,
    Hrv,
    Unknown,
};

/// A Garmin data file held by the backend.
struct GarminTavroloFileInfo
{
    QString fileName;
    GarminFileType fileType = GarminFileType::Unknown;

    bool operator==(const GarminTavroloFileInfo &) const = default;
};

} // namespace tavrolo::garmin_sync
