#pragma once

#include <QString>
#include <QStringView>

namespace tavrolo::widget_spec {

/// The domain part of a metric variable key: the first part of a key of one or two
/// dot-separated parts, else the second ("training.hr_average" and "garmin.training.distance"
/// are "training"; a key without a dot is itself).
[[nodiscard]] QString getDomainTypeStringFromMetric(QStringView metric);

} // namespace tavrolo::widget_spec
