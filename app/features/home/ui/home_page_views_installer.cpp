/*
 * Registers the factory that builds the home page's top actions, so code that has the registry can
 * create them without naming the concrete widget.
 */
#include "features/home/ui/home_page_views_installer.h"

#include "features/home/home_page_views.h"
#include "features/home/ui/home_page_top_actions.h"
#include "runtime/service_registry.h"

namespace tavrolo::home {

void installHomePageViews(runtime::ServiceRegistry &registry)
{
    registry.put(std::make_shared<HomePageViews>(
        HomePageViews{.topActions = [](std::shared_ptr<HomePageController> controller,
                                       std::function<void()> onAddWidget,
                                       std::function<void()> onAddDashboard) -> QWidget * {
            // The hooks are matched by name, as their order differs from the callback parameters.
            // The widget is created without a parent, leaving its placement to the caller.
            return new HomePageTopActions(std::move(controller),
                                          HomePageTopActionsHooks{
                                              .addDashboard = std::move(onAddDashboard),
                                              .addWidget = std::move(onAddWidget),
                                          });
        }}));
}

} // namespace tavrolo::home
