#pragma once

#include "common/date_time.h"
#include "features/training/climbs/climb_detection.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace tavrolo::training_details_view {

/// "999 m" below a kilometre, "1.00 km" from it.
[[nodiscard]] QString formatClimbLength(double meters);
/// "07:05" under an hour, "1:07:05" from it; "–" for no time.
[[nodiscard]] QString formatClimbDuration(common::Microseconds duration);
/// "850 m/h", or "–" without a rate.
[[nodiscard]] QString formatClimbVam(std::optional<double> metersPerHour);

struct ClimbBadge
{
    QString text;
    QColor color;
};

/// "Cat 4" green up to "HC" red.
[[nodiscard]] ClimbBadge climbBadge(climbs::ClimbCategory category);

/// "CLIMBS": one tile per climb in the order given, numbered from 1; hidden without climbs.
class SessionClimbsSection final : public QWidget
{
    Q_OBJECT

public:
    explicit SessionClimbsSection(const std::vector<climbs::DetectedClimb> &climbs,
                                  QWidget *parent = nullptr);
};

} // namespace tavrolo::training_details_view
