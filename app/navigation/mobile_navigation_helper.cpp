/*
 * Wraps a page in an app bar and puts it on a navigator: the nearest RootNavigator up the parent
 * chain, else the attached one. The push happens during the call and only the wait for the close
 * is a coroutine, so a missing navigator throws at once, out of to() as well.
 */
#include "navigation/mobile_navigation_helper.h"

#include "navigation/navigator.h"
#include "navigation/root_navigator.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::navigation {

namespace {
// By value, since this coroutine still waits after push() has returned and its locals are gone.
QCoro::Task<std::any> awaitPage(std::shared_ptr<kit::SurfaceOutcome> outcome)
{
    co_return co_await kit::awaitOutcome(std::move(outcome));
}
} // namespace

Navigator *MobileNavigationHelper::navigatorFor(QWidget *context)
{
    for (QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *navigator = qobject_cast<RootNavigator *>(widget))
            return navigator;
    }
    return RootNavigatorKey::current();
}

QCoro::Task<std::any>
MobileNavigationHelper::push(QWidget *page, QString title, PushOptions options)
{
    Navigator *navigator = navigatorFor(options.context);
    if (!navigator) {
        // The page and the fixed actions belong to the call from the start, so they go before the
        // throw; the builders have made nothing yet.
        delete page;
        for (QWidget *action : options.actions.actions)
            delete action;
        throw std::logic_error(noNavigatorMessage);
    }
    // The back button pops whatever page is on top, as the system back step does.
    auto *pushed = new PageWithActions(page,
                                       std::move(title),
                                       std::move(options.actions),
                                       options.useTavroloAiHeader,
                                       [navigator] { navigator->maybePop(); });
    return awaitPage(navigator->push(pushed));
}

void MobileNavigationHelper::to(QWidget *page, QString title, PushOptions options)
{
    options.useTavroloAiHeader = false;
    options.actions.actionsBuilder = {};
    runtime::fireAndForget(push(page, std::move(title), std::move(options)),
                           QStringLiteral("Mobile page push"));
}

} // namespace tavrolo::navigation
