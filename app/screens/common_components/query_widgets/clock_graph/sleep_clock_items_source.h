#pragma once

#include "core/metric_query/metric_value.h"
#include "core/widget_spec/presentation_enums.h"
#include "ui_kit/clock_graph/clock_graph_data.h"

#include <vector>

namespace tavrolo::query_widgets {

/// Turns one night's query row into clock items: the sleep model reads the row and its clock
/// adapter places the night's points or phase spans for the view mode. The sleep feature
/// registers it (without a tag); without one, sleep rows give no clock items.
class SleepClockItemsSource
{
public:
    virtual ~SleepClockItemsSource();

    /// Called on worker threads, also concurrently: it reads only its arguments. Throws when
    /// the row is not a night.
    [[nodiscard]] virtual std::vector<clock_graph::ClockGraphItem>
    clockItemsOfNight(const metric_query::Row &row, widget_spec::ClockGraphViewMode mode) const = 0;
};

} // namespace tavrolo::query_widgets
