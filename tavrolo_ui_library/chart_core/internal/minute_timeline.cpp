#include "tavrolo_ui_library/chart_core/internal/minute_timeline.h"

#include "tavrolo_ui_library/chart_core/sleep_chart_data.h"

#include <QDebug>

namespace tavrolo::chart_core::internal {

MinuteSpan cappedMinuteSpan(std::int64_t first, std::int64_t last, const char *what)
{
    // One stray far-off entry would otherwise make millions of minutes.
    if (last - first <= minuteTimelineMaxMs)
        return {first, last};
    qWarning().noquote() << what << "longer than 48 hours: cut at 48 hours after its first entry";
    return {first, first + minuteTimelineMaxMs};
}

} // namespace tavrolo::chart_core::internal
