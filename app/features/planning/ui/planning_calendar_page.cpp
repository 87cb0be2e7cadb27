/*
 * Builds the planning page and ties its two states to the page's lifetime. The planning state is
 * made first because the calendar state is constructed over it, and the calendar widget then
 * receives both. The settings button starts a coroutine that outlives the click, so everything it
 * touches after a wait is held through guarded pointers.
 */
#include "features/planning/ui/planning_calendar_page.h"

#include "features/planning/state/calendar_state.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/ui/internal/planning_dialog_parts.h"
#include "features/planning/ui/multi_level_calendar_widget.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "tavrolo_ui_library/kit/icons.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::planning {

PlanningCalendarPage::PlanningCalendarPage(runtime::ServiceRegistry &registry,
                                           const QString &settingsFolderPath,
                                           QWidget *parent)
    : QWidget(parent)
    , m_settingsServices(PlanningSettingsDialogServices::fromRegistry(registry, settingsFolderPath))
    , m_planning(new PlanningState(
          PlanningStateServices::fromRegistry(registry, settingsFolderPath), this))
    , m_calendar(new CalendarState(CalendarStateServices::fromRegistry(registry), m_planning, this))
{
    setObjectName(QStringLiteral("planning-page"));
    m_calendar->updatePlanningState(m_planning);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    // The stretch of 1 gives the title all spare width, which keeps the settings button at the
    // right edge.
    top->addWidget(internal::textLabel(QStringLiteral("Planning"), 22, true, this), 1);
    auto *settings = new kit::TavroloIconButton(
        kit::icons::settings,
        kit::IconButtonFrame::Borderless,
        {.onPressed =
             [self = QPointer(this)] {
                 if (self)
                     runtime::fireAndForget(self->showPlanningSettingsDialog(),
                                            QStringLiteral("planning settings"));
             },
         .tooltip = QStringLiteral("Planning settings"),
         .iconSize = 18},
        this);
    settings->setObjectName(QStringLiteral("planning-settings-button"));
    top->addWidget(settings);
    column->addLayout(top);
    m_calendarWidget = new MultiLevelCalendarWidget(m_calendar, m_planning, {}, this);
    column->addWidget(m_calendarWidget, 1);
}

PlanningCalendarPage::~PlanningCalendarPage()
{
    // The calendar state goes first because it was built over the planning state. The child
    // widgets still exist here: QWidget deletes them only after this body has run.
    m_calendar->dispose();
    m_planning->dispose();
}

QCoro::Task<void> PlanningCalendarPage::showPlanningSettingsDialog()
{
    // The page can be destroyed while the dialog is open, and `this` would then dangle when the
    // coroutine resumes. Both guards are therefore taken before the first wait and tested after
    // it.
    const QPointer<PlanningCalendarPage> self(this);
    const QPointer<PlanningState> planning = m_planning;
    auto shown =
        planning::showPlanningSettingsDialog(this, m_planning->settings(), m_settingsServices);
    const std::optional<PlanningSettings> saved = co_await std::move(shown);
    // An empty result means nothing was saved, so the state keeps its settings without a reload.
    if (!saved || !self || !planning)
        co_return;
    auto reloading = planning->reloadSettings();
    co_await std::move(reloading);
}

} // namespace tavrolo::planning
