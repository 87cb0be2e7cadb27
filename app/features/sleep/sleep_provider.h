#pragma once

#include "common/date_time.h"

#include <QString>

#include <optional>

namespace tavrolo::sleep {

/// The stable machine name of a night's source: "integration:" and the normalised provider
/// name, or for Apple Health "apple_health:" and the normalised source id (or name) of the app
/// or device that recorded it.
[[nodiscard]] QString
buildSleepProviderKey(const QString &integration,
                      const std::optional<QString> &sourceId = std::nullopt,
                      const std::optional<QString> &sourceName = std::nullopt);

/// The display text of a night's source ("Oura", "Apple Health / Watch").
[[nodiscard]] QString
buildSleepProviderLabel(const QString &integration,
                        const std::optional<QString> &sourceId = std::nullopt,
                        const std::optional<QString> &sourceName = std::nullopt);

/// "Oura", "Polar", ...; "Unknown" for an empty name; other names split at "_" with each part
/// capitalised ("my_source" → "My Source").
[[nodiscard]] QString defaultSleepProviderLabel(const QString &integration);

/// A provider key segment: trimmed ("unknown" when empty), every run of characters other than
/// letters, digits, "_" and "-" made one "_", runs of "_" collapsed, one "_" dropped at each end.
[[nodiscard]] QString normalizeSleepProviderKeySegment(const QString &segment);

/// "yyyy-MM-dd" of the date-time's own calendar day.
[[nodiscard]] QString sleepCalendarDateString(const common::DateTime &date);

} // namespace tavrolo::sleep
