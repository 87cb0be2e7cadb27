/*
 * Turns stored colour text into an ARGB value, or into nothing when the text does not fit.
 * parseColor() trims the text and picks the hex or the decimal path by prefix first and length
 * second. A path that fails ends the parse, with no second attempt by the other.
 */
#include "core/widget_spec/color_parsing.h"

#include <cstdint>

namespace tavrolo::widget_spec {

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<std::uint32_t> readHex(QStringView digits)
{
    std::uint32_t value = 0;
    for (const QChar c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // The callers' length check allows at most eight digits, which fill the 32 bits exactly.
        // "1A" gives 1, then 1 * 16 + 10 = 26.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Six digits are RRGGBB with alpha FF, eight are AARRGGBB; other lengths are no colour.
std::optional<ArgbColor> colorFromHexDigits(QStringView digits)
{
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    const std::optional<std::uint32_t> bits = readHex(digits);
    if (!bits)
        return std::nullopt;
    return ArgbColor{digits.size() == 6 ? (0xFF000000U | *bits) : *bits};
}

std::optional<ArgbColor> colorFromDecimal(QStringView text)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    // Negative numbers wrap before the mask, so "-1" gives 0xFFFFFFFF; "4294901760" gives
    // 0xFFFF0000.
    return ArgbColor{static_cast<std::uint32_t>(static_cast<std::uint64_t>(number) & 0xFFFFFFFFU)};
}

} // namespace

std::optional<ArgbColor> parseColor(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.startsWith(u'#'))
        return colorFromHexDigits(trimmed.mid(1));
    if (trimmed.startsWith(u"0x", Qt::CaseInsensitive))
        return colorFromHexDigits(trimmed.mid(2));
    // Length decides before content: "123456" is hex and gives 0xFF123456, not the decimal number,
    // and "-12345" gives no colour.
    if (trimmed.size() == 6 || trimmed.size() == 8)
        return colorFromHexDigits(trimmed);
    return colorFromDecimal(trimmed);
}

} // namespace tavrolo::widget_spec
