/*
 * An icon button whose click opens a menu placed by the button itself. The entries come from a
 * stored builder that gets the current theme's error colour on each opening, so a change of theme
 * reaches destructive entries without the button having to track it.
 */
#include "ui_kit/kit/blocks/adaptive_menu_button.h"

#include "runtime/tasks.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

namespace tavrolo::kit {

TavroloAdaptiveMenuButton::TavroloAdaptiveMenuButton(
    EntriesBuilder entries, Icon icon, const QString &tooltip, int iconSize, QWidget *parent)
    : QToolButton(parent)
    , m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("tavrolo-menu-button"));
    setAutoRaise(true);
    setText(icon.text());
    setFont(iconFont(iconSize));
    setToolTip(tooltip);
    // The button's text is just an icon glyph, so the tooltip doubles as the name for screen
    // readers.
    setAccessibleName(tooltip);
    // Leaves 8 pixels around the icon on each side: an icon of 16 gives a button of 32 by 32.
    const int side = iconSize + 16;
    setFixedSize(side, side);
    connect(this, &QToolButton::clicked, this, &TavroloAdaptiveMenuButton::openMenu);
}

void TavroloAdaptiveMenuButton::openMenu()
{
    const auto *host = OverlayHost::of(this);
    // The menu runs as a task that nobody waits for; a pick takes effect through the entry's own
    // action.
    runtime::fireAndForget(showKitMenu(this,
                                       m_entries(ThemeService::current().app.scheme.error),
                                       leftAlignedTavroloMenuPosition(this, host)));
}

} // namespace tavrolo::kit
