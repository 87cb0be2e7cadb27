#pragma once

#include "ui_kit/calendars/basic_calendar_model.h"
#include "ui_kit/calendars/month_view_layout.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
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

    /// What choosing a session does: its entry in the day's popup, or a double-click on its
    /// marker (on the cell of a day with one session). None leaves the sessions without one.
    void setOnSessionTap(std::function<void(const CalendarSession &)> onSessionTap)
    {
        m_onSessionTap = std::move(onSessionTap);
    }

    /// The session a double-click at `point` opens, if any.
    [[nodiscard]] const CalendarSession *sessionAt(QPointF point) const;

    [[nodiscard]] bool isPopupOpen() const { return m_popupOpen; }

    [[nodiscard]] QWidget *popup() const { return m_popup; }

    [[nodiscard]] QSize sizeHint() const override { return {560, 420}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void paintCell(QPainter &painter, const QRectF &rect, const QDate &day);
    void openPopup(int index);
    void closePopup();
    [[nodiscard]] QWidget *makePopup(const QDate &day);
    void chooseSession(const CalendarSession &session);
    [[nodiscard]] const std::vector<CalendarSession> &sessionsOf(const QDate &day) const;

    MonthViewGrid m_grid;
    SessionsByDay m_sessions;
    MetricsByDay m_metrics;
    int m_hovered = -1;
    bool m_popupOpen = false;
    QPointer<QWidget> m_popup;
    std::function<void(const CalendarSession &)> m_onSessionTap;
    /// The release that ends a double-click toggles no popup.
    bool m_skipRelease = false;
};

} // namespace tavrolo::calendars
