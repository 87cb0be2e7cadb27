/*
 * Turns a JSON value into a 32-bit ARGB colour, or into none when it has no reading. Numbers only
 * need to be whole and in range. Text is tried as a colour name, then as hex digits, then as a
 * plain integer, and the first reading that fits wins. Nothing here picks a fallback colour; that
 * is left to the caller.
 */
#include "core/widget_spec/tavrolo_color.h"

#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

namespace tavrolo::widget_spec {

namespace {

constexpr std::uint64_t maxArgb = 0xFFFFFFFFULL;

// Names must be lower case, because the text is lowered before it is looked up.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 15> namedColors = {{
    {"transparent", 0x00000000U},
    {"black", 0xFF000000U},
    {"white", 0xFFFFFFFFU},
    {"red", 0xFFF44336U},
    {"green", 0xFF4CAF50U},
    {"blue", 0xFF2196F3U},
    {"yellow", 0xFFFFEB3BU},
    {"orange", 0xFFFF9800U},
    {"purple", 0xFF9C27B0U},
    {"pink", 0xFFE91E63U},
    {"teal", 0xFF009688U},
    {"cyan", 0xFF00BCD4U},
    {"indigo", 0xFF3F51B5U},
    {"grey", 0xFF9E9E9EU},
    {"gray", 0xFF9E9E9EU},
}};

// The value must already be known to be a number, since the last branch converts it to double
// without asking.
std::optional<ArgbColor> colorFromNumber(const Json &value)
{
    // is_number_integer also holds for unsigned values, so this branch comes first and compares
    // them without a signed conversion.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= maxArgb ? std::optional(
                   ArgbColor{static_cast<std::uint32_t>(value.get<std::uint64_t>())})
                                                     : std::nullopt;
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= 0 && static_cast<std::uint64_t>(number) <= maxArgb
                   ? std::optional(ArgbColor{static_cast<std::uint32_t>(number)})
                   : std::nullopt;
    }
    const double number = value.get<double>();
    // The range is checked before the cast because converting an out-of-range double to an
    // unsigned integer is undefined. 4280391411.0 passes as 0xFF2196F3; 1.5 does not.
    if (!std::isfinite(number) || std::trunc(number) != number || number < 0.0
        || number > static_cast<double>(maxArgb))
        return std::nullopt;
    return ArgbColor{static_cast<std::uint32_t>(number)};
}

// Knows lower-case letters only, so callers lower the text first. 'b' gives 11 in radix 16 and -1
// in radix 10.
int digitValue(char c, int radix)
{
    int digit = -1;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    return digit < radix ? digit : -1;
}

// Digits of one radix; magnitudes above 0xFFFFFFFF stop the reading early (the callers refuse
// them, and eight hex digits never reach it).
std::optional<std::int64_t> readDigits(std::string_view text, int radix)
{
    if (text.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        const int digit = digitValue(c, radix);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * radix + digit;
        // Checking after each digit keeps the next step below 2^36, so no length of text can
        // overflow the 64 bits.
        if (magnitude > static_cast<std::int64_t>(maxArgb))
            return std::nullopt;
    }
    return magnitude;
}

// An optional sign, then digits: of the given radix, or with radix 0 decimal digits or hex
// digits after "0x" (the way a plain integer reader takes text).
std::optional<std::int64_t> readSignedInteger(std::string_view text, int radix)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign is already gone here, so "-0x10" reads as -16. A lone "0x" leaves no digits and
    // gives none.
    if (radix == 0) {
        radix = text.starts_with("0x") ? 16 : 10;
        if (radix == 16)
            text.remove_prefix(2);
    }
    const auto magnitude = readDigits(text, radix);
    if (!magnitude)
        return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

std::optional<ArgbColor> colorFromText(const std::string &raw)
{
    const std::string lowered = QString::fromStdString(raw).trimmed().toLower().toStdString();
    const std::string_view s = lowered;
    if (s.empty())
        return std::nullopt;
    for (const auto &[name, argb] : namedColors) {
        if (name == s)
            return ArgbColor{argb};
    }
    // Prefixes and padding change this copy only; s keeps the whole text for the integer reading
    // at the end.
    std::string t(s);
    if (t.starts_with('#'))
        t.erase(0, 1);
    if (t.starts_with("0x"))
        t.erase(0, 2);
    // "f80" becomes "ff8800" and then, made opaque below, "ffff8800". Decimal-looking text of
    // these lengths is hex too: "255" gives 0xFF225555.
    if (t.size() == 3 || t.size() == 4) {
        std::string doubled;
        for (const char c : t)
            doubled.append(2, c);
        t = doubled;
    }
    if (t.size() == 6)
        t.insert(0, "ff");
    if (t.size() == 8) {
        if (const auto bits = readSignedInteger(t, 16))
            return ArgbColor{
                static_cast<std::uint32_t>(static_cast<std::uint64_t>(*bits) & maxArgb)};
    }
    // Reached by other lengths and by text that failed as hex. "12345" is decimal 12345, while
    // "0x12345" is 74565 because s still has its prefix.
    const auto number = readSignedInteger(s, 0);
    if (!number || *number < 0 || *number > static_cast<std::int64_t>(maxArgb))
        return std::nullopt;
    return ArgbColor{static_cast<std::uint32_t>(*number)};
}

} // namespace

std::optional<ArgbColor> tryParseTavroloColor(const Json &value)
{
    if (value.is_number())
        return colorFromNumber(value);
    if (value.is_string())
        return colorFromText(value.get_ref<const std::string &>());
    return std::nullopt;
}

} // namespace tavrolo::widget_spec
