/*
 * Shows a basic or a progress calendar inside a frame that swaps its content between a spinner, an
 * error text and the calendar itself. The two public constructors look a controller up by the
 * widget's id and pass it to a private constructor, which hands the frame a fetch state, a build
 * function and the values to watch. A change in a watched value asks for a deferred rebuild, and
 * the rebuild makes a new calendar from what the controller holds then. Navigation in the calendar
 * goes back to the controller as a new date range, so the position shown lives there and survives
 * the swap.
 */
#include "screens/common_components/query_widgets/calendar/calendar_with_query.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "navigation/session_openers.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_merge.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/common_components/query_widgets/calendar/calendar_day_range.h"
#include "screens/common_components/query_widgets/calendar/progress_calendar_with_query_controller.h"
#include "ui_kit/calendars/basic_calendar_widget.h"
#include "ui_kit/calendars/progress_calendar_layout.h"
#include "ui_kit/calendars/progress_calendar_widget.h"
#include "ui_kit/dashboard_cards/tavrolo_error_state.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"

#include <QApplication>
#include <QVBoxLayout>

namespace tavrolo::query_widgets {

using widget_spec::BasicCalendarViewMode;

namespace {

QWidget *spinnerBox()
{
    auto *box = new QWidget;
    box->setMaximumWidth(200);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium), 0, Qt::AlignCenter);
    return box;
}

// The first moment of the day in local time, the counterpart of taking a local date from a range's
// start or end.
common::DateTime midnightOf(const QDate &day)
{
    return common::DateTime::local(day.year(), day.month(), day.day());
}

} // namespace

// Keeps the state as a bare pointer, so the subclasses hold the controller it belongs to. The
// build function already runs in here, before the subclass's own members exist, so it must work
// from what it captured and not from the subclass.
CalendarQueryFrame::CalendarQueryFrame(const CalendarFetchState *state,
                                       std::function<QWidget *()> build,
                                       const std::vector<QObject *> &watched,
                                       QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_build(std::move(build))
    , m_layout(new QVBoxLayout(this))
    , m_rebuild(this, [this] { rebuild(); })
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The cast is unchecked: whatever a subclass lists here must really be a RxNotifier. The list
    // is typed as QObject pointers so that values of different types fit in one vector.
    for (QObject *source : watched)
        connect(static_cast<runtime::RxNotifier *>(source),
                &runtime::RxNotifier::changed,
                this,
                [this] { m_rebuild.request(); });
    // The first build is direct, not deferred, so the frame has content as soon as it is
    // constructed.
    rebuild();
}

void CalendarQueryFrame::rebuild()
{
    // Null on the first run, and also if the content was deleted elsewhere, since a QPointer
    // clears itself.
    if (m_content) {
        // A focused control that goes with the old content would hand the focus on through
        // the dashboard's scroll area, which scrolls to wherever it lands; the frame keeps it.
        if (QWidget *focused = QApplication::focusWidget();
            focused && (focused == m_content || m_content->isAncestorOf(focused)))
            setFocus(Qt::OtherFocusReason);
        // deleteLater() leaves the old widget in the layout until the event loop runs. Hiding it
        // first keeps it from taking up space beside the new content meanwhile.
        m_content->hide();
        m_content->deleteLater();
    }
    // Loading is tested before the error, so a fetch in progress shows the spinner even while
    // hasError is still set from an earlier one.
    if (m_state->isLoading()) {
        m_content = spinnerBox();
        m_layout->addWidget(m_content, 1, Qt::AlignHCenter);
        return;
    }
    // The build function runs only in the state that is neither loading nor failed, so a builder
    // need not handle those two cases.
    m_content = m_state->hasError() ? new dashboard_cards::TavroloErrorText(m_state->errorMessage())
                                    : m_build();
    m_layout->addWidget(m_content, 1);
}

BasicCalendarWithQuery::BasicCalendarWithQuery(const widget_spec::TavroloWidgetSpecV2 &spec,
                                               Builder builder,
                                               runtime::ServiceRegistry &registry,
                                               QWidget *parent)
    : BasicCalendarWithQuery(
        widget_controllers::getOrCreateWidgetController<BasicCalendarQueryController>(
            spec.id(),
            [&spec, &registry] {
                // The sources are left empty on purpose: the controller is given the registry to
                // take them from.
                return std::make_shared<BasicCalendarQueryController>(
                    spec, CalendarQuerySources{}, registry);
            },
            registry),
        std::move(builder),
        registry,
        parent)
{}

// The base is initialised before m_controller, so the raw pointers for the frame are taken while
// the parameter still owns the controller; the move comes last. Reading the pointer from
// m_controller in the base's arguments would use a member that does not exist yet.
BasicCalendarWithQuery::BasicCalendarWithQuery(
    std::shared_ptr<BasicCalendarQueryController> controller,
    Builder builder,
    runtime::ServiceRegistry &registry,
    QWidget *parent)
    : CalendarQueryFrame(
        controller.get(),
        [c = controller.get(), builder = std::move(builder), services = &registry] {
            // An empty builder selects the standard view.
            return builder ? builder(*c) : calendarOf(*c, *services);
        },
        {&controller->isLoading,
         &controller->hasError,
         &controller->days,
         &controller->sessionsByDate,
         &controller->configuration},
        parent)
    , m_controller(std::move(controller))
{}

QWidget *BasicCalendarWithQuery::calendarOf(BasicCalendarQueryController &controller,
                                            runtime::ServiceRegistry &registry)
{
    // Makes one callback per view mode. The calendar reports just a start, and the mode bound here
    // decides which range that start stands for.
    const auto navigate = [&controller](BasicCalendarViewMode mode) {
        // The controller outlives the calendar: the frame holding both keeps it.
        return [c = &controller, mode](common::DateTime start) {
            c->onDateRangeChanged(basicCalendarViewRange(mode, start));
        };
    };
    // A rebuild creates a new widget that knows nothing of the old one's position, so the focus
    // comes from the controller's range. With a range starting on 1 March, the month, week and day
    // focus are all given 1 March.
    const common::DateTime shown = controller.dateRange().start;
    return new calendars::BasicCalendarWidget(
        {.configuration = controller.configuration(),
         .sessionsByDay = controller.sessionsByDate(),
         .metricsByDay = controller.dailyMetrics(),
         .focusedMonth = shown,
         .focusedWeek = shown,
         .focusedDay = shown,
         .onMonthChanged = navigate(BasicCalendarViewMode::Month),
         .onWeekChanged = navigate(BasicCalendarViewMode::Week),
         .onDayChanged = navigate(BasicCalendarViewMode::Day),
         .onSessionTap = openCompletedSession(registry)});
}

// The page is looked for when the callback is made, not at the tap. As calendarOf() calls this for
// each new calendar, a page registered later is picked up at the next rebuild. The registry must
// outlive the returned function.
std::function<void(const calendars::CalendarSession &)>
openCompletedSession(runtime::ServiceRegistry &registry)
{
    // Offered only while the session page is registered; planned sessions have no page here.
    if (!navigation::canOpenTrainingSessionDetailsById(registry))
        return {};
    // Taps on a planned session, or on one without an id, are ignored here.
    return [services = &registry](const calendars::CalendarSession &session) {
        if (session.isCompleted && !session.id.isEmpty())
            navigation::openTrainingSessionDetailsById(*services, session.id);
    };
}

// Unlike the basic calendar, no factory is passed, so nothing here can make a missing controller.
ProgressCalendarWithQuery::ProgressCalendarWithQuery(const widget_spec::TavroloWidgetSpecV2 &spec,
                                                     Builder builder,
                                                     runtime::ServiceRegistry &registry,
                                                     QWidget *parent)
    : ProgressCalendarWithQuery(
        widget_controllers::getWidgetController<ProgressCalendarWithQueryController>(spec.id(),
                                                                                     registry),
        std::move(builder),
        parent)
{}

ProgressCalendarWithQuery::ProgressCalendarWithQuery(
    std::shared_ptr<ProgressCalendarWithQueryController> controller,
    Builder builder,
    QWidget *parent)
    : CalendarQueryFrame(
        controller.get(),
        [c = controller.get(), builder = std::move(builder)] {
            return builder ? builder(*c) : calendarOf(*c);
        },
        {&controller->isLoading,
         &controller->hasError,
         &controller->inputs,
         &controller->configuration},
        parent)
    , m_controller(std::move(controller))
{}

// Static, and dependent on the controller alone, so a custom builder can call it too, for instance
// to switch the year toggle on. The frame's default build leaves the toggle off.
QWidget *ProgressCalendarWithQuery::calendarOf(ProgressCalendarWithQueryController &controller,
                                               bool showYearToggle)
{
    // A local copy: setting the toggle on it leaves the controller's configuration, which the
    // frame watches, unchanged.
    calendars::ProgressCalendarConfiguration configuration = controller.configuration();
    configuration.showYearToggle = showYearToggle;
    std::vector<calendars::ProgressCalendarInput> inputs;
    for (const CalendarInput &input : controller.inputs())
        inputs.push_back(input.toViewInput());
    const widget_spec::DateTimeRange range = controller.dateRange();
    // The widget works in whole local days, both ends included. Converting to local time before
    // taking the date matters for a range held in UTC: midnight of 1 March at UTC+2 is still 28
    // February, 22:00, in UTC.
    auto *calendar = new calendars::ProgressCalendarWidget(
        configuration,
        std::move(inputs),
        {range.start.toLocal().date(), range.end.toLocal().date()},
        [c = &controller](calendars::LocalDayRange shown) {
            // Turns the days back into moments, ending one second before the midnight after the
            // last day: 1 to 31 March becomes 1 March 00:00:00 to 31 March 23:59:59. Taking the
            // next day's midnight, instead of adding 24 hours, stays right on days when the clocks
            // change.
            c->onViewRangeChanged(
                {midnightOf(shown.first),
                 midnightOf(shown.last.addDays(1)).subtract(std::chrono::seconds(1))});
        });
    calendar->setUseImperialUnits(controller.usesImperialUnits());
    return calendar;
}

} // namespace tavrolo::query_widgets
