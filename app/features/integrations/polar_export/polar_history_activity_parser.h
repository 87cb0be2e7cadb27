#pragma once

#include "features/activity/daily_activity.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::polar_export {

/// One daily-activity file of the Polar data export as the day's record; nothing for a text
/// that is no JSON object (logged as an error), a file without "date", a value of the wrong
/// kind, or a day without steps, calories, light, moderate or vigorous time and samples.
[[nodiscard]] std::optional<activity::DailyActivity>
parseActivityFromJsonString(const QString &text);

[[nodiscard]] std::optional<activity::DailyActivity>
parseActivity(const nlohmann::ordered_json &file);

} // namespace tavrolo::polar_export
