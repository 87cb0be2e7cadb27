#pragma once

#include "common/date_time.h"
#include "features/planning/state/calendar_state.h"

#include <QColor>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::planning {

/// How a day is cut into time slots; slotCount × minutesPerSlot is always a whole day.
struct TimeSlotInfo
{
    int slotCount = 24;
    int minutesPerSlot = 60;
    double slotHeight = 60.0;

    [[nodiscard]] double totalHeight() const { return slotCount * slotHeight; }

    bool operator==(const TimeSlotInfo &) const = default;
};

/// The week view's fixed parts around its time grid.
inline constexpr double weekHeaderRowHeight = 60.0;
inline constexpr double weekHeaderGap = 8.0;
inline constexpr int weekTimeColumnWidth = 60;

/// The day detail dialog's fixed grid: 24 hours of 40 px.
inline constexpr TimeSlotInfo dayDetailSlotInfo{24, 60, 40.0};

/// Half-hour slots only when the whole day fits at 80 px a slot; otherwise hours of 60 px and
/// the grid scrolls.
[[nodiscard]] TimeSlotInfo calculateTimeSlotInfo(double availableHeight);

/// The week grid's slots for the view's whole height: the header row and its gap come off.
[[nodiscard]] TimeSlotInfo weekGridSlotInfo(double viewHeight);

/// The start of slot `slot` on the day of `day`.
[[nodiscard]] common::DateTime
slotDateTime(const common::DateTime &day, const TimeSlotInfo &info, int slot);

/// The slot a time of day falls in.
[[nodiscard]] int slotIndexOf(const common::DateTime &time, const TimeSlotInfo &info);

/// What a slot shows: the first planned item in it, else the first completed one; indexes
/// into the lists given.
struct SlotOccupant
{
    std::optional<std::size_t> planned;
    std::optional<std::size_t> completed;

    [[nodiscard]] bool isEmpty() const { return !planned && !completed; }

    bool operator==(const SlotOccupant &) const = default;
};

[[nodiscard]] SlotOccupant slotOccupant(const std::vector<CalendarPlannedSessionItem> &planned,
                                        const std::vector<CalendarTrainingSessionItem> &completed,
                                        const TimeSlotInfo &info,
                                        int slot);

/// The colour of a completed session by its whole sport name, case-insensitive; grey when
/// unknown.
[[nodiscard]] QColor completedSessionColor(const QString &sportType);

/// "07:30": the start of the slot.
[[nodiscard]] QString slotTimeLabel(const TimeSlotInfo &info, int slot);

/// "Mon, January 5, 2026", independent of the system's language.
[[nodiscard]] QString dayDetailTitle(const QDate &date);

/// "Mon" … "Sun" for Monday … Sunday (1 … 7).
[[nodiscard]] QString shortWeekdayName(int weekday);

} // namespace tavrolo::planning
