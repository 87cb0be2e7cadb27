#pragma once

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"

#ifndef Q_MOC_RUN
#include "core/widget_spec/tavrolo_time_range.h"
#include "screens/common_components/query_widgets/calendar/calendar_query_sources.h"
#include "screens/common_components/query_widgets/calendar/progress_calendar_inputs.h"
#endif

namespace tavrolo::query_widgets {

/// The controller of a progress calendar widget: the first metric's daily values over a whole
/// month or year, with the day's tags; the view judges the days. Only the newest fetch publishes.
/// isLoading is true from creation, so a new calendar shows the spinner until its first fetch
/// ends.
class ProgressCalendarWithQueryController final
    : public widget_controllers::AbstractTavroloWidgetController,
      public CalendarFetchState
{
    Q_OBJECT

public:
    explicit ProgressCalendarWithQueryController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                                 CalendarQuerySources sources,
                                                 runtime::ServiceRegistry &registry);

    runtime::Rx<calendars::ProgressCalendarConfiguration> configuration;
    runtime::Rx<std::vector<CalendarInput>> inputs;
    runtime::Rx<widget_spec::DateTimeRange> dateRange;

    /// The definition the queries run with: the stored one with the last time range given to
    /// updateTimeRange(), until the next updateWidget().
    [[nodiscard]] const widget_spec::TavroloWidgetSpecV2 &workingSpec() const
    {
        return m_workingSpec;
    }

    /// Shows another range without changing the stored definition; starts a fetch.
    void updateTimeRange(const widget_spec::TavroloTimeRange &timeRange);

    /// The view moved to another month or year: a range other than the current one is taken
    /// and fetched.
    void onViewRangeChanged(const widget_spec::DateTimeRange &range);

    void onInit() override;

    /// Whether the athlete reads distances in miles.
    [[nodiscard]] bool usesImperialUnits() const
    {
        return m_sources.usesImperialUnits && m_sources.usesImperialUnits();
    }

protected:
    void applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec) override;
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions options) override;

private:
    CalendarQuerySources m_sources;
    widget_spec::TavroloWidgetSpecV2 m_workingSpec;
};

} // namespace tavrolo::query_widgets
