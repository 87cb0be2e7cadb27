/*
 * Turns heights, clock times and dates into what the week grid needs: how a day is cut into slots,
 * which slot a time falls in, what a slot shows and how slots and days are labelled. The functions
 * keep no state. A TimeSlotInfo picked from the height feeds the slot functions, and slotIndexOf
 * gives back the slot whose start slotDateTime built.
 */
#include "screens/planning/ui/week_calendar_rules.h"

#include "ui_kit/calendars/calendar_navigation.h"

#include <array>
#include <utility>

namespace tavrolo::planning {

namespace {

// 48 half-hour slots of 80 px each, so it has to change together with the slot info returned for
// it below.
constexpr double weekHalfHourGridHeight = 3840.0;

struct WeekSportColour
{
    const char *name;
    QRgb colour;
};

// Names must be in lower case, because the lookup lowers the sport before comparing it whole:
// "Run" matches, "trail run" falls back to grey.
constexpr std::array<WeekSportColour, 13> weekSportColours{{
    {"run", 0xFFE53935},
    {"running", 0xFFE53935},
    {"bike", 0xFF1E88E5},
    {"cycling", 0xFF1E88E5},
    {"ride", 0xFF1E88E5},
    {"swim", 0xFF00ACC1},
    {"swimming", 0xFF00ACC1},
    {"strength", 0xFFFB8C00},
    {"weight training", 0xFFFB8C00},
    {"gym", 0xFFFB8C00},
    {"walk", 0xFF43A047},
    {"walking", 0xFF43A047},
    {"yoga", 0xFF8E24AA},
}};

constexpr QRgb weekUnknownSportColour = 0xFF757575;

constexpr std::array<const char *, 7> weekShortDayNames{
    "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

} // namespace

TimeSlotInfo calculateTimeSlotInfo(double availableHeight)
{
    if (availableHeight >= weekHalfHourGridHeight)
        return {48, 30, 80.0};
    return {24, 60, 60.0};
}

TimeSlotInfo weekGridSlotInfo(double viewHeight)
{
    // A view of 3908 px leaves exactly 3840 px and gets half-hour slots; one pixel less gives
    // hours.
    return calculateTimeSlotInfo(viewHeight - weekHeaderRowHeight - weekHeaderGap);
}

common::DateTime slotDateTime(const common::DateTime &day, const TimeSlotInfo &info, int slot)
{
    // Slot 15 of half-hour slots is minute 450, so 07:30. The slot must stay below slotCount: slot
    // 24 of hour slots would ask for hour 24.
    const int minute = slot * info.minutesPerSlot;
    return common::DateTime::local(day.year(), day.month(), day.day(), minute / 60, minute % 60);
}

int slotIndexOf(const common::DateTime &time, const TimeSlotInfo &info)
{
    // Only the hour counts in hour slots, so seconds never push a time into the next slot.
    return (time.hour() * 60 + time.minute()) / info.minutesPerSlot;
}

SlotOccupant slotOccupant(const std::vector<CalendarPlannedSessionItem> &planned,
                          const std::vector<CalendarTrainingSessionItem> &completed,
                          const TimeSlotInfo &info,
                          int slot)
{
    // Only the time of day is compared, so both lists must belong to one day. In hour slots 07:10
    // and 07:40 share slot 7, and the one listed first wins.
    for (std::size_t i = 0; i < planned.size(); ++i) {
        if (slotIndexOf(planned[i].scheduledDate, info) == slot)
            return {.planned = i, .completed = std::nullopt};
    }
    for (std::size_t i = 0; i < completed.size(); ++i) {
        if (slotIndexOf(completed[i].startTime, info) == slot)
            return {.planned = std::nullopt, .completed = i};
    }
    return {};
}

QColor completedSessionColor(const QString &sportType)
{
    const QString name = sportType.toLower();
    for (const auto &entry : weekSportColours) {
        if (name == QLatin1String(entry.name))
            return QColor::fromRgba(entry.colour);
    }
    return QColor::fromRgba(weekUnknownSportColour);
}

QString slotTimeLabel(const TimeSlotInfo &info, int slot)
{
    const int minute = slot * info.minutesPerSlot;
    return QStringLiteral("%1:%2")
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'));
}

QString shortWeekdayName(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return {};
    return QString::fromLatin1(weekShortDayNames[static_cast<std::size_t>(weekday - 1)]);
}

QString dayDetailTitle(const QDate &date)
{
    return QStringLiteral("%1, %2 %3, %4")
        .arg(shortWeekdayName(date.dayOfWeek()),
             calendars::monthName(date.month()),
             QString::number(date.day()),
             QString::number(date.year()));
}

} // namespace tavrolo::planning
