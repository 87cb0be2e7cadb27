/*
 * Builds a borderless icon button with a tooltip and an object name by which it can be found among
 * child widgets. It is created without a parent, so the caller must place or own it.
 */
#include "common_components/graph/multidata/graph_card_controls.h"

#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"

namespace tavrolo::graph {

kit::TavroloIconButton *cardIconButton(kit::Icon icon,
                                       const QString &name,
                                       const QString &tooltip,
                                       std::function<void()> onPressed,
                                       bool enabled)
{
    auto *button = new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(onPressed), .tooltip = tooltip, .enabled = enabled});
    button->setObjectName(name);
    return button;
}

} // namespace tavrolo::graph
