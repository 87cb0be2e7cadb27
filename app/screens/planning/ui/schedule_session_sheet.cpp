/*
 * Lets the user plan one training session by picking a template, a day and a time. Taps on the
 * list and the two picker rows lead to selectTemplate(), setDate() and setTime(); each changes the
 * members and calls refresh(), which writes them back to the screen. The sheet has no confirm
 * button of its own: the page sheet around it runs scheduleSession(), which saves the session,
 * closes the sheet and reports the outcome on the window. The templates are read once on
 * construction, so the list isn't updated while the sheet is open.
 */
#include "screens/planning/ui/schedule_session_sheet.h"

#include "common_components/datetime/date_format_helper.h"
#include "features/planning/state/calendar_state.h"
#include "features/planning/state/planning_state.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/internal/confirming_page_sheet.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/internal/template_pick_row.h"
#include "screens/planning/ui/planning_dialog_rules.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_time_of_day_picker.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

namespace tavrolo::planning {
namespace {

using internal::textLabel;

constexpr int scheduleTemplateListHeight = 200;

/// A bordered row with an icon, a value and a forward chevron; a tap runs `onPressed`.
class SchedulePickerRow final : public QFrame
{
public:
    SchedulePickerRow(kit::Icon icon, std::function<void()> onPressed, QWidget *parent)
        : QFrame(parent)
        , m_onPressed(std::move(onPressed))
    {
        setFrameShape(QFrame::StyledPanel);
        setCursor(Qt::PointingHandCursor);
        const QColor muted = kit::ThemeService::current().app.scheme.onSurfaceVariant;
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        row->addWidget(internal::iconLabel(icon, 18, muted, this));
        m_value = textLabel(QString(), 14, false, this);
        row->addWidget(m_value, 1);
        row->addWidget(internal::iconLabel(kit::icons::chevronRight, 18, muted, this));
    }

    // Gives the sheet the label itself, so refresh() can change the text without remaking the row.
    [[nodiscard]] QLabel *value() const { return m_value; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap counts on release and only inside the row, so a press that is dragged off before
        // letting go does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && m_onPressed)
            m_onPressed();
    }

private:
    std::function<void()> m_onPressed;
    QLabel *m_value = nullptr;
};

} // namespace

// The date and time are initialised from m_setup, since the parameter has been moved from by then.
// m_setup must therefore stay declared before them in the class.
ScheduleSessionSheet::ScheduleSessionSheet(Setup setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
    , m_selectedDateTime(m_setup.initial)
    , m_selectedTime(m_setup.initial.hour(), m_setup.initial.minute())
{
    setObjectName(QStringLiteral("planning-schedule-sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);

    column->addWidget(textLabel(QStringLiteral("Select Template"), 14, true, this));
    // Every template in its order: the page's search does not apply here.
    m_templates = new internal::TemplatePickList(
        m_setup.planningState ? m_setup.planningState->templates()
                              : std::vector<TrainingSessionTemplate>{},
        QStringLiteral("planning-schedule-template-%1"),
        [self = QPointer(this)](const TrainingSessionTemplate &picked) {
            if (self)
                self->selectTemplate(picked);
        },
        this);
    m_templates->setObjectName(QStringLiteral("planning-schedule-templates"));
    m_templates->setFixedHeight(scheduleTemplateListHeight);
    column->addWidget(m_templates);

    column->addSpacing(8);
    column->addWidget(textLabel(QStringLiteral("Date"), 14, true, this));
    // Both picker rows share this guard, and their taps start coroutines on the sheet only while
    // it exists.
    const QPointer<ScheduleSessionSheet> self(this);
    auto *date = new SchedulePickerRow(
        kit::Icon{0xE063},
        [self] {
            if (self)
                runtime::fireAndForget(self->pickDate(), QStringLiteral("schedule sheet date"));
        },
        this);
    date->setObjectName(QStringLiteral("planning-schedule-date"));
    // The label belongs to its row; the sheet just keeps a pointer for refresh().
    m_dateText = date->value();
    column->addWidget(date);

    column->addSpacing(8);
    column->addWidget(textLabel(QStringLiteral("Time"), 14, true, this));
    auto *time = new SchedulePickerRow(
        kit::Icon{0xE087},
        [self] {
            if (self)
                runtime::fireAndForget(self->pickTime(), QStringLiteral("schedule sheet time"));
        },
        this);
    time->setObjectName(QStringLiteral("planning-schedule-time"));
    m_timeText = time->value();
    column->addWidget(time);
    column->addStretch(1);
    // Runs last because it writes to the list and both labels, which have to exist by now.
    refresh();
}

void ScheduleSessionSheet::selectTemplate(const TrainingSessionTemplate &picked)
{
    // A copy is kept, so the selection doesn't depend on how long the list's own entry lives.
    m_selected = picked;
    refresh();
}

void ScheduleSessionSheet::setDate(const QDate &day)
{
    // A new day keeps the chosen time: with 14:30 selected, picking the 12th gives the 12th at
    // 14:30.
    m_selectedDateTime =
        withTimeOfDay(common::DateTime::local(day.year(), day.month(), day.day()), m_selectedTime);
    refresh();
}

void ScheduleSessionSheet::setTime(const QTime &time)
{
    // Seconds are dropped, since the row shows only hours and minutes: 07:45:30 becomes 07:45.
    m_selectedTime = QTime(time.hour(), time.minute());
    // The time is held twice, alone and within the full date-time, and both must change together:
    // setDate() reads the first and scheduleSession() saves the second.
    m_selectedDateTime = withTimeOfDay(m_selectedDateTime, m_selectedTime);
    refresh();
}

void ScheduleSessionSheet::refresh()
{
    // With nothing selected yet, the list is told so explicitly by an empty value.
    m_templates->markSelected(m_selected ? std::optional(m_selected->id) : std::nullopt);
    m_dateText->setText(datetime::DateFormatHelper::formatDate(m_selectedDateTime));
    m_timeText->setText(m_selectedTime.toString(QStringLiteral("HH:mm")));
}

QCoro::Task<void> ScheduleSessionSheet::pickDate()
{
    const QPointer<ScheduleSessionSheet> self(this);
    auto picking = kit::TavroloDatePicker::show(this,
                                                {.initialDate = m_selectedDateTime.date(),
                                                 .firstDate = QDate(2000, 1, 1),
                                                 .lastDate = QDate(2100, 1, 1)});
    const std::optional<QDate> picked = co_await std::move(picking);
    // A dismissed picker gives no date and leaves the selection alone.
    if (picked && self)
        self->setDate(*picked);
}

QCoro::Task<void> ScheduleSessionSheet::pickTime()
{
    const QPointer<ScheduleSessionSheet> self(this);
    // The picker goes with its dialog: its time is kept as it changes.
    const auto chosen = std::make_shared<QTime>(m_selectedTime);
    auto *picker = new kit::TavroloTimeOfDayPicker(
        {.time = m_selectedTime,
         .onChanged = [chosen](const QTime &time) { *chosen = time; },
         .showSeconds = false});
    picker->setObjectName(QStringLiteral("planning-schedule-time-picker"));
    auto asking =
        kit::TavroloDialog::show<bool>(
            this,
            picker,
            {.title = QStringLiteral("Select time"),
             .actions =
                 std::vector<kit::TavroloDialogAction<bool>>{
                     {QStringLiteral("Cancel"), false, kit::TavroloDialogActionStyle::Cancel},
                     {QStringLiteral("OK"), true, kit::TavroloDialogActionStyle::Primary}},
             .maxWidth = 320});
    const std::optional<bool> confirmed = co_await std::move(asking);
    // Cancel gives false and a dismissal gives no value; either way the chosen time is thrown away
    // with the local.
    if (confirmed == true && self)
        self->setTime(*chosen);
}

QCoro::Task<void> ScheduleSessionSheet::scheduleSession()
{
    // Confirming without a template does nothing, and the sheet stays open so one can still be
    // picked.
    if (!m_selected || !m_setup.planningState)
        co_return;
    const QPointer<ScheduleSessionSheet> self(this);
    // The window and the after-save action are taken before the wait, because both are needed
    // after the sheet has been closed and its members may be gone.
    const QPointer<QWidget> window = this->window();
    const std::function<void()> afterSave = m_setup.afterSave;
    // Each run gets a fresh random id, so scheduling the same template for the same moment again
    // makes a separate session instead of replacing the first.
    const PlannedTrainingSession session =
        newPlannedSession(QUuid::createUuid().toString(QUuid::WithoutBraces),
                          m_selected->id,
                          m_selectedDateTime,
                          common::DateTime::now().toLocal());
    auto saving = m_setup.planningState->savePlannedSession(session);
    const bool saved = co_await std::move(saving);
    // If the sheet was closed during the save, the outcome is not reported and the after-save
    // action doesn't run.
    if (!self)
        co_return;
    // The sheet closes on success and on failure alike, before the message shows, so a failed save
    // means opening it again and choosing anew.
    kit::OverlayHost::finish(self);
    if (!window)
        co_return;
    if (saved) {
        // The action runs only after a successful save, as there is nothing new to reload
        // otherwise.
        if (afterSave)
            afterSave();
        kit::showTavroloSuccessSnackbar(window,
                                        QStringLiteral("Training session scheduled successfully"));
    } else {
        kit::showTavroloErrorSnackbar(window,
                                      QStringLiteral("Failed to schedule training session"));
    }
}

QCoro::Task<void> showScheduleSessionSheet(QWidget *context,
                                           QPointer<PlanningState> planning,
                                           QPointer<CalendarState> calendar)
{
    // The sheet opens on the day the calendar is showing, or on the present moment if there is no
    // calendar.
    const common::DateTime initial = calendar ? calendar->currentDate() : common::DateTime::now();
    // The builder and the after-save action capture guarded pointers, since the planning and
    // calendar states may go away while the sheet is open.
    auto [build, sheet] = internal::confirmingPageSheet(
        [initial, planning, calendar] {
            return new ScheduleSessionSheet(
                {.initial = initial, .planningState = planning, .afterSave = [calendar] {
                     if (calendar)
                         runtime::fireAndForget(calendar->reloadCurrentView(),
                                                QStringLiteral("reload the calendar"));
                 }});
        },
        &ScheduleSessionSheet::scheduleSession,
        QStringLiteral("schedule a session"),
        {.title = QStringLiteral("Schedule training session"),
         .initialHeightRatio = 0.85,
         .maxHeightRatio = 0.95,
         .headerAtEveryWidth = true},
        QStringLiteral("planning-schedule-confirm"));
    auto shown = kit::TavroloDialog::showPageSheet<bool>(context, build, std::move(sheet));
    // The sheet's result is ignored: scheduleSession() has already done the reload and the message
    // by itself.
    co_await std::move(shown);
}

} // namespace tavrolo::planning
