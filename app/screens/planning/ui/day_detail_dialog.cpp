/*
 * Presents one day's sessions either as a dialog of fixed size or as a page sheet, using the same
 * body widget for both. The body keeps its scroll area and time labels for its whole life and
 * replaces only the day column, once at the start and again on each calendar notification. The
 * planning and calendar states are held through guarded pointers, since they are not owned here
 * and may go away while the day is open.
 */
#include "screens/planning/ui/day_detail_dialog.h"

#include "features/planning/state/calendar_state.h"
#include "features/planning/state/planning_state.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/week_calendar_rules.h"
#include "screens/planning/ui/week_day_column.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::planning {

namespace {

constexpr int dayDetailWidth = 500;
constexpr int dayDetailHeight = 600;
// Added to the body width for the dialog's maximum: 500 + 48 = 548 px, which leaves room around
// the fixed-width body.
constexpr int dayDetailFramePadding = 48;

/// The day's hours beside its time labels, scrolling in a 600 px high body. It reads the day's
/// sessions again whenever the calendar notifies, so a move shows in its new slot.
class DayDetailBody final : public QWidget
{
public:
    DayDetailBody(const common::DateTime &day,
                  PlanningState *planning,
                  CalendarState *calendar,
                  bool asDialog)
        : m_date(day.startOfDay())
        , m_planning(planning)
        , m_calendar(calendar)
    {
        setObjectName(QStringLiteral("planning-day-detail"));
        // The dialog fixes both dimensions, while in a page sheet only the height is fixed and the
        // width follows the sheet.
        if (asDialog)
            setFixedSize(dayDetailWidth, dayDetailHeight);
        else
            setFixedHeight(dayDetailHeight);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("planning-day-detail-scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *grid = new QWidget;
        // The scroll area resizes its content to the viewport. The fixed height exempts the hours
        // from that, so they scroll vertically and only the width adapts.
        grid->setFixedHeight(static_cast<int>(std::lround(dayDetailSlotInfo.totalHeight())));
        m_row = new QHBoxLayout(grid);
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(0);
        m_row->addWidget(new WeekTimeLabelsColumn(dayDetailSlotInfo, weekTimeColumnWidth, grid));
        // Needs m_row with the time labels already in it, because the day column is appended after
        // them.
        showDay();
        scroll->setWidget(grid);
        layout->addWidget(scroll);
        // With the body as context object, Qt drops the connection when the body is destroyed, so
        // a late notification can't reach it.
        if (calendar)
            connect(calendar, &CalendarState::changed, this, [this] { showDay(); });
    }

private:
    // Builds a new column from the current sessions and swaps it for the old one. Without a
    // calendar both lists stay empty and the day shows no sessions.
    void showDay()
    {
        std::vector<CalendarPlannedSessionItem> planned;
        std::vector<CalendarTrainingSessionItem> completed;
        if (m_calendar) {
            planned = m_calendar->getPlannedSessionsForDate(m_date);
            completed = m_calendar->getTrainingSessionsForDate(m_date);
        }
        QWidget *grid = m_row->parentWidget();
        // Hover reports are the calendar page's business, not this dialog's.
        auto *column =
            new WeekDayColumn({.date = m_date,
                               .slotInfo = dayDetailSlotInfo,
                               .planningState = m_planning,
                               .calendarState = m_calendar,
                               .planned = std::move(planned),
                               .completed = std::move(completed),
                               .callbacks = weekSlotActions(this, m_planning, m_calendar)},
                              grid);
        // Later: the old column may be the one whose drop made the calendar notify.
        if (m_column) {
            // The old column leaves the layout and is hidden at once, so the two never share the
            // row while the deletion is pending.
            m_row->removeWidget(m_column);
            m_column->hide();
            m_column->deleteLater();
        }
        // Appended after the labels; the stretch gives the column all the width they leave.
        m_row->addWidget(column, 1);
        // On a refresh the grid is already visible, and Qt doesn't show a child added then by
        // itself.
        column->show();
        m_column = column;
    }

    common::DateTime m_date;
    QPointer<PlanningState> m_planning;
    QPointer<CalendarState> m_calendar;
    QHBoxLayout *m_row = nullptr;
    // Null until the first showDay(), which therefore has nothing to remove.
    QPointer<QWidget> m_column;
};

} // namespace

QCoro::Task<void> showDayDetailDialog(QWidget *context,
                                      common::DateTime day,
                                      PlanningState *planning,
                                      CalendarState *calendar)
{
    const QPointer<PlanningState> planningRef(planning);
    const QPointer<CalendarState> calendarRef(calendar);
    if (!kit::TavroloDialog::useNativePresentation(context)) {
        // The body is built right here, before any wait, so the pointers passed in can be used
        // directly.
        auto *body = new DayDetailBody(day, planning, calendar, true);
        auto shown = kit::TavroloDialog::show<bool>(
            context,
            body,
            {.title = dayDetailTitle(day.date()),
             .message = QStringLiteral("View and manage sessions for this day"),
             .maxWidth = dayDetailWidth + dayDetailFramePadding});
        co_await std::move(shown);
        co_return;
    }
    // The sheet gets a factory instead of a finished widget. It captures the guarded pointers, so
    // a state destroyed before the factory runs arrives as null, and each call creates a new body.
    const auto build = [day, planningRef, calendarRef] {
        return internal::pageSheetBody(new DayDetailBody(day, planningRef, calendarRef, false));
    };
    auto shown = kit::TavroloDialog::showPageSheet<bool>(
        context, build, {.title = QStringLiteral("Day Details")});
    co_await std::move(shown);
}

} // namespace tavrolo::planning
