#pragma once

namespace tavrolo::kit {

class OutlineField;

/// The least width of an outlined field whose label, `labelWidth` wide, shows whole in the
/// notch of its border.
[[nodiscard]] int wholeLabelFieldWidth(double labelWidth);

/// The least width at which the field shows its label whole; 0 without a label.
[[nodiscard]] int wholeLabelWidth(const OutlineField &field);

} // namespace tavrolo::kit
