#pragma once

#include "core/widget_spec/presentation_enums.h"
#include "features/sleep/sleep.h"
#include "ui_kit/clock_graph/clock_graph_data.h"

#include <optional>
#include <vector>

namespace tavrolo::sleep_ui {

/// One night as what the clock graph draws in a view mode: its start and end points, or the
/// spans of its hypnogram's phases.
class ClockGraphSleepAdapter final
{
public:
    [[nodiscard]] static std::vector<clock_graph::ClockGraphItem>
    fromSleep(const sleep::Sleep &sleep, widget_spec::ClockGraphViewMode mode);

    /// The spans of one phase (all phases without one), in time order; a span still open at the
    /// end lasts one five-minute stage.
    [[nodiscard]] static std::vector<clock_graph::ClockGraphRange>
    hypnogramRanges(const sleep::Hypnogram &hypnogram,
                    std::optional<sleep::SleepPhase> phase = std::nullopt);

    /// A phase's span with its colour and label; it wraps around when it ends on another
    /// calendar day less than 12 hours after its start.
    [[nodiscard]] static clock_graph::ClockGraphRange createRange(const common::DateTime &start,
                                                                  const common::DateTime &end,
                                                                  sleep::SleepPhase phase);
};

} // namespace tavrolo::sleep_ui
