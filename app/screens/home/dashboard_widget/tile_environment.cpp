/*
 * Resolves what a tile is built against, preferring explicit entries over the application's
 * instances.
 */
#include "screens/home/dashboard_widget/tile_environment.h"

#include "features/home/home_page_controller.h"
#include "runtime/service_registry.h"
#include "screens/home/dashboard_widget/widget_content_registry.h"
#include "screens/home/ui/home_dashboard_scope.h"

namespace tavrolo::home {

runtime::ServiceRegistry &TileEnvironment::services() const
{
    return registry ? *registry : runtime::ServiceRegistry::instance();
}

const WidgetContentRegistry &TileEnvironment::contentViews() const
{
    return contents ? *contents : WidgetContentRegistry::instance();
}

HomePageController *findHomePageController(QWidget *context, runtime::ServiceRegistry &registry)
{
    // A scope that is found settles the search: its controller is returned even if null, without
    // asking the registry. The pointer returned is bare, so the caller gets no share in the
    // ownership.
    if (HomeDashboardScope *scope = context ? HomeDashboardScope::of(context) : nullptr)
        return scope->controller().get();
    if (registry.isRegistered<HomePageController>())
        return registry.find<HomePageController>().get();
    return nullptr;
}

} // namespace tavrolo::home
