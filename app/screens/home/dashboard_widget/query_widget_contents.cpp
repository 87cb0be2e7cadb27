/*
 * Maps the query-driven widget views to the functions that build their content. For calendars,
 * single values and the clock graph, the builder binds the spec to the tile's tag, and that bound
 * id ties view and controller together. Chart, table and progress bar receive the plain spec and
 * the tag separately. Except for the basic calendar, the builders here that bind the spec
 * themselves set up the controller before they create the view.
 */
#include "screens/home/dashboard_widget/query_widget_contents.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/common_components/query_widgets/calendar/calendar_with_query.h"
#include "screens/common_components/query_widgets/calendar/progress_calendar_with_query_controller.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query_controller.h"
#include "screens/common_components/query_widgets/query/query_value_with_query.h"
#include "screens/common_components/query_widgets/query/text_query_widget_controller.h"
#include "screens/home/dashboard_widget/graph_widget_content.h"
#include "screens/home/dashboard_widget/list_widget_content.h"
#include "screens/home/dashboard_widget/progress_bar_widget_content.h"
#include "screens/home/dashboard_widget/widget_content_bindings.h"
#include "ui_kit/clock_graph/clock_graph_widget.h"

#include <QVBoxLayout>

namespace tavrolo::home {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

namespace {

/// The controller of class T under the content's tag, made from the definition when none is.
template<typename T>
std::shared_ptr<T> controllerFor(const WidgetContentInputs &in, const TavroloWidgetSpecV2 &bound)
{
    return widget_controllers::getOrCreateWidgetController<T>(
        bound.id(), [&in] { return std::make_shared<T>(in.spec, in.registry); }, in.registry);
}

// The child gets the whole box, without margins and with a stretch of 1. Adding it to the layout
// makes the box its parent. The box itself has no parent yet, so whoever receives it has to take
// ownership.
QWidget *centred(QWidget *child)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 1);
    return box;
}

QWidget *progressCalendar(const WidgetContentInputs &in)
{
    // Same scheme as controllerFor, written out because this controller's constructor also takes
    // the query sources, here default-made.
    const TavroloWidgetSpecV2 bound = specUnderTag(in.spec, in.controllerTag);
    widget_controllers::getOrCreateWidgetController<
        query_widgets::ProgressCalendarWithQueryController>(
        bound.id(),
        [&in] {
            return std::make_shared<query_widgets::ProgressCalendarWithQueryController>(
                in.spec, query_widgets::CalendarQuerySources{}, in.registry);
        },
        in.registry);
    // Copied into a plain bool so that the builder lambda below holds no reference to the inputs,
    // which belong to the caller and may be gone when the view calls it.
    const bool yearToggle = in.isFullScreen;
    return centred(new query_widgets::ProgressCalendarWithQuery(
        bound,
        [yearToggle](query_widgets::ProgressCalendarWithQueryController &controller) {
            return query_widgets::ProgressCalendarWithQuery::calendarOf(controller, yearToggle);
        },
        in.registry));
}

QWidget *basicCalendar(const WidgetContentInputs &in)
{
    // The view finds or makes its controller under the bound id; its navigation asks for 30, 6
    // or 1 calendar days from the day moved to.
    return new query_widgets::BasicCalendarWithQuery(
        specUnderTag(in.spec, in.controllerTag), {}, in.registry, in.parent);
}

QWidget *queryValue(const WidgetContentInputs &in)
{
    const TavroloWidgetSpecV2 bound = specUnderTag(in.spec, in.controllerTag);
    // The returned pointer is dropped on purpose: the call is made for its effect of having a
    // controller under the bound id before the view is created with that id.
    controllerFor<query_widgets::TextQueryWidgetController>(in, bound);
    return new query_widgets::QueryValueWithQuery(bound, nullptr, in.registry, in.parent);
}

QWidget *clockGraph(const WidgetContentInputs &in)
{
    const TavroloWidgetSpecV2 bound = specUnderTag(in.spec, in.controllerTag);
    controllerFor<query_widgets::ClockGraphWithQueryController>(in, bound);
    // The view gets the id and a builder instead of a finished graph. Each call of the builder
    // makes a new graph from the controller's configuration, data and legend at that moment, so
    // the lambda captures nothing and keeps no graph of its own.
    return new query_widgets::ClockGraphWithQuery(
        bound.id(),
        [](query_widgets::ClockGraphWithQueryController &controller) {
            auto *graph = new clock_graph::ClockGraphWidget;
            graph->setConfiguration(controller.config());
            graph->setData(controller.data());
            graph->setLegendItems(controller.legendItems());
            return graph;
        },
        in.registry,
        in.parent);
}

} // namespace

// A view can be served by a plain function or by a lambda; the lambdas only spread the inputs over
// the constructor's parameters. A new query-driven view needs its pair added here.
std::vector<std::pair<WidgetView, WidgetContentFactory>> queryWidgetContents()
{
    return {
        {WidgetView::ProgressCalendar, progressCalendar},
        {WidgetView::BasicCalendar, basicCalendar},
        {WidgetView::Chart,
         [](const WidgetContentInputs &in) -> QWidget * {
             return new GraphWidgetContent(
                 in.spec, &in.homePageController, in.controllerTag, in.registry, in.parent);
         }},
        {WidgetView::Table,
         [](const WidgetContentInputs &in) -> QWidget * {
             return new ListWidgetContent(in.spec,
                                          in.controllerTag,
                                          in.isFullScreen,
                                          in.callbacks,
                                          in.registry,
                                          {},
                                          in.parent);
         }},
        {WidgetView::ProgressBar,
         [](const WidgetContentInputs &in) -> QWidget * {
             return new ProgressBarWidgetContent(in.spec, in.controllerTag, in.registry, in.parent);
         }},
        {WidgetView::StatCard, queryValue},
        {WidgetView::ClockGraph, clockGraph},
    };
}

} // namespace tavrolo::home
