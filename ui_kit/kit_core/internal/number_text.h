#pragma once

#include "common/date_time.h"

#include <QString>

#include <cstdint>

namespace tavrolo::kit_core::internal {

/// The value with a fixed number of decimals; numbers beyond the fixed range and values that
/// are no numbers in their plain text form.
[[nodiscard]] QString fixedDecimals(double value, int decimals);

/// Halves rounded away from zero, as text ("851" for 850.5); -0 reads "0".
[[nodiscard]] QString roundedWhole(double value);

/// Left-padded with zeros to two digits.
[[nodiscard]] QString twoDigits(std::uint64_t value);

/// The sign and the whole hours, minutes and seconds of a duration's magnitude.
struct DurationFields
{
    bool negative = false;
    std::uint64_t hours = 0;
    std::uint64_t minutes = 0;
    std::uint64_t seconds = 0;
};

[[nodiscard]] DurationFields durationFields(common::Microseconds duration);
[[nodiscard]] DurationFields wholeSecondsFields(std::int64_t wholeSeconds);

} // namespace tavrolo::kit_core::internal
