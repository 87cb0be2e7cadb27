#pragma once

#include "features/settings/athlete_settings.h"

#include <QString>

#include <vector>

namespace tavrolo::settings {

// The stored text of a zone list: a JSON array of {"name", "lowerBound", "upperBound",
// "color"}. Reading throws std::runtime_error naming the column when the text is not such an
// array; an empty text is an empty list.

[[nodiscard]] std::vector<HeartRateZone> heartRateZonesFromJson(const QString &text);
[[nodiscard]] std::vector<PaceZone> paceZonesFromJson(const QString &text);
[[nodiscard]] std::vector<PowerZone> powerZonesFromJson(const QString &text);

[[nodiscard]] QString toJson(const std::vector<HeartRateZone> &zones);
[[nodiscard]] QString toJson(const std::vector<PaceZone> &zones);
[[nodiscard]] QString toJson(const std::vector<PowerZone> &zones);

} // namespace tavrolo::settings
