#pragma once

#include "features/training/race/race_result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>

namespace tavrolo::race {

/// The marker of one data-table row, in the fields the table's row indicator takes.
struct RaceRowIndicator
{
    /// Code point in the app's icon font.
    char32_t icon = 0;
    QString label;
    /// 32-bit ARGB; none for the table's default.
    std::optional<std::uint32_t> color;
    bool emphasis = false;

    bool operator==(const RaceRowIndicator &) const = default;
};

/// The race icon of the icon font.
inline constexpr char32_t raceIconCodePoint = 58223;
/// Amber, shade 700.
inline constexpr std::uint32_t savedRaceColor = 0xFFFFA000;

/// Markers for session rows (query rows as maps): "saved" for rows whose session is linked
/// to a stored race, "detected" for rows whose distance, duration and heart rates look like a
/// race. Keyed by row id; rows without an id or a usable distance and duration get none.
[[nodiscard]] std::map<QString, RaceRowIndicator>
buildRaceRowIndicators(const std::function<QString(const QString &distanceLabel)> &detectedLabelFor,
                       const QString &savedLabel,
                       std::int64_t defaultMaxHeartRate,
                       std::span<const RaceResult> races,
                       std::span<const nlohmann::ordered_json> rows);

} // namespace tavrolo::race
