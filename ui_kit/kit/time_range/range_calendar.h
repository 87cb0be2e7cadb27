#pragma once

#include "ui_kit/kit/time_range/calendar_rules.h"

#include <QWidget>

#include <functional>

namespace tavrolo::kit {

enum class CalendarMode { Range, Single };

struct RangeCalendarOptions
{
    CalendarMode mode = CalendarMode::Range;
    int monthCount = 2;
    QDate openMonth{}; ///< a day of the month shown last; none: today's
    CalendarSelection selection{};
    CalendarBounds bounds{};
    QString surfaceGroup{}; ///< the overlay group of the month and year lists
    /// Each change of the selection; in single mode start and end are the picked day.
    std::function<void(const CalendarSelection &)> onSelected{};
};

class CalendarMonthsView;
class DropdownButtonBase;

/// The kit's painted calendar: month panels side by side under a caption with month and year
/// lists and the arrows to the months around them. In range mode a first tap starts a range and
/// a second completes it; in single mode a tap picks one day. Days outside the bounds are greyed
/// and take no tap.
class RangeCalendar final : public QWidget
{
    Q_OBJECT

public:
    explicit RangeCalendar(RangeCalendarOptions options, QWidget *parent = nullptr);

    [[nodiscard]] const CalendarSelection &selection() const { return m_options.selection; }

    /// The first of the first month shown.
    [[nodiscard]] QDate firstShownMonth() const { return m_firstMonth; }

    void showMonth(const QDate &firstMonth);

    /// A tap on the day, as a click on its cell does; none for a day outside the bounds.
    void tapDay(const QDate &day);

    [[nodiscard]] const CalendarBounds &bounds() const { return m_options.bounds; }

private:
    void rebuildCaption();

    RangeCalendarOptions m_options;
    QDate m_firstMonth;
    CalendarMonthsView *m_months;
    QWidget *m_caption;
};

} // namespace tavrolo::kit
