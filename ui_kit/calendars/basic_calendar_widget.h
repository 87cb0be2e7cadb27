#pragma once

#include "ui_kit/calendars/basic_month_grid.h"

#include <QWidget>

#include <functional>

namespace tavrolo::calendars {

/// What the basic calendar is built from; it keeps nothing between builds.
struct BasicCalendarInputs
{
    BasicCalendarConfiguration configuration;
    SessionsByDay sessionsByDay;
    MetricsByDay metricsByDay;
    common::DateTime focusedMonth;
    common::DateTime focusedWeek;
    common::DateTime focusedDay;
    std::function<void(common::DateTime)> onMonthChanged;
    std::function<void(common::DateTime)> onWeekChanged;
    std::function<void(common::DateTime)> onDayChanged;
    /// A session chosen in any view (the month popup's entry or a double-click on its marker,
    /// a week block, a day card); none leaves the sessions without an action.
    std::function<void(const CalendarSession &)> onSessionTap;
};

/// The basic calendar: the header of the configured view with its previous and next buttons,
/// an 8-pixel gap, and the view.
class BasicCalendarWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit BasicCalendarWidget(BasicCalendarInputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }

private:
    [[nodiscard]] QWidget *header();
    [[nodiscard]] QWidget *view();

    BasicCalendarInputs m_inputs;
    QString m_title;
};

/// One day: its date, its metric values, its sessions' titles and "No sessions scheduled" when
/// it has none.
class SingleDayView final : public QWidget
{
    Q_OBJECT

public:
    SingleDayView(const QDate &day,
                  const std::vector<CalendarSession> &sessions,
                  const std::vector<BasicCalendarMetric> *metrics,
                  QWidget *parent = nullptr,
                  std::function<void(const CalendarSession &)> onSessionTap = {});
};

} // namespace tavrolo::calendars
