#pragma once

#include "ui_kit/content_widgets/recent_cards_data.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrolo::content_widgets {

/// "trail_running" → "Trail Running": each "_" part capitalised, joined by spaces.
[[nodiscard]] QString trainingSportTitle(const QString &sportType);

/// The icon of a sport group (running, cycling, swimming, walking, strength), the activity icon
/// for every other sport.
[[nodiscard]] kit::Icon trainingSportIcon(const QString &sportType);

/// "5:07" below an hour, "1:05:07" from one.
[[nodiscard]] QString trainingDurationText(std::chrono::milliseconds duration);

/// "12.3 km" from 1000 metres, whole metres below ("999 m").
[[nodiscard]] QString trainingDistanceText(double metres);

/// The abbreviated month and the day ("Mar 5").
[[nodiscard]] QString recentCardDateText(const common::DateTime &date);

/// The stats of a session for its sport, in order, leaving out those without a value.
[[nodiscard]] std::vector<RecentSummaryStat> trainingStats(const TrainingCardData &session);

/// The single-session card of a session.
[[nodiscard]] RecentSummaryCardInputs trainingSummaryCardInputs(const TrainingCardData &session);

} // namespace tavrolo::content_widgets
