/*
 * Decides how a settings page is built and connects these pages to the main navigation. Three
 * pages are constructed here, and the rest come from factories already set on the registered
 * navigation controller. The returned builders hold the registry by reference, so it must outlive
 * them.
 */
#include "screens/settings/ui/settings_pages.h"

#include "navigation/main_navigation_controller.h"
#include "runtime/service_registry.h"
#include "screens/settings/ui/settings_ai_page.h"
#include "screens/settings/ui/settings_general_page.h"
#include "screens/settings/ui/settings_metrics_page.h"
#include "screens/settings/ui/settings_metrics_page_controller.h"
#include "screens/settings/ui/settings_tags_page.h"
#include "screens/settings/ui/settings_tags_page_controller.h"

namespace tavrolo::settings_ui {

using navigation::Page;

SettingsPageBuilder settingsPageBuilder(Page page, runtime::ServiceRegistry &registry)
{
    switch (page) {
    case Page::settings:
        return [&registry] { return new SettingsPage(registry); };
    case Page::settingsCustomMetrics:
        return [&registry] { return new SettingsCustomMetricsPage(registry); };
    case Page::settingsTags:
        return [&registry] { return new SettingsTagsPage(registry); };
    default:
        break;
    }
    // An empty builder means that there is no navigation or no factory for the page; callers must
    // test for it before calling.
    const auto shell = registry.tryFind<navigation::MainNavigationController>();
    if (!shell || !shell->hasPageFactory(page))
        return {};
    return shell->pageFactory(page);
}

void installSettingsPages(navigation::MainNavigationController &navigation,
                          runtime::ServiceRegistry &registry)
{
    // These are exactly the pages the switch above handles itself. Any other page would be looked
    // up on the registered navigation, and could come back as an empty builder.
    for (const Page page : {Page::settings, Page::settingsCustomMetrics, Page::settingsTags})
        navigation.setPageFactory(page, settingsPageBuilder(page, registry));
}

void installSettingsAiPage(navigation::MainNavigationController &navigation,
                           runtime::ServiceRegistry &registry)
{
    navigation.setPageFactory(Page::settingsAi,
                              [&registry] { return new SettingsAiPage(registry); });
}

void ensureSettingsPageControllers(runtime::ServiceRegistry &registry)
{
    if (!registry.isRegistered<SettingsTagsPageController>())
        registry.put(std::make_shared<SettingsTagsPageController>());
    if (!registry.isRegistered<SettingsMetricsPageController>())
        registry.put(std::make_shared<SettingsMetricsPageController>(registry));
}

} // namespace tavrolo::settings_ui
