/*
 * Shifts a menu position by an offset and passes it to showKitMenu, with the menu's top-left
 * corner at the point; showAnchoredMenuAt first derives that position from a control's place in
 * its overlay.
 */
#include "ui_kit/kit/menu/anchored_menu.h"

#include "ui_kit/kit/overlay/overlay_host.h"

namespace tavrolo::kit {

QCoro::Task<void> showAnchoredMenu(QWidget *context,
                                   std::vector<TavroloMenuItem> items,
                                   MenuPosition anchor,
                                   AnchoredMenuOptions options)
{
    // left + right and top + bottom keep their sums, so a position read as insets moves without
    // changing size: an x offset of 10 turns left 100 and right 300 into 110 and 290.
    anchor.left += options.offset.x();
    anchor.right -= options.offset.x();
    anchor.top += options.offset.y();
    anchor.bottom -= options.offset.y();
    return showKitMenu(
        context, std::move(items), anchor, KitMenuAnchor::TopLeft, options.constraints);
}

QCoro::Task<void> showAnchoredMenuAt(QWidget *control,
                                     std::vector<TavroloMenuItem> items,
                                     AnchoredMenuOptions options)
{
    OverlayHost *host = OverlayHost::of(control);
    // Without an overlay the kit menu reports the missing host itself.
    const MenuPosition anchor =
        host ? leftAlignedTavroloMenuPosition(control, host) : MenuPosition{};
    return showAnchoredMenu(control, std::move(items), anchor, options);
}

} // namespace tavrolo::kit
