#pragma once

namespace tavrolo::dashboard_cards {

/// What decides whether a card shows its "Widget actions" button.
struct CardActionVisibility
{
    bool isEditing = false;
    bool isMobile = false;
    bool hovered = false;
    bool revealed = false;
};

/// Always in edit mode or after a long press; on desktop cards also while hovered.
[[nodiscard]] bool isActionOverlayShown(const CardActionVisibility &state);

/// The side of the action button's icon.
[[nodiscard]] double actionButtonIconSize(bool isMobile);

/// The alert icon's side in the error panel, by the window's width.
[[nodiscard]] double errorStateIconSize(double windowWidth);

/// A long press reveals the button unless a chart inside the card is inspecting.
[[nodiscard]] bool longPressReveals(bool chartInspecting);

inline constexpr double actionButtonInset = 8.0;
inline constexpr double cardCornerRadius = 8.0;

} // namespace tavrolo::dashboard_cards
