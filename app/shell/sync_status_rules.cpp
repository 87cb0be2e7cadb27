/*
 * Works out where the sync card goes and which progress entries it lists, from plain values and
 * without widgets.
 */
#include "shell/sync_status_rules.h"

#include <algorithm>

namespace tavrolo::shell {

// If the maximum width were 300, an indicator from 900 to 920 in a window of 1000 would give 920 -
// 300 = 620, as 900 + 300 passes the edge.
QPointF syncCardTopLeft(const QRectF &indicator, double windowWidth)
{
    double left = indicator.left();
    if (left + syncCardMaxWidth > windowWidth)
        left = indicator.right() - syncCardMaxWidth;
    // Kept on screen; a window narrower than the card keeps its left margin.
    left = std::max(8.0, std::min(left, windowWidth - syncCardMaxWidth - 8.0));
    return {left, indicator.bottom() + 4.0};
}

std::vector<integrations::SyncDataTypeProgress>
shownProgressEntries(const std::vector<integrations::SyncDataTypeProgress> &entries)
{
    std::vector<integrations::SyncDataTypeProgress> shown;
    // A failed entry is kept only if something was done before it failed: done 0 is dropped, done
    // 3 stays.
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(shown), [](const auto &entry) {
        return entry.status != integrations::SyncDataTypeStatus::failed || entry.done > 0;
    });
    return shown;
}

} // namespace tavrolo::shell
