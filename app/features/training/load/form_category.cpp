/*
 * Sorts TSB values into form classes and looks up each class's colour and name in one table, which
 * formCategoryColor and toString share through infoOf.
 */
#include "features/training/load/form_category.h"

#include <array>

namespace tavrolo::load {

namespace {

struct FormCategoryInfo
{
    FormCategory category;
    const char *name;
    std::uint32_t color;
};

// Rows must stand in the enum's order, because infoOf uses the enum value as the index and does
// not compare the category field.
constexpr std::array<FormCategoryInfo, 6> categories{{
    {FormCategory::Overreached, "overreached", 0xFFD32F2F},   // red 700
    {FormCategory::VeryFatigued, "veryFatigued", 0xFFF44336}, // red 500
    {FormCategory::Fatigued, "fatigued", 0xFFFF9800},         // orange 500
    {FormCategory::Neutral, "neutral", 0xFF2196F3},           // blue 500
    {FormCategory::Fresh, "fresh", 0xFF8BC34A},               // light green 500
    {FormCategory::VeryFresh, "veryFresh", 0xFF4CAF50},       // green 500
}};

const FormCategoryInfo &infoOf(FormCategory category)
{
    return categories.at(static_cast<std::size_t>(category));
}

} // namespace

std::uint32_t formCategoryColor(FormCategory category)
{
    return infoOf(category).color;
}

FormCategory formCategoryForTsb(double tsb)
{
    // Lower bounds, strictly exceeded, from the freshest class down.
    struct Bound
    {
        double above;
        FormCategory category;
    };

    constexpr std::array<Bound, 5> bounds{{
        {15.0, FormCategory::VeryFresh},
        {5.0, FormCategory::Fresh},
        {-5.0, FormCategory::Neutral},
        {-15.0, FormCategory::Fatigued},
        {-30.0, FormCategory::VeryFatigued},
    }};
    // The first bound exceeded wins, so the bounds must fall from row to row: 15.0 is not above 15
    // but is above 5, giving Fresh.
    for (const Bound &bound : bounds) {
        if (tsb > bound.above) {
            return bound.category;
        }
    }
    // Also the answer for NaN, which compares false with every bound.
    return FormCategory::Overreached;
}

QString toString(FormCategory category)
{
    return QStringLiteral("FormCategory.") + QString::fromLatin1(infoOf(category).name);
}

} // namespace tavrolo::load
