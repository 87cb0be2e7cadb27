#pragma once

#include "common/date_time.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <variant>

namespace tavrolo::metric_query {
class Value;
}

namespace tavrolo::kit_core {

/// A metric value as the formatters take it: none, a boolean, an integer, a real, a text, a
/// date-time or a duration.
using VariableValue = std::variant<std::monostate,
                                   bool,
                                   std::int64_t,
                                   double,
                                   QString,
                                   common::DateTime,
                                   common::Microseconds>;

/// A query row's value as the formatters take it; a list or map as its text form.
[[nodiscard]] VariableValue variableValueOf(const metric_query::Value &value);

struct VariableFormatOptions
{
    /// Miles, feet and miles per hour instead of kilometres, metres and kilometres per hour.
    bool useImperialUnits = false;
};

/// The display text of a metric value, its format chosen by the metric name inside the key
/// (distances, times of day, durations, hours and minutes, speeds; any other real with two
/// decimals). A duration value reads "H:MM:SS" under any key. A value the chosen format
/// cannot take comes back in its plain text form.
[[nodiscard]] QString attemptToFormatVariableData(QStringView key,
                                                  const VariableValue &value,
                                                  VariableFormatOptions options = {});

/// A metric value with its unit, as the screens show a value of a named metric: the format the
/// metric's name has (distances, durations, speeds, times of day) as
/// attemptToFormatVariableData gives it; any other number whole or with one decimal (two below
/// 10) and the symbol of the metric's display unit ("154 bpm", "1293 kcal", "0.85"); a text as
/// it is; nothing for no value.
[[nodiscard]] QString
formatMetricValue(QStringView key, const VariableValue &value, VariableFormatOptions options = {});

/// "HH:MM:SS" of the whole seconds, the hours at least two digits; a negative duration has
/// "-" before the fields of its magnitude ("-01:30:00").
[[nodiscard]] QString printDuration(common::Microseconds duration);

/// "H:MM:SS" of the whole seconds with a leading "-" when negative, left-padded with zeros to
/// at least eight characters ("01:02:05", "-0:05:00").
[[nodiscard]] QString prettyFormat(common::Microseconds duration);

/// A label from a field key: camel case and "_" or "-" runs split into lower-case words,
/// HR, HRV, RHR, TSB, CTL, ATL, RPE and ID in capitals, the first letter capitalised
/// ("avgHeartRate" → "Avg heart rate", "hr_max" → "HR max"). A key with no word left is
/// returned unchanged.
[[nodiscard]] QString humanizeFieldKey(const QString &key);

/// The humanised field of a metric variable key: the 2nd of two parts, the only part of one,
/// the 3rd of three or more ("training.hr_average" → "HR average").
[[nodiscard]] QString getVariableFieldName(QStringView key);

} // namespace tavrolo::kit_core
