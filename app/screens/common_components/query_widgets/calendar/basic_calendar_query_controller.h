#pragma once

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"

#ifndef Q_MOC_RUN
#include "core/widget_spec/tavrolo_time_range.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_day_data.h"
#include "screens/common_components/query_widgets/calendar/calendar_query_sources.h"
#include "ui_kit/calendars/basic_month_grid.h"
#endif

#include <vector>

namespace tavrolo::query_widgets {

/// The basic calendar's settings from a definition; the defaults for another kind of widget.
[[nodiscard]] calendars::BasicCalendarConfiguration
basicCalendarConfigurationFrom(const widget_spec::TavroloWidgetSpecV2 &spec);

/// The controller of a basic calendar widget: for the visible range it loads the completed
/// sessions, the planned sessions with their templates, the tags and the chosen metrics' daily
/// values, and merges them per calendar day. Only the newest fetch publishes.
class BasicCalendarQueryController final
    : public widget_controllers::AbstractTavroloWidgetController,
      public CalendarFetchState
{
    Q_OBJECT

public:
    explicit BasicCalendarQueryController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                          CalendarQuerySources sources,
                                          runtime::ServiceRegistry &registry);

    runtime::Rx<std::vector<BasicCalendarDayData>> days;
    runtime::Rx<calendars::SessionsByDay> sessionsByDate;
    runtime::Rx<calendars::BasicCalendarConfiguration> configuration;
    runtime::Rx<widget_spec::DateTimeRange> dateRange;

    /// Each day's metric values, for the days with any.
    [[nodiscard]] calendars::MetricsByDay dailyMetrics() const;

    /// Loads and merges the data of the range; the stored range stays.
    QCoro::Task<void> fetchDataForRange(widget_spec::DateTimeRange range, bool bypassCache = false);

    /// The view moved: the range is stored and its fetch started.
    void onDateRangeChanged(widget_spec::DateTimeRange range);

    void onInit() override;

protected:
    void applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec) override;
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions options) override;

private:
    CalendarQuerySources m_sources;
};

} // namespace tavrolo::query_widgets
