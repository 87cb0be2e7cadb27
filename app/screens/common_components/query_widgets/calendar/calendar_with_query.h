#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/calendar/calendar_editor_frame.h"
#include "screens/common_components/query_widgets/calendar/calendar_query_sources.h"
#include "ui_kit/calendars/basic_calendar_model.h"
#include "ui_kit/kit/deferred_run.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace tavrolo::query_widgets {

class BasicCalendarQueryController;
class ProgressCalendarWithQueryController;

/// What choosing a session in the basic calendar does: a completed session opens on its page;
/// none while the registry has no such page.
[[nodiscard]] std::function<void(const calendars::CalendarSession &)>
openCompletedSession(runtime::ServiceRegistry &registry);

/// A spinner while loading, the error text after a failure, else the built content; rebuilt
/// after any change of what it watches, one turn later (a rebuild may be asked for from inside
/// the content it replaces).
class CalendarQueryFrame : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] QWidget *content() const { return m_content; }

protected:
    CalendarQueryFrame(const CalendarFetchState *state,
                       std::function<QWidget *()> build,
                       const std::vector<QObject *> &watched,
                       QWidget *parent);

private:
    void rebuild();

    const CalendarFetchState *m_state;
    std::function<QWidget *()> m_build;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_content;
    kit::DeferredRun m_rebuild;
};

/// The basic calendar of a widget: the controller registered under its id (made from the
/// definition when none is) drives the frame; the builder makes the calendar, by default the
/// basic calendar view with its navigation wired to the controller.
class BasicCalendarWithQuery final : public CalendarQueryFrame
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget *(BasicCalendarQueryController &)>;

    BasicCalendarWithQuery(const widget_spec::TavroloWidgetSpecV2 &spec,
                           Builder builder,
                           runtime::ServiceRegistry &registry,
                           QWidget *parent = nullptr);

    /// The basic calendar view of the controller's data; a session chosen in it opens on the
    /// registry's session page.
    [[nodiscard]] static QWidget *calendarOf(BasicCalendarQueryController &controller,
                                             runtime::ServiceRegistry &registry);

private:
    BasicCalendarWithQuery(std::shared_ptr<BasicCalendarQueryController> controller,
                           Builder builder,
                           runtime::ServiceRegistry &registry,
                           QWidget *parent);

    std::shared_ptr<BasicCalendarQueryController> m_controller;
};

/// The progress calendar of a widget whose controller is registered under its id (it must be).
class ProgressCalendarWithQuery final : public CalendarQueryFrame
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget *(ProgressCalendarWithQueryController &)>;

    ProgressCalendarWithQuery(const widget_spec::TavroloWidgetSpecV2 &spec,
                              Builder builder,
                              runtime::ServiceRegistry &registry,
                              QWidget *parent = nullptr);

    /// The progress calendar view of the controller's days; the year toggle as given.
    [[nodiscard]] static QWidget *calendarOf(ProgressCalendarWithQueryController &controller,
                                             bool showYearToggle = false);

private:
    ProgressCalendarWithQuery(std::shared_ptr<ProgressCalendarWithQueryController> controller,
                              Builder builder,
                              QWidget *parent);

    std::shared_ptr<ProgressCalendarWithQueryController> m_controller;
};

} // namespace tavrolo::query_widgets
