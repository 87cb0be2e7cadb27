#pragma once

#include "ui_kit/calendars/progress_calendar_layout.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::calendars {

class ProgressDayGrid;

/// The progress calendar: a month of day cells with month navigation, or with `yearly` the
/// year grid with year navigation and a legend. Reports each move as the newly visible range.
class ProgressCalendarWidget final : public QWidget
{
    Q_OBJECT

public:
    ProgressCalendarWidget(ProgressCalendarConfiguration configuration,
                           std::vector<ProgressCalendarInput> inputs,
                           LocalDayRange range,
                           std::function<void(LocalDayRange)> onDateRangeChanged,
                           QWidget *parent = nullptr);

    /// New inputs from the owner; a range starting on another day moves the calendar there.
    void setInputs(std::vector<ProgressCalendarInput> inputs, LocalDayRange range);

    /// The days' values in miles instead of kilometres.
    void setUseImperialUnits(bool imperial);

    [[nodiscard]] QDate currentMonth() const { return m_currentMonth; }

    [[nodiscard]] ProgressDayGrid *grid() const { return m_grid; }

    void showMonthsAfter(int months);
    void showYearsAfter(int years);

private:
    void rebuild();
    [[nodiscard]] QWidget *yearFooter();

    ProgressCalendarConfiguration m_configuration;
    std::vector<ProgressCalendarInput> m_inputs;
    QDate m_rangeStart;
    QDate m_currentMonth;
    std::function<void(LocalDayRange)> m_onDateRangeChanged;
    bool m_useImperialUnits = false;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    ProgressDayGrid *m_grid = nullptr;
};

} // namespace tavrolo::calendars
