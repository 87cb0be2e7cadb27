/*
 * Maps a widget view to the controller class that runs its query, and fetches or makes that
 * controller under a tag. Each table row holds a function with one common signature, in which the
 * concrete class is already fixed. tileController() finds the row by the definition's view and
 * calls its function, which goes through the registry. To give another view a controller, add a
 * row to the table and raise the array size in both places.
 */
#include "screens/home/dashboard_widget/tile_controllers.h"

#include "common_components/widget_controllers/list_widget_domain_type.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/graph/graph_with_data_query_controller.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/common_components/query_widgets/calendar/progress_calendar_with_query_controller.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query_controller.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"
#include "screens/common_components/query_widgets/progress/progress_bar_controller.h"
#include "screens/common_components/query_widgets/query/text_query_widget_controller.h"
#include "screens/training/map/multi_session_map_controller.h"

#include <array>
#include <functional>
#include <utility>

namespace tavrolo::home {

using widget_controllers::AbstractTavroloWidgetController;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

namespace {

using ControllerOf = std::function<std::shared_ptr<AbstractTavroloWidgetController>(
    const TavroloWidgetSpecV2 &, const QString &, runtime::ServiceRegistry &)>;

// Hides the class T behind the common ControllerOf signature, so that rows for different classes
// fit into one table. T is also what the registry lookup is made for.
template<typename T, typename Make>
ControllerOf controllerOf(Make make)
{
    return [make](const TavroloWidgetSpecV2 &spec,
                  const QString &tag,
                  runtime::ServiceRegistry &registry)
               -> std::shared_ptr<AbstractTavroloWidgetController> {
        // make is handed over as a callback, so finding an existing controller need not construct
        // another. The callback captures spec and registry by reference and must therefore not be
        // kept beyond this call.
        return widget_controllers::getOrCreateWidgetController<T>(
            tag, [&] { return make(spec, registry); }, registry);
    };
}

template<typename T>
ControllerOf madeFromSpec()
{
    return controllerOf<T>([](const TavroloWidgetSpecV2 &spec, runtime::ServiceRegistry &registry) {
        return std::make_shared<T>(spec, registry);
    });
}

// For the calendar classes, whose constructor takes query sources between the definition and the
// registry; a default-constructed set is passed.
template<typename T>
ControllerOf calendarController()
{
    return controllerOf<T>([](const TavroloWidgetSpecV2 &spec, runtime::ServiceRegistry &registry) {
        return std::make_shared<T>(spec, query_widgets::CalendarQuerySources{}, registry);
    });
}

const std::array<std::pair<WidgetView, ControllerOf>, 8> &controllerTable()
{
    // Built once, on the first call, and kept for the rest of the program. The size has to match
    // the rows: with fewer rows than the size, the spare entries would hold an empty function, and
    // calling one throws.
    static const std::array<std::pair<WidgetView, ControllerOf>, 8> table{{
        {WidgetView::Chart, madeFromSpec<graph::GraphWithDataQueryController>()},
        {WidgetView::StatCard, madeFromSpec<query_widgets::TextQueryWidgetController>()},
        {WidgetView::ProgressBar, madeFromSpec<query_widgets::ProgressBarController>()},
        {WidgetView::ProgressCalendar,
         calendarController<query_widgets::ProgressCalendarWithQueryController>()},
        {WidgetView::Table,
         controllerOf<query_widgets::DataTableWithDataQueryController>(
             [](const TavroloWidgetSpecV2 &spec, runtime::ServiceRegistry &registry) {
                 // This class needs the domain type ahead of the definition, so madeFromSpec()
                 // does not fit; the type is derived from the same definition.
                 return std::make_shared<query_widgets::DataTableWithDataQueryController>(
                     widget_controllers::listWidgetDomainTypeFromSpec(spec), spec, registry);
             })},
        {WidgetView::BasicCalendar,
         calendarController<query_widgets::BasicCalendarQueryController>()},
        {WidgetView::ClockGraph, madeFromSpec<query_widgets::ClockGraphWithQueryController>()},
        {WidgetView::SessionMap,
         controllerOf<training_map::MultiSessionMapWithQueryController>(
             [](const TavroloWidgetSpecV2 &spec, runtime::ServiceRegistry &) {
                 return std::make_shared<training_map::MultiSessionMapWithQueryController>(spec);
             })},
    }};
    return table;
}

const ControllerOf *controllerOfView(WidgetView view)
{
    // Binding by reference matters: the address returned is that of the function inside the static
    // table and stays valid, whereas a copied row would be gone after the loop.
    for (const auto &[tableView, make] : controllerTable())
        if (tableView == view)
            return &make;
    return nullptr;
}

} // namespace

// Looks only at the table, so asking creates and registers no controller.
bool viewHasController(WidgetView view)
{
    return controllerOfView(view) != nullptr;
}

std::shared_ptr<AbstractTavroloWidgetController> tileController(const TavroloWidgetSpecV2 &spec,
                                                                const QString &tag,
                                                                runtime::ServiceRegistry &registry)
{
    const ControllerOf *make = controllerOfView(spec.view());
    return make ? (*make)(spec, tag, registry) : nullptr;
}

} // namespace tavrolo::home
