#pragma once

namespace tavrolo::common {

/// The lower-case form of an ASCII letter; every other code unit is returned as it is. For
/// keys and texts compared without allocating a lowered copy.
[[nodiscard]] constexpr char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

} // namespace tavrolo::common
