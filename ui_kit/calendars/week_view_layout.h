#pragma once

#include "ui_kit/calendars/basic_calendar_model.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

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

/// The week view's own options: all on when the view is made, flipped by its settings menu.
struct WeekViewOptions
{
    bool showTimeLabels = true;
    bool showSessionDetails = true;
    /// Whether a click on a block opens its session (where the host gives an action).
    bool sessionTapEnabled = true;
    bool showPlanned = true;
    bool showCompleted = true;

    bool operator==(const WeekViewOptions &) const = default;
};

/// One entry of the week view's settings menu.
struct WeekSettingsEntry
{
    QString value;
    QString label;
    char16_t glyph = 0;
};

/// The five entries in order, each labelled and marked for its option's present state.
[[nodiscard]] std::vector<WeekSettingsEntry> weekSettingsEntries(const WeekViewOptions &options);

/// The options with the entry's option flipped; an unknown value changes nothing.
[[nodiscard]] WeekViewOptions toggledWeekOption(WeekViewOptions options, const QString &value);

/// A session's block in a day column, in drawing order.
struct PlacedWeekBlock
{
    const CalendarSession *session = nullptr;
    SessionBlockLayout layout;
    bool fromCompletedList = false;
};

/// The day's blocks as drawn: the planned sessions, then the completed ones, each when shown.
[[nodiscard]] std::vector<PlacedWeekBlock>
weekDayBlocks(const std::vector<CalendarSession> &sessions,
              const WeekViewOptions &options,
              int slotMinutes = 60,
              double slotHeight = 60.0);

/// A block's rectangle in a day column of the width: 2 pixels in from each side.
[[nodiscard]] QRectF weekBlockRect(const SessionBlockLayout &block, double columnWidth);

/// The index of the topmost block under the point, or -1.
[[nodiscard]] int
weekBlockAt(const std::vector<PlacedWeekBlock> &blocks, double columnWidth, QPointF point);

} // namespace tavrolo::calendars
