#include "navigation/tavrolo_navigator.h"

#include "common/ui_util.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigator.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"

#include <QWidget>

#include <stdexcept>

namespace tavrolo::navigation {

void TavroloNavigator::to(QWidget *page, const QString &title)
{
    Navigator *navigator = RootNavigatorKey::current();
    if (!navigator) {
        delete page;
        throw std::logic_error(MobileNavigationHelper::noNavigatorMessage);
    }
    if (common::isMobileSize(navigator->mediaSize().width())) {
        MobileNavigationHelper::to(page, title, {.context = navigator->context()});
        return;
    }
    auto &registry = runtime::ServiceRegistry::instance();
    if (!registry.isRegistered<TavroloWindowManagerController>())
        registry.put(std::make_shared<TavroloWindowManagerController>());
    registry.find<TavroloWindowManagerController>()->openInDetailView(page, title);
}

void TavroloNavigator::close(QWidget *page)
{
    if (!page)
        return;
    if (const auto windows =
            runtime::ServiceRegistry::instance().tryFind<TavroloWindowManagerController>()) {
        for (const auto &window : windows->windows()()) {
            if (window.child && (window.child == page || window.child->isAncestorOf(page))) {
                windows->removeDetailViewWindowById(window.id);
                return;
            }
        }
    }
    if (Navigator *navigator = MobileNavigationHelper::navigatorFor(page))
        navigator->maybePop();
}

} // namespace tavrolo::navigation
