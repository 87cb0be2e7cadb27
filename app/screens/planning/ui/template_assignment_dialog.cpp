/*
 * Builds and runs the form that puts a training template on a day at a chosen time, or gives an
 * existing planned session a new time. The constructor lays out the template choice, the fixed
 * date and the time picker; selectTemplate() and setTime() change the selection, and refresh()
 * brings the widgets in line with it. scheduleSession() awaits the write through PlanningState,
 * closes the form and shows the outcome. showTemplateAssignmentDialog() wraps the same widget in a
 * dialog or a page sheet, and asDialog tells the widget which of the two it sits in.
 */
#include "screens/planning/ui/template_assignment_dialog.h"

#include "common_components/datetime/date_format_helper.h"
#include "features/planning/state/planning_state.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/sport_type_icon.h"
#include "screens/planning/ui/internal/confirming_page_sheet.h"
#include "screens/planning/ui/internal/dialog_actions.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/internal/template_pick_row.h"
#include "screens/planning/ui/planning_dialog_rules.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_time_of_day_picker.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

namespace tavrolo::planning {
namespace {

using internal::pick;
using internal::textLabel;

// Fixed on the body only in dialog form; in a page sheet the widget keeps a flexible width.
constexpr int assignmentWidth = 480;
constexpr int listHeight = 220;

QString assignmentTitle()
{
    return pick(u"Schedule training session", u"Ajoita harjoitus");
}

QString descriptionOf(const common::DateTime &day)
{
    return pick(u"Schedule a training session for ", u"Ajoita harjoitus päivälle ")
           + datetime::DateFormatHelper::formatDate(day);
}

/// A box with a value that cannot be changed here.
QWidget *valueBox(const QString &text, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(textLabel(text, 14, false, box));
    return box;
}

} // namespace

// The initializers read m_setup, not the moved-from parameter, which works because m_setup is
// declared first in the class. The selected date-time keeps the seconds of the given day until
// setTime() runs, while the picker's time starts without them.
TemplateAssignmentDialog::TemplateAssignmentDialog(Setup setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
    , m_selected(m_setup.preselectedTemplate)
    , m_selectedDateTime(m_setup.day)
    , m_selectedTime(m_setup.day.hour(), m_setup.day.minute())
{
    setObjectName(QStringLiteral("template-assignment-dialog"));
    if (m_setup.asDialog)
        setFixedWidth(assignmentWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!m_setup.asDialog) {
        // The dialog frame shows the description itself.
        column->addWidget(textLabel(descriptionOf(m_setup.day), 14, false, this));
        column->addSpacing(8);
    }

    // With a preselected template the form shows one card and m_templates stays null, so code that
    // touches the list has to check it first.
    if (m_setup.preselectedTemplate) {
        auto *card = new QFrame(this);
        card->setObjectName(QStringLiteral("assignment-template-card"));
        card->setFrameShape(QFrame::StyledPanel);
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(4, 4, 4, 4);
        cardLayout->addWidget(
            new internal::TemplatePickRow(*m_setup.preselectedTemplate, false, true, {}, card));
        column->addWidget(card);
    } else {
        column->addWidget(textLabel(pick(u"Select template", u"Valitse malli"), 14, true, this));
        // A missing planning state gives an empty list, which then leads to the same message as
        // having no templates.
        m_templates = new internal::TemplatePickList(
            m_setup.planningState ? m_setup.planningState->templates()
                                  : std::vector<TrainingSessionTemplate>{},
            QStringLiteral("assignment-template-%1"),
            [self = QPointer(this)](const TrainingSessionTemplate &picked) {
                if (self)
                    self->selectTemplate(picked);
            },
            this);
        m_templates->setObjectName(QStringLiteral("assignment-template-list"));
        m_templates->setFixedHeight(listHeight);
        column->addWidget(m_templates);
        // Without templates the list would stand as an empty box: say why Schedule stays off.
        if (m_templates->rowCount() == 0) {
            auto *none = textLabel(pick(u"No templates yet.", u"Ei vielä malleja."),
                                   14,
                                   false,
                                   m_templates->rowsWidget());
            none->setObjectName(QStringLiteral("assignment-no-templates"));
            none->setWordWrap(true);
            m_templates->addBelowRows(none);
        }
    }

    column->addSpacing(4);
    column->addWidget(textLabel(pick(u"Date", u"Päivämäärä"), 14, true, this));
    column->addWidget(valueBox(datetime::DateFormatHelper::formatDate(m_selectedDateTime), this));
    column->addSpacing(4);
    column->addWidget(textLabel(pick(u"Time", u"Aika"), 14, true, this));
    // The picker is a child of this widget and is destroyed with it, which is why its callback can
    // hold a plain this.
    auto *time = new kit::TavroloTimeOfDayPicker(
        {.time = m_selectedTime,
         .onChanged = [this](const QTime &picked) { setTime(picked); },
         .showSeconds = false},
        this);
    time->setObjectName(QStringLiteral("assignment-time"));
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(time);
    timeRow->addStretch(1);
    column->addLayout(timeRow);

    // The action row gets scheduleSession() as a member pointer, so the button and the page
    // sheet's confirm run the same coroutine and share its guards.
    const internal::DialogActions actions =
        internal::dialogActions(this,
                                {.cancel = pick(u"Cancel", u"Peruuta"),
                                 .cancelName = QStringLiteral("assignment-cancel"),
                                 .primary = pick(u"Schedule", u"Ajoita"),
                                 .primaryName = QStringLiteral("assignment-schedule"),
                                 .task = QStringLiteral("schedule session")},
                                &TemplateAssignmentDialog::scheduleSession,
                                column,
                                m_setup.asDialog);
    // Both pointers must be set before refresh(), which dereferences them without a check in
    // dialog and sheet form alike.
    m_schedule = actions.primary;
    m_spinner = actions.spinner;
    refresh();
}

void TemplateAssignmentDialog::selectTemplate(const TrainingSessionTemplate &picked)
{
    // A preselected template is final: a pick from elsewhere must not replace what the card shows.
    if (m_setup.preselectedTemplate)
        return;
    m_selected = picked;
    refresh();
}

void TemplateAssignmentDialog::setTime(const QTime &time)
{
    // Rebuilding the time from hour and minute drops the seconds, so 07:30:45 is scheduled as
    // 07:30:00.
    m_selectedTime = QTime(time.hour(), time.minute());
    m_selectedDateTime = withTimeOfDay(m_selectedDateTime, m_selectedTime);
}

void TemplateAssignmentDialog::refresh()
{
    // An empty optional clears the mark; the list exists only when no template was preselected.
    if (m_templates)
        m_templates->markSelected(m_selected ? std::optional(m_selected->id) : std::nullopt);
    // The button needs a selection to be enabled, and while a save is running it gives way to the
    // spinner. Call this after each change to m_selected or m_loading.
    m_schedule->setEnabled(m_selected.has_value());
    m_schedule->setVisible(!m_loading);
    m_spinner->setVisible(m_loading);
}

QCoro::Task<void> TemplateAssignmentDialog::scheduleSession()
{
    // The loading check turns a second confirm into a no-op while the first is still waiting, so
    // one form cannot store the session twice.
    if (!m_selected || m_loading)
        co_return;
    // The widget can be destroyed while the coroutine is suspended. Whatever is needed after a
    // co_await is therefore a local copy or goes through self, never through this or a member.
    const QPointer<TemplateAssignmentDialog> self(this);
    const QPointer<PlanningState> planning = m_setup.planningState;
    const bool editing = m_setup.existingSession.has_value();
    const common::DateTime scheduled = m_selectedDateTime;
    m_loading = true;
    refresh();
    // Stays false when the planning state is gone: neither branch runs, and the form closes with
    // the error outcome.
    bool succeeded = false;
    if (planning && !editing) {
        const PlannedTrainingSession made =
            newPlannedSession(QUuid::createUuid().toString(QUuid::WithoutBraces),
                              m_selected->id,
                              scheduled,
                              common::DateTime::now());
        // Copied before the wait because m_setup dies with the widget. The callback runs ahead of
        // the self check, so the caller is told of the save even if the form has vanished
        // meanwhile.
        const std::function<void()> onScheduled = m_setup.onScheduled;
        auto saving = planning->savePlannedSession(made);
        succeeded = co_await std::move(saving);
        if (onScheduled)
            onScheduled();
    } else if (planning) {
        auto updating = planning->updatePlannedSession(
            rescheduledSession(*m_setup.existingSession, scheduled, common::DateTime::now()));
        succeeded = co_await std::move(updating);
    }
    if (!self)
        co_return;
    // Looked up before the form is finished, since the snackbar needs a window that outlives the
    // form.
    const QPointer<QWidget> window = self->window();
    kit::OverlayHost::finish(self);
    if (window)
        kit::showTavroloSnackbar(window,
                                 scheduleOutcomeText(editing, succeeded),
                                 succeeded ? kit::SnackbarType::Success : kit::SnackbarType::Error);
    // Closing may already have destroyed the widget, hence the second check. If it still exists,
    // it leaves the loading state and can be used again.
    if (self) {
        self->m_loading = false;
        self->refresh();
    }
}

QCoro::Task<void>
showTemplateAssignmentDialog(QWidget *context,
                             std::function<void()> onScheduled,
                             PlanningState *planningState,
                             common::DateTime date,
                             std::optional<PlannedTrainingSession> existingSession,
                             std::optional<TrainingSessionTemplate> preselectedTemplate)
{
    TemplateAssignmentDialog::Setup setup{.day = date,
                                          .planningState = planningState,
                                          .preselectedTemplate = std::move(preselectedTemplate),
                                          .existingSession = std::move(existingSession),
                                          .onScheduled = std::move(onScheduled)};
    if (!kit::TavroloDialog::useNativePresentation(context)) {
        // The content gets its own copy of the setup, with asDialog still at its default of true.
        auto *content = new TemplateAssignmentDialog(setup);
        auto shown = kit::TavroloDialog::show<bool>(context,
                                                    content,
                                                    {.title = assignmentTitle(),
                                                     .message = descriptionOf(date),
                                                     .maxWidth = assignmentWidth + 48});
        co_await std::move(shown);
        co_return;
    }
    // Must come before the lambda below, which captures setup by value; changed later, the sheet's
    // body would still be built as a dialog.
    setup.asDialog = false;
    // The sheet builds its body through the factory and runs scheduleSession() on it from the
    // header's confirm.
    auto [build, sheet] =
        internal::confirmingPageSheet([setup] { return new TemplateAssignmentDialog(setup); },
                                      &TemplateAssignmentDialog::scheduleSession,
                                      QStringLiteral("schedule session"),
                                      {.title = assignmentTitle()});
    auto shown = kit::TavroloDialog::showPageSheet<bool>(context, build, std::move(sheet));
    co_await std::move(shown);
}

} // namespace tavrolo::planning
