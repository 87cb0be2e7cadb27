#pragma once

#include "screens/explorer/sleep/sleep_explorer_state.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tavrolo::explorer {

/// "7h 5m" from one hour on, else "45m"; seconds are dropped.
[[nodiscard]] QString formatSleepDuration(std::int64_t seconds);

/// The duration, "Score: " and the score, and the average heart rate with " bpm", each only
/// when above 0, joined with " • ".
[[nodiscard]] QString sleepMetricsLine(const sleep::SleepSessionSearchResult &night);

/// The theme's date pattern ("yyyy-MM-dd" without one) with any time part removed.
[[nodiscard]] QString sleepNightDatePattern(const std::optional<QString> &themePattern);

/// The date pattern of the active user theme, without its time part.
[[nodiscard]] QString activeSleepNightDatePattern();

/// "2024 March" for "2024-03".
[[nodiscard]] QString sleepMonthTitle(const QString &monthKey);

/// The month keys as text, ascending or descending.
[[nodiscard]] QStringList sortedSleepMonthKeys(const SleepMonthGroups &groups, bool ascending);

/// The months with the nights whose integration name or standard date text contains the text,
/// without case; months left empty are dropped.
[[nodiscard]] SleepMonthGroups filterSleepMonths(const SleepMonthGroups &groups,
                                                 const QString &text);

/// The same over the groups' search texts made beforehand; texts whose months or nights do not
/// line up with the groups are made afresh.
[[nodiscard]] SleepMonthGroups filterSleepMonths(const SleepMonthGroups &groups,
                                                 const SleepSearchTexts &texts,
                                                 const QString &text);

} // namespace tavrolo::explorer
