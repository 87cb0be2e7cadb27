#pragma once

#include "tavrolo_ui_library/kit/icons.h"

#include <QString>

#include <functional>

namespace tavrolo::kit {
class TavroloIconButton;
}

namespace tavrolo::graph {

/// A borderless icon button of the card with its object name and tooltip.
[[nodiscard]] kit::TavroloIconButton *cardIconButton(kit::Icon icon,
                                                     const QString &name,
                                                     const QString &tooltip,
                                                     std::function<void()> onPressed,
                                                     bool enabled = true);

} // namespace tavrolo::graph
