#include "navigation/tavrolo_navigator.h"

#include "common/ui_util.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigator.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace tavrolo::navigation {

namespace {

/// Marks the pages `to` opened in a dialog, which `close` closes.
const char *const openedInDialog = "tavroloNavigatorDialog";

/// The overlay of the widget's window when the widget stands in one of its surfaces.
kit::OverlayHost *surfaceHostOf(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    auto *host =
        widget->window()->findChild<kit::OverlayHost *>(QString(), Qt::FindDirectChildrenOnly);
    return host && host->isAncestorOf(widget) ? host : nullptr;
}

} // namespace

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

void TavroloNavigator::toFrom(QWidget *page, const QString &title, QWidget *from)
{
    if (!surfaceHostOf(from)) {
        to(page, title);
        return;
    }
    // A page sized by its content would open as small as its empty list: it gets most of the
    // window, as a detail window would.
    const QSize window = from->window()->size();
    page->setMinimumSize(std::min(760, window.width() * 9 / 10),
                         std::min(720, window.height() * 7 / 10));
    page->setProperty(openedInDialog, true);
    runtime::fireAndForget(kit::TavroloDialog::show<bool>(from, page, {.maxWidth = 800.0}), title);
}

void TavroloNavigator::close(QWidget *page)
{
    if (!page)
        return;
    if (page->property(openedInDialog).toBool() && surfaceHostOf(page)) {
        kit::OverlayHost::finish(page);
        return;
    }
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
