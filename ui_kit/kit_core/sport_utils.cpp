/*
 * Finds the icon for a sport name by lower-casing it and scanning a constant table for an exact
 * match, with a general icon when none is found.
 */
#include "ui_kit/kit_core/sport_utils.h"

#include <QString>

#include <array>
#include <string_view>

namespace tavrolo::kit_core {

namespace {

constexpr IconGlyph runningIcon{0xE3B9};
constexpr IconGlyph cyclingIcon{0xE1D2};
constexpr IconGlyph swimmingIcon{0xE283};
constexpr IconGlyph walkingIcon{0xE231};
constexpr IconGlyph strengthIcon{0xE3A1};
constexpr IconGlyph yogaIcon{0xE2D3};
constexpr IconGlyph generalActivityIcon{0xE038};

struct SportIcon
{
    std::u16string_view name;
    IconGlyph icon;
};

// Names must be lower case here, or the lowered input can't match them; their order is free. The
// size must equal the number of rows, since a spare element would have an empty name, match an
// empty sport and return code point 0.
constexpr std::array<SportIcon, 26> sportIcons{{
    {u"running", runningIcon},
    {u"run", runningIcon},
    {u"trail_running", runningIcon},
    {u"track_running", runningIcon},
    {u"cycling", cyclingIcon},
    {u"bike", cyclingIcon},
    {u"biking", cyclingIcon},
    {u"mountain_biking", cyclingIcon},
    {u"indoor_cycling", cyclingIcon},
    {u"swimming", swimmingIcon},
    {u"swim", swimmingIcon},
    {u"open_water_swimming", swimmingIcon},
    {u"walking", walkingIcon},
    {u"walk", walkingIcon},
    {u"hiking", walkingIcon},
    {u"skiing", walkingIcon},
    {u"ski", walkingIcon},
    {u"cross_country_skiing", walkingIcon},
    {u"climbing", walkingIcon},
    {u"climb", walkingIcon},
    {u"strength", strengthIcon},
    {u"weight", strengthIcon},
    {u"gym", strengthIcon},
    {u"functional_fitness", strengthIcon},
    {u"yoga", yogaIcon},
    {u"pilates", yogaIcon},
}};

} // namespace

IconGlyph getSportIcon(QStringView sport)
{
    // Kept in a named local because the view below points into its buffer.
    const QString lowered = sport.toString().toLower();
    const std::u16string_view name(QStringView(lowered).utf16(),
                                   static_cast<std::size_t>(lowered.size()));
    for (const SportIcon &entry : sportIcons) {
        if (entry.name == name)
            return entry.icon;
    }
    // Reached for empty input too, and for spellings that differ by more than case: "Trail
    // Running" does not match "trail_running".
    return generalActivityIcon;
}

} // namespace tavrolo::kit_core
