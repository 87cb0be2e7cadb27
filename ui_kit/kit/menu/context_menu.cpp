/*
 * Opens context menus in the window's overlay and lets the caller await their closing.
 * showTavroloContextMenu picks a form from the overlay's width, checks that a needed position is
 * there and calls openMenu, which builds the panel and gives the overlay a function to place it.
 * showKitMenu skips the choice and goes straight to openKitMenu. Both coroutines take the items by
 * value and use the context before they first suspend, not after.
 */
#include "ui_kit/kit/menu/context_menu.h"

#include "logging/log_manager.h"
#include "ui_kit/kit/menu/menu_panels.h"
#include "ui_kit/kit/overlay/overlay_host.h"

namespace tavrolo::kit {

namespace {
// Gives a new name per opened menu, from "menu-1" up. Submenus reuse the name of the menu they
// belong to, which lets pick dismiss them as one group. The counter has no lock, so calls belong
// on the GUI thread.
QString nextMenuGroup()
{
    static int counter = 0;
    return QStringLiteral("menu-%1").arg(++counter);
}

std::shared_ptr<SurfaceOutcome> openKitMenu(QWidget *context,
                                            const std::vector<TavroloMenuItem> &items,
                                            MenuPosition position,
                                            KitMenuAnchor anchor,
                                            KitMenuConstraints constraints)
{
    const QString group = nextMenuGroup();
    auto *menu = menu_detail::makeKitMenu(
        items, {group, constraints.minWidth, constraints.fixedWidth, std::nullopt});
    // Rounded to whole pixels: left 12.4 and top 100.6 give (12, 101), or (12, 105) with
    // BelowOffset. The position's right and bottom play no part.
    const QPoint point(qRound(position.left),
                       qRound(position.top) + (anchor == KitMenuAnchor::BelowOffset ? 4 : 0));
    return OverlayHost::of(context)->open(
        menu, {Qt::transparent, true, group, [point](const PlacementInput &input) {
                   return placeAtPoint(point, input.surfaceHint, input.area);
               }});
}

// position must hold a value for the two kit menu forms, which dereference it;
// showTavroloContextMenu checks this beforehand. The two sheets ignore it.
std::shared_ptr<SurfaceOutcome> openMenu(QWidget *context,
                                         MenuPresentation presentation,
                                         const std::vector<TavroloMenuItem> &items,
                                         const std::optional<MenuPosition> &position)
{
    auto *host = OverlayHost::of(context);
    switch (presentation) {
    case MenuPresentation::KitMenu:
        return openKitMenu(context, items, *position, KitMenuAnchor::TopLeft, {});
    case MenuPresentation::AnchoredKitMenu:
        // Minimum and fixed width are the same here, and makeKitMenu goes by the fixed one.
        return openKitMenu(
            context,
            items,
            *position,
            KitMenuAnchor::BelowOffset,
            {static_cast<int>(anchoredMenuWidth), static_cast<int>(anchoredMenuWidth)});
    case MenuPresentation::ActionSheet:
        return host->open(menu_detail::makeActionSheet(items),
                          {QColor(0, 0, 0, 51), true, {}, [](const PlacementInput &input) {
                               // heightForWidth gives -1 when the layout's height does not depend
                               // on its width; the size hint stands in then.
                               const int height = input.surface->heightForWidth(input.area.width());
                               return placeAtBottom(input.area.width(),
                                                    height > 0 ? height
                                                               : input.surfaceHint.height(),
                                                    input.area);
                           }});
    // Built after the switch, so the function has a return on the path that leaves it.
    case MenuPresentation::BottomSheet:
        break;
    }
    return host->open(menu_detail::makeSheetMenu(items),
                      {QColor(0, 0, 0, 138), true, {}, [](const PlacementInput &input) {
                           return placeAtBottom(
                               input.area.width(), input.surfaceHint.height(), input.area);
                       }});
}
} // namespace

QCoro::Task<void> showTavroloContextMenu(QWidget *context,
                                         std::vector<TavroloMenuItem> items,
                                         ContextMenuOptions options)
{
    const auto choice =
        chooseMenuPresentation(OverlayHost::of(context)->width(), options.mobilePresentation);
    if (choice.needsPosition && !options.position) {
        // needsPosition is set for two forms, so anything other than KitMenu here is the anchored
        // one.
        logging::getLogger().error(
            choice.presentation == MenuPresentation::KitMenu
                ? QStringLiteral("[kit] position is required for desktop context menu")
                : QStringLiteral("[kit] position is required for anchored mobile context menu"));
        co_return;
    }
    co_await awaitOutcome(openMenu(context, choice.presentation, items, options.position));
}

QCoro::Task<void> showKitMenu(QWidget *context,
                              std::vector<TavroloMenuItem> items,
                              MenuPosition position,
                              KitMenuAnchor anchor,
                              KitMenuConstraints constraints)
{
    co_await awaitOutcome(openKitMenu(context, items, position, anchor, constraints));
}

} // namespace tavrolo::kit
