/*
 * Puts one HomePageViews value into the registry, whose functions build the home page's bar and
 * edit buttons or open the widget export dialog when they are called. The dialogs started here
 * find their parent through the root navigator at that moment, and do nothing if there is none.
 */
#include "screens/home/ui/home_page_views_installer.h"

#include "features/home/home_page_views.h"
#include "navigation/command_entry_points.h"
#include "navigation/navigator.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/home/ui/export_dashboard_dialog.h"
#include "screens/home/ui/home_page_top_actions.h"
#include "screens/home/ui/mobile_home_edit_actions.h"

namespace tavrolo::home {

namespace {

// Looks up the navigator on each call instead of keeping it, so an export asked for while it has
// no context is dropped.
void exportWidgetInMainWindow(widget_spec::TavroloWidgetSpecV2 widget)
{
    const navigation::Navigator *navigator = navigation::RootNavigatorKey::current();
    if (!navigator || !navigator->context())
        return;
    runtime::fireAndForget(showExportWidgetDialog(navigator->context(), std::move(widget)),
                           QStringLiteral("export widget"));
}

// The tag manager of the palette's "Manage tags", while its owner registered it.
std::function<void()> showTagsInMainWindow(runtime::ServiceRegistry &registry)
{
    const QString tag = QString::fromLatin1(navigation::entry_points::tagListDialog);
    // The empty function is the sign on which the bar leaves "Tags" out of its menu.
    if (!navigation::isEntryPointRegistered(tag, registry))
        return {};
    // The registry is held by plain pointer, so it must outlive every menu action made from this.
    return [tag, registry = &registry] {
        const navigation::Navigator *navigator = navigation::RootNavigatorKey::current();
        if (!navigator || !navigator->context())
            return;
        runtime::fireAndForget(navigation::runEntryPoint(tag, navigator->context(), *registry),
                               QStringLiteral("tag list"));
    };
}

} // namespace

void installHomePageViews(runtime::ServiceRegistry &registry)
{
    registry.put(std::make_shared<HomePageViews>(HomePageViews{
        .topActions = [registry = &registry](std::shared_ptr<HomePageController> controller,
                                             std::function<void()> onAddWidget,
                                             std::function<void()> onAddDashboard) -> QWidget * {
            // Made without a parent, so the caller must place it. The tag entry is looked up on
            // each build, so one registered after the installation still counts.
            return new HomePageTopActions(std::move(controller),
                                          HomePageTopActionsHooks{
                                              .addDashboard = std::move(onAddDashboard),
                                              .addWidget = std::move(onAddWidget),
                                              .showTags = showTagsInMainWindow(*registry),
                                          });
        },
        .mobileAddWidgetButton = &MobileHomeDashboardEditActions::buildAddWidgetButton,
        .mobileDoneButton = &MobileHomeDashboardEditActions::buildDoneButton,
        .exportWidget = &exportWidgetInMainWindow,
    }));
}

} // namespace tavrolo::home
