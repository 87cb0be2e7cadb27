/*
 * Carries out application-wide menu actions by looking up their target each time one is called.
 * Nothing is kept between calls but the registry, so an action that finds no target simply does
 * nothing.
 */
#include "navigation/global_menu_action_coordinator.h"

#include "navigation/command_palette.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/navigator.h"

namespace tavrolo::navigation {

GlobalMenuActionCoordinator::GlobalMenuActionCoordinator(runtime::ServiceRegistry &registry)
    : m_registry(registry)
{}

// The factory captures the shared registry instance, which must outlive the registration.
std::shared_ptr<GlobalMenuActionCoordinator> GlobalMenuActionCoordinator::to()
{
    auto &registry = runtime::ServiceRegistry::instance();
    if (!registry.isRegistered<GlobalMenuActionCoordinator>())
        registry.lazyPut<GlobalMenuActionCoordinator>(
            [&registry] { return std::make_shared<GlobalMenuActionCoordinator>(registry); });
    return registry.find<GlobalMenuActionCoordinator>();
}

void GlobalMenuActionCoordinator::refreshDashboard()
{
    if (const auto navigation = m_registry.tryFind<MainNavigationController>())
        navigation->runDashboardRefreshAction();
}

void GlobalMenuActionCoordinator::openCommandPalette()
{
    // A missing navigator and a navigator without a context both end as null here, and then no
    // palette opens.
    const Navigator *navigator = RootNavigatorKey::current();
    if (QWidget *context = navigator ? navigator->context() : nullptr)
        showCommandDialog(context);
}

} // namespace tavrolo::navigation
