#pragma once

#include <QDate>
#include <QFont>
#include <QWidget>

#include <vector>

namespace tavrolo::calendars {

/// One day of a week grid's header row; the planning calendar fills these.
struct WeekCalendarDayHeaderData
{
    QDate date;
    bool isToday = false;
};

/// A week grid's header: a leading spacer, then one equal header per day with the short weekday
/// name by position ("Mon" first) above the day of the month; today highlighted.
class WeekCalendarDayHeaderRow final : public QWidget
{
    Q_OBJECT

public:
    WeekCalendarDayHeaderRow(std::vector<WeekCalendarDayHeaderData> days,
                             double spacerWidth,
                             double todayRadius,
                             QFont nameFont,
                             QFont numberFont,
                             QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<WeekCalendarDayHeaderData> m_days;
    double m_spacerWidth;
    double m_todayRadius;
    QFont m_nameFont;
    QFont m_numberFont;
};

/// A week grid's time labels: one row per `minutesPerRow` of the day, labelled "07:30" at the
/// right, centred vertically.
class WeekCalendarTimeLabelsColumn final : public QWidget
{
    Q_OBJECT

public:
    /// `minutesPerRow` must be above 0.
    WeekCalendarTimeLabelsColumn(int minutesPerRow,
                                 double rowHeight,
                                 double width,
                                 double fontSize,
                                 QWidget *parent = nullptr);

    [[nodiscard]] int rowCount() const { return 1440 / m_minutesPerRow; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_minutesPerRow;
    double m_rowHeight;
    double m_width;
    double m_fontSize;
};

} // namespace tavrolo::calendars
