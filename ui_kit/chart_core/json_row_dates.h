#pragma once

#include "common/date_time.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"

#include <optional>

namespace tavrolo::chart_core {

/// The key a chart row holds its x under on a date-time axis: "date", "month" or "week" on
/// those axes, else "time" (where the time-of-day axes read it).
[[nodiscard]] const char *rowDateKeyOf(widget_spec::XAxisType axisType);

/// A date-time entry of a chart row in JSON: a local one as its epoch milliseconds, a UTC one as
/// ISO 8601 text; none for anything else.
[[nodiscard]] std::optional<common::DateTime> rowDateTimeOf(const widget_spec::Json &entry);

} // namespace tavrolo::chart_core
