#include "screens/common_components/display_blocks/sport_type_icon.h"

#include "ui_kit/kit/icon_painter.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace tavrolo::display_blocks {
namespace {

struct SportTypeEntry
{
    QRgb color;
    char16_t glyph;
};

// In the order of the workout types.
constexpr std::array<SportTypeEntry, planning::allWorkoutTypes.size()> sportTypeEntries{{
    {0xFF00ACC1, 0xE283}, // swim: cyan
    {0xFF1E88E5, 0xE1D2}, // bike: blue
    {0xFFE53935, 0xE1B4}, // run: red
    {0xFF8E24AA, 0xE180}, // xTrain: purple
    {0xFF6D4C41, 0xE231}, // mtb: brown
    {0xFFFB8C00, 0xE3A1}, // strength: orange
    {0xFF039BE5, 0xE165}, // xcSki: light blue
    {0xFF00897B, 0xE283}, // rowing: teal, the swimming glyph
    {0xFF43A047, 0xE3B9}, // walk: green
    {0xFF757575, 0xE038}, // other: grey
}};

} // namespace

SportTypeLook sportTypeLook(planning::WorkoutType type)
{
    const SportTypeEntry &entry = sportTypeEntries[static_cast<std::size_t>(type)];
    return {QColor::fromRgba(entry.color), kit::Icon{entry.glyph}};
}

SportTypeIcon::SportTypeIcon(planning::WorkoutType type, double iconSize, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
    , m_iconSize(iconSize)
{
    const int side = int(std::ceil(iconSize));
    setFixedSize(side, side);
}

QColor SportTypeIcon::getDefaultColor(planning::WorkoutType type)
{
    return sportTypeLook(type).color;
}

void SportTypeIcon::paintEvent(QPaintEvent *)
{
    const SportTypeLook look = sportTypeLook(m_type);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    kit::paintIcon(painter, look.icon, QRectF(rect()), m_iconSize, look.color);
}

} // namespace tavrolo::display_blocks
