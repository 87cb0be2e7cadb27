#pragma once

#include "core/metric_query/metric_value.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_day_data.h"
#include "ui_kit/calendars/basic_month_grid.h"
#include "ui_kit/kit_core/format_utils.h"

#include <map>

// The basic calendar's merge of its four sources, joined on calendar-day keys.
namespace tavrolo::query_widgets {

template<typename T>
using ByDayKey = std::map<QString, std::vector<T>>;

using TemplatesById = std::map<QString, planning::TrainingSessionTemplate>;

/// The completed sessions of the session query's rows by their start's day, in row order; a
/// row without a start, an id or a type is skipped.
[[nodiscard]] ByDayKey<CalendarTrainingSession>
completedSessionsByDay(const metric_query::Rows &rows);

[[nodiscard]] ByDayKey<planning::PlannedTrainingSession>
plannedSessionsByDay(const std::vector<planning::PlannedTrainingSession> &sessions);

/// Each tag under every day of its span that lies in the days from `first` to `last`: a tag
/// begun before the range shows on the days of it that it covers.
[[nodiscard]] ByDayKey<session_routes::TagModel>
tagsByDay(const std::vector<session_routes::TagModel> &tags,
          const common::DateTime &first,
          const common::DateTime &last);

/// Stores each metric row that has a "date" under that date's day; a later row of a day
/// replaces an earlier one. Throws on a "date" that is not a date-time, keeping the rows
/// stored before it.
void collectMetricRowsByDay(const metric_query::Rows &rows,
                            std::map<QString, metric_query::Row> &byDay);

struct CalendarSources
{
    ByDayKey<CalendarTrainingSession> sessions;
    ByDayKey<planning::PlannedTrainingSession> planned;
    ByDayKey<session_routes::TagModel> tags;
    std::map<QString, metric_query::Row> metricRows;
};

/// One record per calendar day of the range; each metric shows its day's value (null stays
/// null) or "N/A" when the day has no row holding it. A value carries its text with its unit,
/// formatted by the metric's key.
[[nodiscard]] std::vector<BasicCalendarDayData>
buildCalendarDays(const widget_spec::DateTimeRange &range,
                  const std::vector<widget_spec::TavroloVariable> &metrics,
                  const CalendarSources &sources,
                  kit_core::VariableFormatOptions format = {});

/// The calendar entries of each day with any: its completed sessions, then its planned
/// sessions dressed from their templates.
[[nodiscard]] calendars::SessionsByDay
transformToSessionsMap(const std::vector<BasicCalendarDayData> &days,
                       const TemplatesById &templates);

/// Each day's metric values, for the days that have any.
[[nodiscard]] calendars::MetricsByDay dailyMetricsOf(const std::vector<BasicCalendarDayData> &days);

/// A tag's colour text ("#RRGGBB", "0xAARRGGBB", 6 or 8 digits); grey when it does not parse.
[[nodiscard]] widget_spec::ArgbColor tagColorOf(const QString &text);

} // namespace tavrolo::query_widgets
