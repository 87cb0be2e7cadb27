#pragma once

#include "ui_kit/kit/form/grouped_tap_row.h"

#include <QMargins>

#include <functional>

namespace tavrolo::kit {

class TavroloCheckbox;

struct FormRowOptions
{
    QWidget *label = nullptr;    ///< leading element, usually a text; taken
    QWidget *child = nullptr;    ///< the main control; taken
    QWidget *trailing = nullptr; ///< the control at the end; taken
    std::function<void()> onTap{};
    QMargins padding{16, 12, 16, 12};
};

/// One row of a form on the grouped-row fill: label, main control, trailing control.
class FormRow final : public GroupedTapRow
{
    Q_OBJECT

public:
    explicit FormRow(FormRowOptions options, QWidget *parent = nullptr);

    /// A row with a checkbox at its end; a tap anywhere on the row toggles it. The tooltip is
    /// shown only over the checkbox.
    [[nodiscard]] static FormRow *checkbox(const QString &label,
                                           std::function<void(bool)> onChanged,
                                           bool value,
                                           const QString &key = {},
                                           const QString &tooltip = {});

    /// The checkbox of a checkbox row, else null.
    [[nodiscard]] TavroloCheckbox *checkboxControl() const;
};

} // namespace tavrolo::kit
