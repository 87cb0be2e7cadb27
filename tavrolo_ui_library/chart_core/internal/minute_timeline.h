#pragma once

#include "common/date_time.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tavrolo::chart_core::internal {

/// The first and last minute of a timeline in epoch milliseconds.
struct MinuteSpan
{
    std::int64_t first = 0;
    std::int64_t last = 0;
};

/// The span from first to last, cut at 48 hours after first (with one warning naming what).
[[nodiscard]] MinuteSpan cappedMinuteSpan(std::int64_t first, std::int64_t last, const char *what);

/// Sorts the entries by time (equal times keep their order) and gives their capped span; the
/// timeline must not be empty.
template<typename Value>
[[nodiscard]] MinuteSpan
sortMinuteTimeline(std::vector<std::pair<common::DateTime, Value>> &timeline, const char *what)
{
    std::stable_sort(timeline.begin(), timeline.end(), [](const auto &a, const auto &b) {
        return a.first.isBefore(b.first);
    });
    return cappedMinuteSpan(timeline.front().first.millisecondsSinceEpoch(),
                            timeline.back().first.millisecondsSinceEpoch(),
                            what);
}

} // namespace tavrolo::chart_core::internal
