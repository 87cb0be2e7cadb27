/*
 * Names icons by their character in an icon font, so that an icon is passed around as a small
 * value and drawn as text. The constants can be used in constant expressions, and being inline
 * they are one object across all the sources that include them.
 */
#pragma once

#include <QString>

namespace tavrolo::kit {

/// A glyph of the Lucide icon font, drawn with iconFont().
struct Icon
{
    // Zero stands for no icon. One UTF-16 unit is all that fits, so a code point above 0xFFFF
    // cannot be stored.
    char16_t codePoint = 0;

    // A null icon still gives a string of one character, U+0000, and not an empty one; test
    // isNull() before drawing.
    [[nodiscard]] QString text() const { return QString(QChar(codePoint)); }

    [[nodiscard]] bool isNull() const { return codePoint == 0; }

    // Compares the code points, so two names for the same glyph are equal.
    bool operator==(const Icon &) const = default;
};

/// The glyphs the kit and its callers name; code points of the pinned lucide-static font.
namespace icons {
// These values lie in Unicode's private use area, so they only mean something together with the
// font they were taken from; another font shows other glyphs or none.
inline constexpr Icon activity{0xE038};
inline constexpr Icon arrowUp{0xE04A};
inline constexpr Icon check{0xE06C};
inline constexpr Icon chevronDown{0xE06D};
inline constexpr Icon chevronLeft{0xE06E};
inline constexpr Icon chevronRight{0xE06F};
inline constexpr Icon chevronUp{0xE070};
inline constexpr Icon circle{0xE076};
inline constexpr Icon close{0xE1B2};
inline constexpr Icon copy{0xE09E};
inline constexpr Icon dashboard{0xE1C1};
inline constexpr Icon download{0xE0B2};
inline constexpr Icon eyeOff{0xE0BB};
inline constexpr Icon filter{0xE0DC};
inline constexpr Icon filterOff{0xE0DD};
inline constexpr Icon fullScreen{0xE112};
inline constexpr Icon info{0xE0F9};
inline constexpr Icon moon{0xE11E};
inline constexpr Icon more{0xE0B6};
inline constexpr Icon paperclip{0xE12D};
inline constexpr Icon pencil{0xE1F9};
inline constexpr Icon plus{0xE13D};
inline constexpr Icon quickRanges{0xE0B7};
inline constexpr Icon refresh{0xE145};
inline constexpr Icon save{0xE14D};
inline constexpr Icon search{0xE151};
inline constexpr Icon settings{0xE154};
inline constexpr Icon sidebarCollapse{0xE21C};
inline constexpr Icon sidebarExpand{0xE21D};
inline constexpr Icon sparkles{0xE412};
inline constexpr Icon sun{0xE178};
inline constexpr Icon tag{0xE17F};
inline constexpr Icon trash{0xE18E};
} // namespace icons

} // namespace tavrolo::kit
