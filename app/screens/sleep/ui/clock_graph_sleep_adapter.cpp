/*
 * Turns one night into clock graph items for a view mode. fromSleep picks either the start and end
 * points or the hypnogram's spans; hypnogramRanges sorts the timed phases and merges neighbours of
 * the same phase, and createRange gives a span its look and its wrap flag. Nothing is kept between
 * calls, so the same night and mode give equal items.
 */
#include "screens/sleep/ui/clock_graph_sleep_adapter.h"

#include <algorithm>
#include <chrono>

namespace tavrolo::sleep_ui {

namespace {

using clock_graph::ClockGraphItem;
using clock_graph::ClockGraphPoint;
using clock_graph::ClockGraphRange;
using sleep::SleepPhase;
using widget_spec::ArgbColor;
using widget_spec::ClockGraphViewMode;

constexpr ArgbColor startColor{0xFF2196F3U};
constexpr ArgbColor endColor{0xFFFF9800U};

struct PhaseLook
{
    ArgbColor color;
    const char *label;
};

PhaseLook lookOf(SleepPhase phase)
{
    switch (phase) {
    case SleepPhase::Deep:
        return {{0xFF1E40AFU}, "Deep Sleep"};
    case SleepPhase::Rem:
        return {{0xFF7C3AEDU}, "REM Sleep"};
    case SleepPhase::Light:
        return {{0xFF10B981U}, "Light Sleep"};
    case SleepPhase::Awake:
        break;
    }
    // Awake leaves the switch by its break, so it shares this look with a value that has no case
    // above.
    return {{0xFFEF4444U}, "Awake"};
}

std::vector<ClockGraphItem> asItems(std::vector<ClockGraphRange> ranges)
{
    std::vector<ClockGraphItem> items;
    items.reserve(ranges.size());
    for (ClockGraphRange &range : ranges)
        items.emplace_back(std::move(range));
    return items;
}

} // namespace

std::vector<ClockGraphItem> ClockGraphSleepAdapter::fromSleep(const sleep::Sleep &sleep,
                                                              ClockGraphViewMode mode)
{
    const ClockGraphPoint start{.time = sleep->startTime, .color = startColor, .label = "Start"};
    const ClockGraphPoint end{.time = sleep->endTime, .color = endColor, .label = "End"};
    switch (mode) {
    case ClockGraphViewMode::SleepStartTime:
        return {start};
    case ClockGraphViewMode::SleepEndTime:
        return {end};
    case ClockGraphViewMode::SleepStartAndEnd:
        return {start, end};
    case ClockGraphViewMode::SleepPhases:
        return asItems(hypnogramRanges(sleep->hypnogram));
    case ClockGraphViewMode::DeepSleep:
        return asItems(hypnogramRanges(sleep->hypnogram, SleepPhase::Deep));
    case ClockGraphViewMode::RemSleep:
        return asItems(hypnogramRanges(sleep->hypnogram, SleepPhase::Rem));
    case ClockGraphViewMode::LightSleep:
        return asItems(hypnogramRanges(sleep->hypnogram, SleepPhase::Light));
    case ClockGraphViewMode::SleepDisruptions:
        return asItems(hypnogramRanges(sleep->hypnogram, SleepPhase::Awake));
    }
    return {};
}

std::vector<ClockGraphRange>
ClockGraphSleepAdapter::hypnogramRanges(const sleep::Hypnogram &hypnogram,
                                        std::optional<SleepPhase> phase)
{
    std::vector<ClockGraphRange> ranges;
    if (hypnogram.empty())
        return ranges;
    std::vector<std::pair<common::DateTime, SleepPhase>> entries;
    entries.reserve(hypnogram.size());
    for (const auto entry : hypnogram)
        entries.push_back(entry);
    // A span is closed by the time of the entry after it, so the entries must be in time order.
    // The stable sort keeps entries of equal time in the hypnogram's order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return a.first < b.first;
    });
    std::optional<std::pair<common::DateTime, SleepPhase>> open;
    for (const auto &[time, entryPhase] : entries) {
        // With a phase asked for, an entry of another phase ends the open span and starts none.
        // Asking for Deep with Deep at 01:00 and 01:05 and Light at 01:10 gives one span, 01:00 to
        // 01:10.
        if (phase && entryPhase != *phase) {
            if (open)
                ranges.push_back(createRange(open->first, time, open->second));
            open.reset();
            continue;
        }
        if (!open || entryPhase != open->second) {
            if (open)
                ranges.push_back(createRange(open->first, time, open->second));
            open = std::pair{time, entryPhase};
        }
    }
    // A span still open here contains the last entry, so its end is counted from that entry and
    // not from the span's start: Deep at 06:00 and 06:05 as the last entries gives 06:00 to 06:10.
    if (open)
        ranges.push_back(createRange(
            open->first, entries.back().first.add(std::chrono::seconds(300)), open->second));
    return ranges;
}

ClockGraphRange ClockGraphSleepAdapter::createRange(const common::DateTime &start,
                                                    const common::DateTime &end,
                                                    SleepPhase phase)
{
    const PhaseLook look = lookOf(phase);
    // The cast drops the minutes: 23:30 to 11:29 on the next day is 11 whole hours and wraps,
    // while 23:30 to 11:30 is 12 and does not.
    const auto wholeHours = std::chrono::duration_cast<std::chrono::hours>(end.difference(start));
    return {.time = start,
            .endTime = end,
            .wrapsAround = end.date() != start.date() && wholeHours.count() < 12,
            .color = look.color,
            .label = QString::fromLatin1(look.label)};
}

} // namespace tavrolo::sleep_ui
