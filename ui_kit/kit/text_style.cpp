/*
 * Derives changed copies of a text style and turns a style into a QFont; line height and colour
 * have no place in a QFont, so whoever draws the text applies them.
 */
#include "text_style.h"

#include "ui_kit/kit/kit_fonts.h"

#include <cmath>

namespace tavrolo::kit {

TextStyle TextStyle::withSize(double size) const
{
    TextStyle copy = *this;
    copy.pixelSize = size;
    return copy;
}

TextStyle TextStyle::withWeight(int newWeight) const
{
    TextStyle copy = *this;
    copy.weight = newWeight;
    return copy;
}

TextStyle TextStyle::withColor(QColor newColor) const
{
    TextStyle copy = *this;
    copy.color = newColor;
    return copy;
}

QFont TextStyle::font() const
{
    // interFont takes whole pixels, so 12.5 becomes 13.
    QFont font = interFont(static_cast<int>(std::lround(pixelSize)), weight);
    if (letterSpacing != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

} // namespace tavrolo::kit
