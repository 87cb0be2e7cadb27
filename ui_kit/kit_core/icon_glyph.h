#pragma once

namespace tavrolo::kit_core {

/// A glyph of the UI's icon font, by its code point.
struct IconGlyph
{
    char16_t codePoint = 0;

    bool operator==(const IconGlyph &) const = default;
};

} // namespace tavrolo::kit_core
