#pragma once

#include <QString>

class QWidget;

namespace tavrolo::training_details_view {

struct OptimalZoneCardData;

/// The framed card of the heart-rate band where the athlete is most efficient: the zone, its
/// sessions and confidence, the distribution and a recent shift.
[[nodiscard]] QWidget *optimalZoneCard(const OptimalZoneCardData &data,
                                       const QString &sportType,
                                       QWidget *parent = nullptr);

} // namespace tavrolo::training_details_view
