/*
 * Picks fixed colours by brightness, each function passing its dark value first and its light
 * value second to byBrightness.
 */
#include "ui_kit/kit/theme_accessors.h"

namespace tavrolo::kit {

namespace {
QColor byBrightness(Brightness brightness, QRgb dark, QRgb light)
{
    // fromRgba keeps the top byte as alpha: 0xFF4ADE80 is opaque 74, 222, 128.
    return QColor::fromRgba(brightness == Brightness::Dark ? dark : light);
}
} // namespace

QColor getGreen(Brightness brightness)
{
    return byBrightness(brightness, 0xFF4ADE80, 0xFF15803D);
}

QColor getRed(Brightness brightness)
{
    return byBrightness(brightness, 0xFFF87171, 0xFFC62828);
}

QColor getTavroloAiRed(Brightness brightness)
{
    return byBrightness(brightness, 0xFFFECACA, 0xFFC2185B);
}

QColor getIosGroupedBackgroundColor(Brightness brightness)
{
    return byBrightness(brightness, 0xFF09090B, 0xFFFFFFFF);
}

} // namespace tavrolo::kit
