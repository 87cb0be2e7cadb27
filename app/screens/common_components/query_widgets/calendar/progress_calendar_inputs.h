#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/training/session_routes/tag_model.h"
#include "ui_kit/calendars/progress_calendar_model.h"

#include <optional>
#include <vector>

namespace tavrolo::query_widgets {

/// One day of a progress calendar as its query gives it.
struct CalendarInput
{
    common::DateTime date{};
    /// 0.0 when the row had no value.
    double value = 0.0;
    std::optional<double> target{};
    /// The metric variable.
    std::optional<QString> label{};
    std::optional<widget_spec::LimitType> limitType{};
    std::vector<session_routes::TagModel> tags{};

    [[nodiscard]] QString toString() const;
    /// The view's form: the tags by name.
    [[nodiscard]] calendars::ProgressCalendarInput toViewInput() const;
    bool operator==(const CalendarInput &) const = default;
};

/// The progress calendar's settings from a definition; the defaults for another kind of widget.
[[nodiscard]] calendars::ProgressCalendarConfiguration
progressCalendarConfigurationFrom(const widget_spec::TavroloWidgetSpecV2 &spec);

/// The metric variables of a metrics query in order; none for other data.
[[nodiscard]] QStringList progressCalendarVariables(const widget_spec::TavroloWidgetSpecV2 &spec);

/// One input per row, in order, for the definition's first metric, each with the tags of its
/// calendar day. Throws when a row has no recognisable date or a value that is not a number.
[[nodiscard]] std::vector<CalendarInput>
convertToCalendarInputs(const metric_query::Rows &rows,
                        const std::vector<session_routes::TagModel> &tags,
                        const widget_spec::TavroloWidgetSpecV2 &spec);

} // namespace tavrolo::query_widgets
