#pragma once

#include <QString>

namespace tavrolo::metric_picker {

/// What the pickers show of a metric variable instead of the variable itself: the metric's name
/// and where its values come from.
struct MetricDisplayName
{
    QString name;   ///< "Distance", "HR pace factor", "my_load"
    QString source; ///< "Training", "Garmin Connect · Training", "Custom"; empty for "tags"
};

/// "training.distance" → Distance, Training; "garmin.training.distance" → Distance, Garmin
/// Connect · Training; "custom.my_load" → my_load, Custom. The system's own "tavrolo_" prefix is
/// left out of the name: the badge beside the row says it.
[[nodiscard]] MetricDisplayName metricDisplayName(const QString &variable);

/// The name and the source on one line ("Distance · Training"), the name alone without source.
[[nodiscard]] QString metricDisplayText(const QString &variable);

} // namespace tavrolo::metric_picker
