/*
 * Answers small display questions about a card, such as overlay visibility and icon sizes, from
 * plain values without touching a widget.
 */
#include "ui_kit/dashboard_cards/card_frame_rules.h"

#include "ui_kit/kit/form_factor.h"

namespace tavrolo::dashboard_cards {

bool isActionOverlayShown(const CardActionVisibility &state)
{
    // On mobile, hover alone shows nothing.
    return state.isEditing || state.revealed || (!state.isMobile && state.hovered);
}

double actionButtonIconSize(bool isMobile)
{
    return isMobile ? 16.0 : 14.0;
}

double errorStateIconSize(double windowWidth)
{
    return kit::isPhone(windowWidth) ? 32.0 : 48.0;
}

bool longPressReveals(bool chartInspecting)
{
    return !chartInspecting;
}

} // namespace tavrolo::dashboard_cards
