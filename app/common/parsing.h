#pragma once

#include "common/date_time.h"
#include "common/result.h"

#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

namespace tavrolo::common {

/// Reads the time part of an ISO-8601 duration ("PT1H2M3.5S", "-PT30M"): hours, minutes and
/// seconds, the seconds rounded to whole milliseconds (halves away from zero). Date fields
/// ("P1D") are not read; an empty text is zero. Values beyond the range saturate.
[[nodiscard]] std::chrono::milliseconds parseDuration(QStringView text);

/// The part after the last "." ("training.distance" → "distance"), or the whole text.
[[nodiscard]] QString getVariableFieldName(QStringView variable);

/// The text form of the "id" value when present and not null; otherwise of the first key
/// (in map order) whose lower-cased name contains "id", unless that value is null.
[[nodiscard]] std::optional<QString> getIdFromDataPoint(const nlohmann::ordered_json &map);

/// A date-time from a loosely typed stored value: a text of a whole number or a whole number
/// is milliseconds since the epoch (local); another text is ISO 8601 (an error when it is
/// not); anything else, null included, is the current local time.
[[nodiscard]] common::Result<DateTime, QString>
attemptToParseDateValue(const nlohmann::ordered_json &value);

[[nodiscard]] inline DateTime attemptToParseDateValue(const DateTime &value)
{
    return value;
}

} // namespace tavrolo::common
