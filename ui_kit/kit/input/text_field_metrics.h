#pragma once

#include "ui_kit/kit/form_factor.h"

namespace tavrolo::kit {

/// Sizes of the kit's text fields, in logical pixels, per form factor.
struct TavroloTextFieldMetrics
{
    double inputFontSize = 12.0;
    double labelFontSize = 12.0;
    double hintFontSize = 12.0;
    double height = 36.0; ///< one-line dense and date fields
    double verticalPadding = 12.0;
    double multilineVerticalPadding = 16.0;
    double denseVerticalPadding = 8.0;
    double denseMultilineVerticalPadding = 12.0;
    double dateVerticalPadding = 8.0;

    [[nodiscard]] static TavroloTextFieldMetrics forFormFactor(FormFactor formFactor);

    bool operator==(const TavroloTextFieldMetrics &) const = default;
};

/// The horizontal content padding of every field.
inline constexpr double fieldHorizontalPadding = 12.0;

} // namespace tavrolo::kit
