/*
 * Builds the set of std::function actions that the dashboard views call, routing each to the home
 * controller, to a page callback, or to both. make() captures the controller weakly and moves the
 * page callbacks into one shared object, which the lambdas keep alive. Controller tasks are
 * started without waiting, so a view gets no result or error back from an action. Whether the
 * assistant entries exist is settled once, inside make().
 */
#include "features/home/home_dashboard_actions.h"

#include "features/home/home_page_controller.h"
#include "runtime/tasks.h"

#include <QPointer>

namespace tavrolo::home {

namespace {

using widget_spec::TavroloWidgetSpecV2;

/// Runs the controller's task without waiting, while the controller is there.
template<typename Start>
void runOn(const QPointer<HomePageController> &home, const char *label, Start start)
{
    // The start callable runs only after this check, so it can take the controller by reference;
    // with the controller gone no task is created at all.
    if (home)
        runtime::fireAndForget(start(*home), QString::fromLatin1(label));
}

} // namespace

HomeDashboardActions
HomeDashboardActions::make(const std::shared_ptr<HomePageController> &controller,
                           HomePageCallbacks page)
{
    // Only the weak pointer is captured, not the shared one, so views holding these actions do not
    // prolong the controller's life.
    const QPointer<HomePageController> home(controller.get());
    // The assistant's entries exist only with their page operations: the cards leave them out.
    const bool attaches = static_cast<bool>(page.attachToAiChat);
    // Both flags must be read before page is moved from on the next statement; afterwards its
    // callbacks can no longer be relied on.
    const bool copiesWithChat = static_cast<bool>(page.showCopyChat);
    auto shared = std::make_shared<HomePageCallbacks>(std::move(page));
    // Shared by both copy entries below. The chat inputs are made from the widget at the time of
    // the call, so they reflect the controller as it is then.
    const auto showCopy = [home, shared](const TavroloWidgetSpecV2 &widget,
                                         std::optional<AnchorDistances> anchor) {
        if (home && shared->showCopyChat)
            shared->showCopyChat(home->copyWithAdditionsChatInputs(widget), anchor);
    };
    HomeDashboardActions actions{
        .onEditWidget =
            [home, shared](const TavroloWidgetSpecV2 &widget) {
                if (home && shared->openWidgetEditor)
                    shared->openWidgetEditor(widget, home->selectedDashboardName());
            },
        .onShowFullScreen =
            [shared](const TavroloWidgetSpecV2 &widget, QWidget *context) {
                // Depends on the page callback alone and does not look at the controller.
                if (shared->showFullScreen)
                    shared->showFullScreen(widget, context);
            },
        .onOpenSubDataPoint =
            [shared](const TavroloWidgetSpecV2 &widget, const nlohmann::ordered_json &point) {
                if (shared->openSubDataPoint)
                    shared->openSubDataPoint(widget, point);
            },
        .onModifyWidget =
            [home](const TavroloWidgetSpecV2 &widget) {
                runOn(home, "modifyWidget", [&](HomePageController &c) {
                    return c.modifyWidget(widget);
                });
            },
        .onCopyWidget =
            [home](const TavroloWidgetSpecV2 &widget) {
                runOn(home, "copyWidget", [&](HomePageController &c) {
                    return c.copyWidget(widget);
                });
            },
        .onRemoveWidget =
            [home](const QString &widgetId) {
                if (!home)
                    return;
                // Views pass just an id, so the widget is looked up on the selected dashboard; an
                // id that is not there removes nothing.
                for (const TavroloWidgetSpecV2 &widget : home->currentDashboardWidgets()) {
                    if (widget.id() != widgetId)
                        continue;
                    runOn(home, "removeWidget", [&](HomePageController &c) {
                        return c.removeWidget(widget);
                    });
                    // Stops at the first match, so one call starts at most one removal.
                    return;
                }
            },
        .onAddWidget =
            [home, shared](int lane, int section, bool addAtTop) {
                if (!home)
                    return;
                // Edit mode is on before the dialog opens, and it is turned on even when the page
                // offers no dialog.
                home->isEditing.set(true);
                if (shared->openAddWidgetDialog)
                    shared->openAddWidgetDialog(lane, section, addAtTop);
            },
        .onAddEmptyLane =
            [home](std::optional<int> atIndex) {
                if (home)
                    home->addEmptyLane(atIndex);
            },
        .onRemoveEmptyLane =
            [home](int lane) {
                if (home)
                    home->removeEmptyLane(lane);
            },
        .onAddEmptySection =
            [home](int lane) {
                if (home)
                    home->addEmptySection(lane);
            },
        .onRemoveEmptySection =
            [home](int lane, int section) {
                if (home)
                    home->removeEmptySection(lane, section);
            },
    };
    if (attaches)
        actions.onAttachToAiChat = [shared](const TavroloWidgetSpecV2 &widget) {
            // Called without a check because this action is assigned only when the callback was
            // present.
            shared->attachToAiChat(widget);
        };
    // The two copy entries are set together or left empty together; they differ only in whether an
    // anchor reaches the chat.
    if (copiesWithChat) {
        actions.onCopyWithAdditions = [showCopy](const TavroloWidgetSpecV2 &widget) {
            showCopy(widget, std::nullopt);
        };
        actions.onCopyWithAdditionsAt = [showCopy](const TavroloWidgetSpecV2 &widget,
                                                   AnchorDistances anchor) {
            showCopy(widget, anchor);
        };
    }
    return actions;
}

} // namespace tavrolo::home
