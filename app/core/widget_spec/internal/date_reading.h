#pragma once

#include "common/date_time.h"
#include "core/widget_spec/model_read_error.h"

#include <QStringView>

#include <optional>

namespace tavrolo::widget_spec::internal {

/// An ISO 8601 date or date-time whose year lies within [minYear, maxYear]; the year is checked
/// before the date is built, so absurd years cost nothing.
[[nodiscard]] std::optional<common::DateTime>
parseIsoDateTime(QStringView text, int minYear, int maxYear);

/// A date of a time range's map: integer epoch milliseconds (local), ISO 8601 text, or
/// "day.month.year" text (local midnight, overflowing fields roll over). No value when it is
/// none of these or its year lies outside the years a time range accepts.
[[nodiscard]] std::optional<common::DateTime> readTimeRangeDate(const Json &value);

/// The date of a data row: the first of "date", "timestamp", "time" and "datetime" that holds
/// ISO 8601 text or integer epoch milliseconds (local) within ±8,640,000,000,000,000 ms.
[[nodiscard]] std::optional<common::DateTime> readRowDate(const Json &row);

} // namespace tavrolo::widget_spec::internal
