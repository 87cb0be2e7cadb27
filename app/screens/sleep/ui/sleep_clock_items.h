#pragma once

#include "screens/common_components/query_widgets/clock_graph/sleep_clock_items_source.h"

namespace tavrolo::sleep_ui {

/// The clock items of a night's query row: the row read as a night, then placed on the clock
/// for the view mode. Reads only its arguments, so it runs on any thread.
class SleepClockItems final : public query_widgets::SleepClockItemsSource
{
public:
    /// Throws sleep::SleepFormatError for a row that is not a night: one without any sleep
    /// key, or with a value the night cannot be read from.
    [[nodiscard]] std::vector<clock_graph::ClockGraphItem>
    clockItemsOfNight(const metric_query::Row &row,
                      widget_spec::ClockGraphViewMode mode) const override;
};

} // namespace tavrolo::sleep_ui
