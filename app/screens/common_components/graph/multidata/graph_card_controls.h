#pragma once

#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/icons.h"

#include <QString>

#include <functional>

namespace tavrolo::kit {
class TavroloIconButton;
}

namespace tavrolo::graph {

class GraphCardActions;
struct GraphCardInputs;

/// A borderless icon button of the card with its object name and tooltip.
[[nodiscard]] kit::TavroloIconButton *cardIconButton(kit::Icon icon,
                                                     const QString &name,
                                                     const QString &tooltip,
                                                     std::function<void()> onPressed,
                                                     bool enabled = true);

/// The category dropdown over the category columns, showing the x axis field; a pick goes to
/// the card's actions, which outlive it.
[[nodiscard]] kit::TavroloDropdownButton<QString> *cardCategoryDropdown(GraphCardActions &actions,
                                                                        kit::DropdownLook look);

/// The card's chart over its series, or the empty state with the message when it has none.
[[nodiscard]] QWidget *
cardChartOrEmpty(const GraphCardInputs &inputs, const QString &emptyMessage, QWidget *parent);

} // namespace tavrolo::graph
