#pragma once

#include "common/date_time.h"
#include "interpreter/value.h"

#include <optional>

namespace tavrolo::interpreter {

/// A program's `DateTime` holding `dateTime`, for hosts that pass dates in.
[[nodiscard]] Value dateTimeValue(const common::DateTime &dateTime);
/// The date a program's `DateTime` holds, or none for any other value.
[[nodiscard]] std::optional<common::DateTime> dateTimeOf(const Value &value);
/// A program's `Duration` of `duration`.
[[nodiscard]] Value durationValue(common::Microseconds duration);
/// The length a program's `Duration` holds, or none for any other value.
[[nodiscard]] std::optional<common::Microseconds> durationOf(const Value &value);

} // namespace tavrolo::interpreter
