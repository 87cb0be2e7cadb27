#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "core/metric_query/metric_value.h"

#include <QDate>

#include <optional>

namespace tavrolo::metric_query {

/// A date text in a row that is not an ISO 8601 date-time.
struct DateFormatError
{
    QString message;
};

/// The date-time of a query row, or none. "time", "week", "month" and "date" are tried first
/// (a text there that does not parse is an error), then the first key that is or ends with
/// ".date", ".start_time", ".time", ".created_at" or ".timestamp" and converts. Texts are
/// ISO 8601, integers milliseconds since the epoch (local), date-times are taken unchanged.
[[nodiscard]] common::Result<std::optional<common::DateTime>, DateFormatError>
getSuitableDateTimeFromDataPoint(const Row &row);

/// The key of the id column of a row: for a training row the first key containing
/// "training.id", else the first key that is "id" or ends in ".id", else the first containing
/// "id" (case-insensitively), else "id".
[[nodiscard]] QString getIdKey(const Row &row);

/// ISO 8601 week number and week-based year.
struct IsoWeek
{
    int week = 1;
    int year = 1970;
    bool operator==(const IsoWeek &) const = default;
};

/// The ISO week of the date's calendar day as the value holds it; the time of day plays no part.
[[nodiscard]] IsoWeek getIsoWeekAndYear(const common::DateTime &date);
[[nodiscard]] IsoWeek getIsoWeekAndYear(QDate day);

/// The training session id of a row: "id", else the first key ending in ".training.id".
[[nodiscard]] std::optional<QString> extractSessionId(const Row &row);

/// The local midnight of the day a row belongs to, or none: first the ".sleep.day" and
/// ".activity.day" keys, then any key naming a day or ending in "date".
[[nodiscard]] std::optional<common::DateTime> extractDate(const Row &row);

} // namespace tavrolo::metric_query
