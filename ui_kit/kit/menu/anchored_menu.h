#pragma once

#include "ui_kit/kit/menu/context_menu.h"

#include <QPointF>

namespace tavrolo::kit {

struct AnchoredMenuOptions
{
    QPointF offset{};
    KitMenuConstraints constraints{};
};

/// The kit's context menu with its top-left corner at the anchor's left and top edges plus the
/// offset, over a transparent layer whose tap closes it; resolves once, when it closes.
QCoro::Task<void> showAnchoredMenu(QWidget *context,
                                   std::vector<TavroloMenuItem> items,
                                   MenuPosition anchor,
                                   AnchoredMenuOptions options = {});

/// showAnchoredMenu at the control's own rectangle in its window's overlay.
QCoro::Task<void> showAnchoredMenuAt(QWidget *control,
                                     std::vector<TavroloMenuItem> items,
                                     AnchoredMenuOptions options = {});

} // namespace tavrolo::kit
