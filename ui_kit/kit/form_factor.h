#pragma once

namespace tavrolo::kit {

/// The kit's size class of a window: sizes of controls, sheets instead of popovers.
enum class FormFactor { Phone, Tablet, Desktop };

/// Below this logical width a window is a phone.
inline constexpr double phoneWidth = 600.0;

/// True below 600 logical pixels; a width that is not a number is not a phone.
[[nodiscard]] bool isPhone(double logicalWidth);

/// Always false on this platform: there is no tablet form here.
[[nodiscard]] bool isTablet(double logicalWidth);

[[nodiscard]] FormFactor formFactorForWidth(double logicalWidth);

} // namespace tavrolo::kit
