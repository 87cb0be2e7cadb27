#pragma once

#include "tavrolo_ui_library/calendars/basic_calendar_model.h"
#include "tavrolo_ui_library/calendars/month_view_layout.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

namespace tavrolo::calendars {

using SessionsByDay = std::map<QDate, std::vector<CalendarSession>>;
using MetricsByDay = std::map<QDate, std::vector<BasicCalendarMetric>>;

/// The basic calendar's month: whole weeks of day cells painted in one widget, each with its
/// day number, the values that fit and session markers; a tap toggles the day's popup.
class BasicMonthGrid final : public QWidget
{
    Q_OBJECT

public:
    BasicMonthGrid(const BasicCalendarConfiguration &configuration,
                   const QDate &focusedMonth,
                   SessionsByDay sessionsByDay,
                   MetricsByDay metricsByDay,
                   QWidget *parent = nullptr);
    ~BasicMonthGrid() override;

    [[nodiscard]] const MonthViewGrid &grid() const { return m_grid; }

    /// Toggles the popup of the cell at `index`.
    void toggleCell(int index);

    [[nodiscard]] bool isPopupOpen() const { return m_popupOpen; }

    [[nodiscard]] QWidget *popup() const { return m_popup; }

    [[nodiscard]] QSize sizeHint() const override { return {560, 420}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void paintCell(QPainter &painter, const QRectF &rect, const QDate &day);
    void openPopup(int index);
    void closePopup();
    [[nodiscard]] QWidget *makePopup(const QDate &day) const;
    [[nodiscard]] const std::vector<CalendarSession> &sessionsOf(const QDate &day) const;

    MonthViewGrid m_grid;
    SessionsByDay m_sessions;
    MetricsByDay m_metrics;
    int m_hovered = -1;
    bool m_popupOpen = false;
    QPointer<QWidget> m_popup;
};

} // namespace tavrolo::calendars
