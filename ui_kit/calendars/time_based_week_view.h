#pragma once

#include "ui_kit/calendars/basic_month_grid.h"
#include "ui_kit/calendars/week_view_layout.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tavrolo::calendars {

/// One day column of the week view: the hour rows and the day's session blocks painted in one
/// widget, hit-tested for the hover card.
class WeekDayColumn final : public QWidget
{
    Q_OBJECT

public:
    WeekDayColumn(QDate day,
                  std::vector<CalendarSession> sessions,
                  const WeekViewOptions &options,
                  int slotMinutes,
                  double slotHeight,
                  QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<PlacedWeekBlock> &blocks() const { return m_blocks; }

    [[nodiscard]] QSize sizeHint() const override;

signals:
    /// The pointer entered a block (its index and rectangle here), or left every block (-1).
    void blockHovered(int index, QRectF rect);
    /// A click on a block.
    void blockClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void hover(int index);

    QDate m_day;
    std::vector<CalendarSession> m_sessions;
    std::vector<PlacedWeekBlock> m_blocks;
    double m_slotHeight;
    int m_rows;
    int m_hovered = -1;
};

/// The basic calendar's week: a settings row, the day headers and seven day columns over a
/// 24-hour grid, each column scrolling on its own beside a fixed hour column. Hovering a block
/// shows its session's card in the window's overlay.
class TimeBasedWeekView final : public QWidget
{
    Q_OBJECT

public:
    TimeBasedWeekView(bool startOnMonday,
                      const common::DateTime &focusedWeek,
                      SessionsByDay sessionsByDay,
                      double slotHeight = 60.0,
                      int slotMinutes = 60,
                      QWidget *parent = nullptr);
    ~TimeBasedWeekView() override;

    [[nodiscard]] QDate weekStart() const { return m_weekStart; }

    [[nodiscard]] const WeekViewOptions &options() const { return m_options; }

    /// As a choice in the settings menu does; an unknown value changes nothing.
    void chooseSetting(const QString &value);

    /// What a click on a block does while session taps are enabled (the settings menu's
    /// option); without it blocks only show their card.
    void setOnSessionTap(std::function<void(const CalendarSession &)> onSessionTap)
    {
        m_onSessionTap = std::move(onSessionTap);
    }

    [[nodiscard]] std::vector<WeekDayColumn *> dayColumns() const;

    /// The session whose card is shown, if any.
    [[nodiscard]] std::optional<QString> hoverCardSessionId() const { return m_cardSessionId; }

private:
    void rebuild();
    void showCard(WeekDayColumn *column, int index, const QRectF &rect);
    void removeCard();

    std::function<void(const CalendarSession &)> m_onSessionTap;
    QDate m_weekStart;
    SessionsByDay m_sessions;
    double m_slotHeight;
    int m_slotMinutes;
    WeekViewOptions m_options;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    QPointer<QWidget> m_card;
    std::optional<QString> m_cardSessionId;
};

} // namespace tavrolo::calendars
