/*
 * Lays out the narrow planning view as one column of header, load card and calendar, with the
 * speed dial floating above it. The header's buttons change the calendar state directly; its
 * change signal comes back through syncCalendar, which renews the title and swaps the calendar
 * widget when the mode calls for another one. The sheets run as tasks that nobody waits for. Both
 * states belong to the caller and are held through guarded pointers.
 */
#include "screens/planning/ui/planning_mobile_layout.h"

#include "features/planning/state/calendar_state.h"
#include "features/planning/state/planning_state.h"
#include "navigation/speed_dial_fab.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/load_projection_card.h"
#include "screens/planning/ui/month_calendar_view.h"
#include "screens/planning/ui/planning_settings_sheet.h"
#include "screens/planning/ui/planning_templates_sheet.h"
#include "screens/planning/ui/schedule_session_sheet.h"
#include "screens/planning/ui/week_calendar_view.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tavrolo::planning {

namespace {

constexpr kit::Icon mobileTemplatesIcon{0xE100};
constexpr kit::Icon mobileCreateTemplateIcon{0xE0C9};
constexpr kit::Icon mobileScheduleIcon{0xE2BC};

/// The calendar's title, cut with an ellipsis; a tap runs `onPressed`.
class TappableTitle final : public QLabel
{
public:
    TappableTitle(std::function<void()> onPressed, QWidget *parent)
        : QLabel(parent)
        , m_onPressed(std::move(onPressed))
    {
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
        setMinimumWidth(40);
        // The Ignored policy keeps a long title from widening the header: the label takes the
        // width the row has left, down to the minimum of 40.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QFont font = kit::ThemeService::current().app.text.titleMedium.font();
        font.setBold(true);
        setFont(font);
    }

    void setTitle(const QString &title)
    {
        // The uncut title is kept apart because the label's own text may already be shortened;
        // cutting that again could never bring letters back when the label grows. Screen readers
        // get the full title.
        m_full = title;
        setAccessibleName(title);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // The cut depends on the width, so each resize starts again from the full title.
        elide();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release has to fall inside the label, so a press that is dragged off the title does
        // nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && m_onPressed)
            m_onPressed();
    }

private:
    void elide() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width())); }

    std::function<void()> m_onPressed;
    QString m_full;
};

} // namespace

PlanningMobileLayout::PlanningMobileLayout(PlanningState &planning,
                                           CalendarState &calendar,
                                           PlanningMobileActions actions,
                                           QWidget *parent)
    : QWidget(parent)
    , m_planning(&planning)
    , m_calendar(&calendar)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("planning-mobile-layout"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(6);
    column->addWidget(buildHeader());
    auto *card = new planning_ui::PlanningLoadProjectionCard(
        planning, {.initiallyExpanded = false, .compact = true}, this);
    card->setObjectName(QStringLiteral("planning-load-card"));
    column->addWidget(card);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    // This part starts empty and is filled by syncCalendar; the stretch gives it the height that
    // the header and the card leave.
    column->addLayout(m_content, 1);

    const QPointer<PlanningMobileLayout> self(this);
    // The dial is a child of the layout but not part of the column, so it takes no room there and
    // placeSpeedDial has to position it. Its actions check the guarded pointer before they touch
    // the layout.
    m_speedDial =
        new navigation::SpeedDialFab({{.icon = mobileCreateTemplateIcon,
                                       .action =
                                           [self](QWidget *) {
                                               if (self && self->m_actions.onCreateTemplate)
                                                   self->m_actions.onCreateTemplate();
                                           }},
                                      {.icon = mobileScheduleIcon,
                                       .action =
                                           [self](QWidget *) {
                                               if (self)
                                                   self->showScheduleSessionSheet();
                                           }}},
                                     runtime::Clock::shared(),
                                     this);
    m_speedDial->setObjectName(QStringLiteral("planning-speed-dial"));

    connect(&calendar, &CalendarState::changed, this, [this] { syncCalendar(); });
    // The first sync builds the calendar view. It has to come after the title, the content layout
    // and the dial exist, since it uses all three.
    syncCalendar();
}

QWidget *PlanningMobileLayout::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("planning-mobile-header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The step buttons and the title hold the calendar itself, not this layout; the new title
    // arrives through the change signal.
    const QPointer<CalendarState> calendar = m_calendar;
    row->addWidget(internal::iconButton(
        kit::icons::chevronLeft,
        QStringLiteral("Previous"),
        QStringLiteral("planning-mobile-previous"),
        [calendar] {
            if (calendar)
                calendar->navigatePrevious();
        },
        header,
        20));
    auto *title = new TappableTitle(
        [calendar] {
            if (calendar)
                calendar->goToToday();
        },
        header);
    title->setObjectName(QStringLiteral("planning-mobile-title"));
    // syncCalendar casts this pointer back to TappableTitle, so no other kind of label may be
    // stored here.
    m_title = title;
    row->addWidget(title, 1);
    row->addWidget(internal::iconButton(
        kit::icons::chevronRight,
        QStringLiteral("Next"),
        QStringLiteral("planning-mobile-next"),
        [calendar] {
            if (calendar)
                calendar->navigateNext();
        },
        header,
        20));
    const QPointer<PlanningMobileLayout> self(this);
    row->addSpacing(8);
    row->addWidget(internal::iconButton(
        mobileTemplatesIcon,
        QStringLiteral("Templates"),
        QStringLiteral("planning-mobile-templates"),
        [self] {
            if (self)
                self->showTemplatesSheet();
        },
        header,
        20));
    row->addSpacing(8);
    row->addWidget(internal::iconButton(
        kit::icons::settings,
        QStringLiteral("Settings"),
        QStringLiteral("planning-mobile-settings"),
        [self] {
            if (self)
                self->showSettingsSheet();
        },
        header,
        20));
    return header;
}

void PlanningMobileLayout::syncCalendar()
{
    // The page disposes the calendar while this layout still exists, so a change that arrives
    // after that is ignored.
    if (!m_calendar || !m_planning || m_calendar->isDisposed())
        return;
    static_cast<TappableTitle *>(m_title)->setTitle(m_calendar->displayTitle());
    const bool week = m_calendar->viewMode() == CalendarViewMode::week;
    // The remembered mode starts empty, which equals neither true nor false, so the first call
    // always builds a view. Later a step from one month to the next changes the title only, and
    // the existing widget stays.
    if (m_showsWeek == week)
        return;
    m_showsWeek = week;
    // The old view is hidden at once but deleted later, so that a handler still running inside it
    // can finish when the mode change started there.
    if (m_view) {
        m_content->removeWidget(m_view);
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = week ? makeWeekCalendarView(*m_planning, *m_calendar, this)
                  : makeMonthCalendarView(*m_planning, *m_calendar, false, this);
    m_content->addWidget(m_view, 1);
    m_view->show();
    // A newly created child lies above its older siblings and would cover the dial.
    m_speedDial->raise();
}

void PlanningMobileLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSpeedDial();
}

void PlanningMobileLayout::placeSpeedDial()
{
    // A widget without a usable size hint keeps its present size.
    const QSize size =
        m_speedDial->sizeHint().isValid() ? m_speedDial->sizeHint() : m_speedDial->size();
    m_speedDial->resize(size);
    // The dial sits 8 pixels in from the right and bottom edges: one of 56 by 56 in a layout of
    // 400 by 700 goes to (336, 636).
    m_speedDial->move(width() - size.width() - 8, height() - size.height() - 8);
    m_speedDial->raise();
}

void PlanningMobileLayout::showTemplatesSheet()
{
    const QPointer<PlanningMobileLayout> self(this);
    // The callbacks are passed on without being moved out of the stored actions, so the sheet can
    // be opened again.
    runtime::fireAndForget(showPlanningTemplatesSheet(this,
                                                      m_planning,
                                                      {.onCreate = m_actions.onCreateTemplate,
                                                       .onRefresh = m_actions.onRefreshTemplates,
                                                       .onEdit = m_actions.onEditTemplate,
                                                       .onTemplateMenu = m_actions.onTemplateMenu,
                                                       .database = m_actions.database}),
                           QStringLiteral("planning templates sheet"));
}

void PlanningMobileLayout::showSettingsSheet()
{
    runtime::fireAndForget(showPlanningSettingsSheet(this, m_actions.settingsServices, m_planning),
                           QStringLiteral("planning settings sheet"));
}

void PlanningMobileLayout::showScheduleSessionSheet()
{
    // The namespace is needed here: the method of the same name hides the free function, and an
    // unqualified call would find only the method, which takes no arguments.
    runtime::fireAndForget(planning::showScheduleSessionSheet(this, m_planning, m_calendar),
                           QStringLiteral("schedule session sheet"));
}

} // namespace tavrolo::planning
