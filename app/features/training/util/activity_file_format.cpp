#include "features/training/util/activity_file_format.h"

namespace tavrolo::training {

std::optional<ActivityFileFormat> activityFileFormatOf(const QString &fileName)
{
    if (fileName.endsWith(u".fit", Qt::CaseInsensitive)) {
        return ActivityFileFormat::Fit;
    }
    if (fileName.endsWith(u".tcx", Qt::CaseInsensitive)) {
        return ActivityFileFormat::Tcx;
    }
    return std::nullopt;
}

} // namespace tavrolo::training
