/*
 * Translates a hover position from one chart into a position on another, choosing the path by axis
 * kind and leaving the indicator alone when the event does not fit.
 */
#include "screens/common_components/graph/apply_fl_chart_hover_event.h"

namespace tavrolo::graph {

using training_providers::ChartAxisType;

void applyChartHoverEvent(training_providers::ChartHoverController &controller,
                          const training_providers::ChartHoverEvent &event,
                          const std::optional<common::DateTime> &startTime,
                          const std::optional<common::DateTime> &endTime)
{
    if (event.axisType == ChartAxisType::DateTime) {
        if (const auto *instant = std::get_if<common::DateTime>(&event.x))
            controller.showAtDomainValue(*instant);
        return;
    }
    if (event.axisType != ChartAxisType::Elapsed || !startTime)
        return;
    const auto *offset = std::get_if<std::chrono::milliseconds>(&event.x);
    if (!offset)
        return;
    common::DateTime target = startTime->add(*offset);
    bool clamped = false;
    if (endTime) {
        if (target > *endTime) {
            target = *endTime;
            clamped = true;
        }
        // Checked after the end, so the start wins if the end lies before it. With start 10:00:00
        // and end 10:01:00, an offset of 90 s gives 10:01:30 and is clamped to 10:01:00; an offset
        // of -5 s gives the start.
        if (target < *startTime) {
            target = *startTime;
            clamped = true;
        }
    }
    controller.showAtXClamped(clamped, static_cast<double>(target.millisecondsSinceEpoch()));
}

} // namespace tavrolo::graph
