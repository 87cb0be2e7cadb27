/*
 * Looks a variable name up in a small constant table by linear search and falls back to one shared
 * colour when no row matches.
 */
#include "ui_kit/kit_core/variable_color_mapping.h"

#include <array>

namespace tavrolo::kit_core {

namespace {

using widget_spec::ArgbColor;

struct VariableColor
{
    const char16_t *name;
    ArgbColor color;
};

constexpr std::array<VariableColor, 7> trainingVariableColors{{
    {u"hr", {0xFFB91C1CU}},
    {u"speed", {0xFF1D4ED8U}},
    {u"pace", {0xFF6D28D9U}},
    {u"power", {0xFFBE185DU}},
    {u"cadence", {0xFF0369A1U}},
    {u"distance", {0xFF7E22CEU}},
    {u"altitude", {0xFF334155U}},
}};

constexpr ArgbColor otherVariableColor{0xFF52525BU};

} // namespace

ArgbColor getTrainingVariableColor(QStringView name)
{
    // The comparison is case-sensitive, so "HR" or an empty name ends at the fallback colour.
    for (const VariableColor &row : trainingVariableColors) {
        if (name == QStringView(row.name))
            return row.color;
    }
    return otherVariableColor;
}

} // namespace tavrolo::kit_core
