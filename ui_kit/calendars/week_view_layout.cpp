/*
 * Holds the week view's rules apart from its widgets: which sessions become blocks, where they
 * sit, what they say and which settings exist. weekDayBlocks picks the sessions and has
 * sessionBlockLayout measure and word them; weekBlockRect then gives a block its place in a
 * column, for painting and hit-testing alike. One option table drives both the settings menu's
 * entries and the toggling, joined by the value string. The functions keep no state, but the
 * placed blocks point into the caller's session list.
 */
#include "ui_kit/calendars/week_view_layout.h"

#include "ui_kit/calendars/hover_card_placement.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::calendars {

namespace {

constexpr double minimumBlockHeight = 24.0;
// These limits are compared with the height the duration gives, before the minimum is applied, and
// each must be exceeded, not just met.
constexpr double detailsMinHeight = 30.0;
constexpr double tssMinHeight = 42.0;
constexpr double splitsMinHeight = 52.0;
constexpr QRgb materialGreen = 0xFF4CAF50;
constexpr QRgb materialBlue = 0xFF2196F3;
constexpr QRgb materialOrange = 0xFFFF9800;

// Completed is tested first, so a session that is both planned and completed is green.
QColor sessionColor(const CalendarSession &session)
{
    if (session.isCompleted)
        return QColor::fromRgba(materialGreen);
    return QColor::fromRgba(session.isPlanned ? materialBlue : materialOrange);
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// Leftover seconds are dropped and minutes aren't padded: 5400 s gives "1h30m", 3600 s "1h", 3900
// s "1h5m" and 45 s "0m".
QString weekBlockDurationText(std::chrono::seconds duration)
{
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    const auto hours = minutes / 60;
    const auto rest = minutes % 60;
    if (hours == 0)
        return QStringLiteral("%1m").arg(rest);
    if (rest == 0)
        return QStringLiteral("%1h").arg(hours);
    return QStringLiteral("%1h%2m").arg(hours).arg(rest);
}

QString weekBlockDistanceText(double meters)
{
    if (meters >= 1000)
        return QString::number(meters / 1000.0, 'f', 1) + QStringLiteral(" km");
    return QString::number(std::round(meters), 'f', 0) + QStringLiteral(" m");
}

// Minute 450 gives "07:30".
QString timeLabelText(int minuteOfDay)
{
    return twoDigits(minuteOfDay / 60) + u':' + twoDigits(minuteOfDay % 60);
}

// The height follows the exact duration, while the top snaps down to the start of its slot. With
// 60-minute slots of 60 px, a 90-minute session at 09:45 is 90 px high and starts at 540 px, the
// 09:00 line. slotMinutes must not be 0, as it divides both. A missing duration counts as 60
// minutes.
SessionBlockLayout sessionBlockLayout(const CalendarSession &session,
                                      bool fromCompletedList,
                                      bool showDetails,
                                      int slotMinutes,
                                      double slotHeight)
{
    const double minutes =
        session.duration ? static_cast<double>(
            std::chrono::duration_cast<std::chrono::minutes>(*session.duration).count())
                         : 60.0;
    const double uncapped = minutes / slotMinutes * slotHeight;
    SessionBlockLayout block;
    // A 20-minute session in 60-minute slots of 60 px measures 20 px but is drawn 24 px high, and
    // gets no details.
    block.height = std::max(minimumBlockHeight, uncapped);
    const int startMinute = session.startTime.hour * 60 + session.startTime.minute;
    block.top = std::floor(static_cast<double>(startMinute) / slotMinutes) * slotHeight;
    block.color = fromCompletedList ? QColor::fromRgba(materialGreen) : sessionColor(session);
    if (!showDetails || uncapped <= detailsMinHeight)
        return block;
    block.details.append(timeLabelText(startMinute));
    if (session.duration)
        block.details.append(weekBlockDurationText(*session.duration));
    if (session.distanceMeters)
        block.details.append(weekBlockDistanceText(*session.distanceMeters));
    // Extra lines depend on the session being planned, not on which list the block came from.
    if (!session.isPlanned || uncapped <= tssMinHeight)
        return block;
    if (session.tss)
        block.extraLines.append(QStringLiteral("TSS %1").arg(std::lround(*session.tss)));
    // A count above 0 also proves that there is a value to read on the next line.
    if (session.splitCount.value_or(0) > 0 && uncapped > splitsMinHeight)
        block.extraLines.append(QStringLiteral("Splits %1").arg(*session.splitCount));
    return block;
}

QPointF weekHoverCardPosition(const QRectF &block, QSizeF window)
{
    // Serves to choose the position; the view sizes the card by its own height hint.
    constexpr double cardHeight = 120.0;
    return hoverCardBeside(block, window, {.card = QSizeF(weekHoverCardWidth, cardHeight)});
}

// Takes 1 for Monday to 7 for Sunday, as QDate::dayOfWeek returns. Values outside are clamped, so
// the 0 of an invalid date reads "Mon".
QString shortWeekdayName(int weekday)
{
    static const char *const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return QString::fromLatin1(names[std::clamp(weekday, 1, 7) - 1]);
}

QString sessionStatusText(const CalendarSession &session)
{
    if (session.isCompleted)
        return QStringLiteral("Completed");
    return session.isPlanned ? QStringLiteral("Planned") : QStringLiteral("Active");
}

namespace {

// The label under `on` is the one shown while the option is on, so it names the action that turns
// it off. The member pointer lets one loop read or flip any of the options.
struct WeekOptionEntry
{
    const char *value;
    const char *on;
    const char *off;
    bool WeekViewOptions::*option;
};

// A new row here is enough to add both a menu entry and its toggle; the values must stay distinct,
// as a choice flips every row that matches.
constexpr WeekOptionEntry weekOptionEntries[] = {
    {"toggle_time_labels",
     "Hide Time Labels",
     "Show Time Labels",
     &WeekViewOptions::showTimeLabels},
    {"toggle_session_details",
     "Hide Session Details",
     "Show Session Details",
     &WeekViewOptions::showSessionDetails},
    {"toggle_session_tap",
     "Disable Session Tap",
     "Enable Session Tap",
     &WeekViewOptions::sessionTapEnabled},
    {"toggle_planned",
     "Hide Planned Sessions",
     "Show Planned Sessions",
     &WeekViewOptions::showPlanned},
    {"toggle_completed",
     "Hide Completed Sessions",
     "Show Completed Sessions",
     &WeekViewOptions::showCompleted},
};

constexpr char16_t optionOnGlyph = 0xE0BA;
constexpr char16_t optionOffGlyph = 0xE0BB;
constexpr char16_t tapOnGlyph = 0xE1D7;
constexpr char16_t tapOffGlyph = 0xE051;

} // namespace

std::vector<WeekSettingsEntry> weekSettingsEntries(const WeekViewOptions &options)
{
    std::vector<WeekSettingsEntry> entries;
    for (const WeekOptionEntry &entry : weekOptionEntries) {
        const bool on = options.*entry.option;
        // The tap option has its own pair of glyphs; the others share one.
        const bool isTap = entry.option == &WeekViewOptions::sessionTapEnabled;
        entries.push_back(
            {QString::fromLatin1(entry.value),
             QString::fromLatin1(on ? entry.on : entry.off),
             isTap ? (on ? tapOnGlyph : tapOffGlyph) : (on ? optionOnGlyph : optionOffGlyph)});
    }
    return entries;
}

// Works on a copy, so the caller can compare the result with its own options to see whether
// anything changed.
WeekViewOptions toggledWeekOption(WeekViewOptions options, const QString &value)
{
    for (const WeekOptionEntry &entry : weekOptionEntries) {
        if (value == QLatin1String(entry.value))
            options.*entry.option = !(options.*entry.option);
    }
    return options;
}

// A session that is both planned and completed gives two blocks, and one that is neither gives
// none. The blocks hold pointers into `sessions`, which must outlive them and not be resized.
std::vector<PlacedWeekBlock> weekDayBlocks(const std::vector<CalendarSession> &sessions,
                                           const WeekViewOptions &options,
                                           int slotMinutes,
                                           double slotHeight)
{
    std::vector<PlacedWeekBlock> blocks;
    const auto add = [&](bool fromCompletedList) {
        for (const CalendarSession &session : sessions) {
            if (fromCompletedList ? !session.isCompleted : !session.isPlanned)
                continue;
            blocks.push_back({&session,
                              sessionBlockLayout(session,
                                                 fromCompletedList,
                                                 options.showSessionDetails,
                                                 slotMinutes,
                                                 slotHeight),
                              fromCompletedList});
        }
    };
    // Planned blocks go in first, so completed ones are painted over them and are hit first.
    if (options.showPlanned)
        add(false);
    if (options.showCompleted)
        add(true);
    return blocks;
}

// Leaves 2 px free on both sides: a 100 px column gives a 96 px block. A column narrower than 4 px
// gives width 0 rather than a negative one.
QRectF weekBlockRect(const SessionBlockLayout &block, double columnWidth)
{
    return {2.0, block.top, std::max(0.0, columnWidth - 4.0), block.height};
}

// Searches from the last block back, so where blocks overlap the one painted on top is found.
int weekBlockAt(const std::vector<PlacedWeekBlock> &blocks, double columnWidth, QPointF point)
{
    for (int i = static_cast<int>(blocks.size()) - 1; i >= 0; --i) {
        if (weekBlockRect(blocks[static_cast<std::size_t>(i)].layout, columnWidth).contains(point))
            return i;
    }
    return -1;
}

} // namespace tavrolo::calendars
