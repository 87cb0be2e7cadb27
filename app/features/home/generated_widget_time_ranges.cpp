/*
 * Settles a disagreement between a chart's own time range and that of its metrics query in favour
 * of the query, and logs both values.
 */
#include "features/home/generated_widget_time_ranges.h"

#include "logging/log_manager.h"

namespace tavrolo::home {

widget_spec::TavroloWidgetSpecV2
normalizeGeneratedWidgetTimeRanges(const widget_spec::TavroloWidgetSpecV2 &widget,
                                   const QString &label)
{
    if (widget.view() != widget_spec::WidgetView::Chart)
        return widget;
    const auto *query = widget.data().as<widget_spec::MetricsQueryData>();
    // The order matters: the pointer and then the optional are tested before being read. Equal
    // ranges return here too, so no warning is logged for them.
    if (!query || !query->timeRange || *query->timeRange == widget.timeRange())
        return widget;
    logging::getLogger().warning(
        label
        + QStringLiteral(": Found conflicting chart time ranges; aligning widget.timeRange to "
                         "data.timeRange. widget.timeRange=")
        + widget.timeRange().toString() + QStringLiteral(", data.timeRange=")
        + query->timeRange->toString());
    return widget.copyWith({.timeRange = *query->timeRange});
}

} // namespace tavrolo::home
