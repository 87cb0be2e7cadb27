#pragma once

#include "tavrolo_ui_library/calendars/basic_calendar_model.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace tavrolo::calendars {

inline constexpr double weekHourColumnWidth = 48.0;
inline constexpr double weekHoverCardWidth = 240.0;

/// Where and how a session's block stands in a day column of the week view.
struct SessionBlockLayout
{
    double top = 0;
    double height = 0;
    QColor color;
    /// The small texts under the title: start, duration, distance.
    QStringList details;
    /// The planned-session lines under the details: "TSS 80", "Splits 5".
    QStringList extraLines;
};

/// The block of a session from the planned list (`fromCompletedList` false) or the completed
/// list, with `slotMinutes` per row of `slotHeight` pixels.
[[nodiscard]] SessionBlockLayout sessionBlockLayout(const CalendarSession &session,
                                                    bool fromCompletedList,
                                                    bool showDetails,
                                                    int slotMinutes = 60,
                                                    double slotHeight = 60.0);

/// "1h30m", "2h", "45m".
[[nodiscard]] QString weekBlockDurationText(std::chrono::seconds duration);

/// "12.5 km" from 1,000 m, else "850 m".
[[nodiscard]] QString weekBlockDistanceText(double meters);

/// "07:30": the first minute of a row as two-digit hour and minute.
[[nodiscard]] QString timeLabelText(int minuteOfDay);

/// The top-left of a block's hover card in the window: right of the block, or left of it near
/// the window's right edge; moved up near the bottom, kept 16 below the top.
[[nodiscard]] QPointF weekHoverCardPosition(const QRectF &block, QSizeF window);

/// "Mon" … "Sun".
[[nodiscard]] QString shortWeekdayName(int weekday);

/// The hover card's status: "Completed", "Planned" or "Active".
[[nodiscard]] QString sessionStatusText(const CalendarSession &session);

} // namespace tavrolo::calendars
