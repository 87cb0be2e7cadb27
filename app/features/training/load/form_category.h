#pragma once

#include <QString>

#include <cstdint>

namespace tavrolo::load {

/// Form classes of a TSB value, from most fatigued to freshest (index order is stored).
enum class FormCategory { Overreached, VeryFatigued, Fatigued, Neutral, Fresh, VeryFresh };

/// The display colour (32-bit ARGB, Material palette).
[[nodiscard]] std::uint32_t formCategoryColor(FormCategory category);
/// The form class of a TSB value; each bound belongs to the more fatigued class
/// (5 is neutral, -30 overreached).
[[nodiscard]] FormCategory formCategoryForTsb(double tsb);
/// "FormCategory." followed by the value's name, e.g. "FormCategory.veryFresh".
[[nodiscard]] QString toString(FormCategory category);

} // namespace tavrolo::load
