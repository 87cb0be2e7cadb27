/*
 * Names the date entry of a chart row and reads it back from the two forms rows are written in,
 * integer milliseconds and ISO text.
 */
#include "ui_kit/chart_core/json_row_dates.h"

namespace tavrolo::chart_core {

using widget_spec::XAxisType;

const char *rowDateKeyOf(XAxisType axisType)
{
    switch (axisType) {
    case XAxisType::Date:
        return "date";
    case XAxisType::Month:
        return "month";
    case XAxisType::Week:
        return "week";
    default:
        return "time";
    }
}

std::optional<common::DateTime> rowDateTimeOf(const widget_spec::Json &entry)
{
    if (entry.is_number_integer())
        return common::DateTime::fromMillisecondsSinceEpoch(entry.get<std::int64_t>());
    if (entry.is_string())
        return common::DateTime::tryParse(QString::fromStdString(entry.get<std::string>()));
    // Reals and null end up here too.
    return std::nullopt;
}

} // namespace tavrolo::chart_core
