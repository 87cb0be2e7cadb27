/*
 * Builds the week view as a painted header row above a scrolling grid of time labels and seven day
 * columns. A change of the calendar state, or a resize that picks other slots, requests a deferred
 * rebuild, which hides the old content, reads the week and its sessions again and creates new
 * widgets. The scroll position is carried over to the new grid. An event filter on the scroll bar
 * keeps the painted header columns in line with the laid-out ones below.
 */
#include "screens/planning/ui/week_calendar_view.h"

#include "features/planning/state/calendar_state.h"
#include "features/planning/state/planning_page_hover_state.h"
#include "features/planning/state/planning_state.h"
#include "screens/planning/ui/week_calendar_rules.h"
#include "screens/planning/ui/week_day_column.h"
#include "ui_kit/kit/deferred_run.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace tavrolo::planning {

namespace {

constexpr int weekDayCount = 7;

struct WeekHeaderDay
{
    common::DateTime date;
    bool isToday = false;
};

/// Day names and dates above the seven columns; today's is tinted and in the primary colour.
class WeekCalendarDayHeaderRow final : public QWidget
{
public:
    WeekCalendarDayHeaderRow(std::array<WeekHeaderDay, weekDayCount> days, QWidget *parent)
        : QWidget(parent)
        , m_days(std::move(days))
    {
        setObjectName(QStringLiteral("planning-week-header"));
        setFixedHeight(static_cast<int>(weekHeaderRowHeight));
    }

    /// Keeps the columns above the grid's when the grid shows a scroll bar.
    void setTrailingGap(int gap)
    {
        m_trailingGap = gap;
        update();
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const auto &theme = kit::ThemeService::current().app;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Repeats the grid's layout by hand: a fixed time column, then seven equal shares of what
        // the scroll bar leaves. At a width of 774 with a bar of 14, 700 px remain, so each column
        // is 100 wide and the fourth starts at 360.
        const double columns = width() - weekTimeColumnWidth - m_trailingGap;
        const double columnWidth = columns / weekDayCount;
        QFont nameFont = theme.text.labelMedium.font();
        QFont dayFont = theme.text.titleMedium.withWeight(600).font();
        for (int i = 0; i < weekDayCount; ++i) {
            const WeekHeaderDay &day = m_days[static_cast<std::size_t>(i)];
            const QRectF box(weekTimeColumnWidth + i * columnWidth, 0, columnWidth, height());
            if (day.isToday) {
                QColor tint = theme.scheme.primary;
                tint.setAlphaF(0.12F);
                painter.setPen(Qt::NoPen);
                painter.setBrush(tint);
                painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 8, 8);
            }
            const QColor nameColour =
                day.isToday ? theme.scheme.primary : theme.scheme.onSurfaceVariant;
            const QColor dayColour = day.isToday ? theme.scheme.primary : theme.scheme.onSurface;
            painter.setFont(nameFont);
            painter.setPen(nameColour);
            // The name comes from the position and the number below it from the date, so the first
            // entry has to be a Monday for the two to agree.
            painter.drawText(
                QRectF(box.left(), 6, box.width(), 20), Qt::AlignCenter, shortWeekdayName(i + 1));
            painter.setFont(dayFont);
            painter.setPen(dayColour);
            painter.drawText(QRectF(box.left(), 26, box.width(), 28),
                             Qt::AlignCenter,
                             QString::number(day.date.day()));
        }
    }

private:
    std::array<WeekHeaderDay, weekDayCount> m_days;
    int m_trailingGap = 0;
};

/// Seven day columns of the calendar's current week under their header, beside the times; the
/// grid is rebuilt on every change of the calendar state and when its height picks other slots.
class WeekCalendarView final : public QWidget
{
public:
    WeekCalendarView(PlanningState &planning, CalendarState &calendar, QWidget *parent)
        : QWidget(parent)
        , m_planning(&planning)
        , m_calendar(&calendar)
    {
        setObjectName(QStringLiteral("planning-week-view"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        connect(&calendar, &CalendarState::changed, this, &WeekCalendarView::scheduleRebuild);
        // The height is not yet the laid-out one here, so this first build may pick the wrong
        // slots; resizeEvent then asks for another.
        rebuild();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Resizes that keep the same slots need no new widgets, since the layouts stretch the
        // columns on their own.
        if (weekGridSlotInfo(height()) != m_slotInfo)
            scheduleRebuild();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The bar appears, goes or changes width only as the scroll area lays itself out, after
        // rebuild has returned. A bar from a replaced grid no longer matches m_scroll, so its late
        // events leave the new header alone.
        if (m_scroll && watched == m_scroll->verticalScrollBar()
            && (event->type() == QEvent::Show || event->type() == QEvent::Hide
                || event->type() == QEvent::Resize))
            placeHeader();
        return QWidget::eventFilter(watched, event);
    }

private:
    void scheduleRebuild()
    {
        // Deferred: the change may come from a click inside the grid being replaced.
        m_rebuild.request();
    }

    void placeHeader()
    {
        if (!m_header || !m_scroll)
            return;
        const QScrollBar *bar = m_scroll->verticalScrollBar();
        m_header->setTrailingGap(bar->isVisible() ? bar->width() : 0);
    }

    void rebuild()
    {
        if (!m_calendar || !m_planning)
            return;
        // -1 marks the first build, where there is no position to restore; 0 is a real position.
        const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : -1;
        if (m_content) {
            // A drag or click inside the old grid may still be on the stack.
            m_content->hide();
            m_content->deleteLater();
        }
        m_slotInfo = weekGridSlotInfo(height());
        m_content = new QWidget(this);
        auto *column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(static_cast<int>(weekHeaderGap));

        const common::DateTime monday = m_calendar->currentWeek();
        // Read once, so all seven days are compared with the same date even around midnight.
        const QDate today = common::DateTime::now().date();
        std::array<WeekHeaderDay, weekDayCount> days;
        for (int i = 0; i < weekDayCount; ++i) {
            const common::DateTime date = monday.addCalendarDays(i);
            days[static_cast<std::size_t>(i)] = {date, date.date() == today};
        }
        m_header = new WeekCalendarDayHeaderRow(days, m_content);
        column->addWidget(m_header);

        m_scroll = new QScrollArea(m_content);
        m_scroll->setObjectName(QStringLiteral("planning-week-scroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        // The grid follows the viewport's width, while its fixed height (1440 px for hour slots,
        // 3840 for half hours) makes it scroll.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->verticalScrollBar()->installEventFilter(this);
        auto *grid = new QWidget;
        grid->setObjectName(QStringLiteral("planning-week-grid"));
        grid->setFixedHeight(static_cast<int>(std::lround(m_slotInfo.totalHeight())));
        auto *row = new QHBoxLayout(grid);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new WeekTimeLabelsColumn(m_slotInfo, weekTimeColumnWidth, grid));
        // The view is the owner passed to the actions, not a cell: it outlives a rebuild, so
        // dialogs and messages started from a slot still have a parent afterwards.
        WeekDayColumnCallbacks callbacks = weekSlotActions(this, m_planning, m_calendar);
        const QPointer<WeekCalendarView> self(this);
        callbacks.onHover = [self](QWidget *, const common::DateTime &date, bool entering) {
            if (!self)
                return;
            // Looked up on each hover rather than kept, and null when no such state is found above
            // the view; the hover is then dropped.
            PlanningPageHoverState *hover = PlanningPageHoverState::above(self);
            if (!hover)
                return;
            hover->onCalendarDayHover(entering ? std::optional(date.startOfDay()) : std::nullopt);
        };
        for (const WeekHeaderDay &day : days) {
            // Equal stretch factors give the seven columns the same width, which the header's
            // arithmetic relies on.
            row->addWidget(
                new WeekDayColumn({.date = day.date,
                                   .slotInfo = m_slotInfo,
                                   .planningState = m_planning,
                                   .calendarState = m_calendar,
                                   .planned = m_calendar->getPlannedSessionsForDate(day.date),
                                   .completed = m_calendar->getTrainingSessionsForDate(day.date),
                                   .callbacks = callbacks},
                                  grid),
                1);
        }
        // The scroll area takes ownership here, which is why the grid was made without a parent.
        m_scroll->setWidget(grid);
        column->addWidget(m_scroll, 1);
        static_cast<QVBoxLayout *>(layout())->addWidget(m_content);
        m_content->show();
        if (scrolled >= 0) {
            // The range is known only once the new grid is laid out.
            QScrollBar *bar = m_scroll->verticalScrollBar();
            // With the bar as context the call is dropped if another rebuild deletes it first. The
            // value is in pixels and the bar clamps it to its range, so it ends at 0 when the new
            // grid fits without scrolling.
            QTimer::singleShot(0, bar, [bar, scrolled] { bar->setValue(scrolled); });
        }
        placeHeader();
    }

    // Neither state is owned; the pointers turn null when one is destroyed, and rebuild then
    // leaves the view as it is.
    QPointer<PlanningState> m_planning;
    QPointer<CalendarState> m_calendar;
    // The slots of the grid now shown, against which resizeEvent compares.
    TimeSlotInfo m_slotInfo{};
    QPointer<QWidget> m_content;
    QPointer<WeekCalendarDayHeaderRow> m_header;
    QPointer<QScrollArea> m_scroll;
    kit::DeferredRun m_rebuild{this, [this] { rebuild(); }};
};

} // namespace

// The parent owns the view; without one the caller does.
QWidget *makeWeekCalendarView(PlanningState &planning, CalendarState &calendar, QWidget *parent)
{
    return new WeekCalendarView(planning, calendar, parent);
}

} // namespace tavrolo::planning
