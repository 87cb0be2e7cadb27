/*
 * Reads a query row as one night and places it on the clock for the view mode, after refusing a
 * row in which no key marks a sleep value.
 */
#include "screens/sleep/ui/sleep_clock_items.h"

#include "features/sleep/sleep_format_error.h"
#include "features/sleep/sleep_from_map.h"
#include "screens/sleep/ui/clock_graph_sleep_adapter.h"

namespace tavrolo::sleep_ui {

namespace {
// A night's row names at least one of its values under "sleep." (or "<provider>.sleep.").
bool hasSleepKey(const metric_query::Row &row)
{
    for (const metric_query::RowEntry &entry : row) {
        // The dots matter: "asleep.total" matches neither test, and only keys count, not their
        // values.
        if (entry.key.startsWith(u"sleep.") || entry.key.contains(u".sleep."))
            return true;
    }
    return false;
}
} // namespace

std::vector<clock_graph::ClockGraphItem>
SleepClockItems::clockItemsOfNight(const metric_query::Row &row,
                                   widget_spec::ClockGraphViewMode mode) const
{
    if (!hasSleepKey(row))
        throw sleep::SleepFormatError(QStringLiteral("The row holds no sleep values"));
    return ClockGraphSleepAdapter::fromSleep(sleep::sleepFromMap(row), mode);
}

} // namespace tavrolo::sleep_ui
