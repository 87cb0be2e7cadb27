#pragma once

#include "common/date_time.h"

#include <QStringView>

#include <optional>

namespace tavrolo::kit_core {

/// Local midnight of a date typed by hand, read with the first of "yyyy-MM-dd", "dd/MM/yyyy",
/// "MM/dd/yyyy", "dd.MM.yyyy" and "MM.dd.yyyy" that reads the trimmed text. A pattern reads a
/// text when its separators stand where the pattern has them (each number one or more digits)
/// and the numbers form a real calendar date in a year of the accepted time range years;
/// characters after the last number are ignored. None for an empty text or one no pattern reads.
[[nodiscard]] std::optional<common::DateTime> parseTypedDate(QStringView text);

} // namespace tavrolo::kit_core
