#pragma once

#include "l10n/language.h"

#include <array>

namespace tavrolo::common::internal {

using Names12 = std::array<const char16_t *, 12>;
using Names7 = std::array<const char16_t *, 7>;

/// Calendar words of one language for the date formatter. "Standalone" forms name a month or
/// a day on its own, the others stand inside a date (Finnish inflects them). Weekdays start
/// with Sunday.
struct DateSymbols
{
    std::array<const char16_t *, 2> eras;
    std::array<const char16_t *, 2> eraNames;
    Names12 months;
    Names12 standaloneMonths;
    Names12 shortMonths;
    Names12 standaloneShortMonths;
    Names12 narrowMonths;
    Names7 weekdays;
    Names7 standaloneWeekdays;
    Names7 shortWeekdays;
    Names7 narrowWeekdays;
    std::array<const char16_t *, 4> quarters;
    std::array<const char16_t *, 4> shortQuarters;
    std::array<const char16_t *, 2> amPm;
};

[[nodiscard]] const DateSymbols &dateSymbols(l10n::Language language);

/// The pattern of a named skeleton ("MMMd", "yMMMd", "Hm", "EEEE") in a language; null for
/// a text that is no skeleton.
[[nodiscard]] const char16_t *skeletonPattern(QStringView skeleton, l10n::Language language);

} // namespace tavrolo::common::internal
