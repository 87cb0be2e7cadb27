/*
 * Writes a double with std::to_chars into a stack buffer, then adjusts the text: padding zeros
 * leave the exponent, or a whole number gains ".0". The values that are no numbers are answered
 * first, so the later steps see finite values only.
 */
#include "common/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace tavrolo::common {

namespace {

std::string_view shortestChars(double value, ExponentForm form, std::array<char, 400> &buffer)
{
    char *const first = buffer.data();
    char *const last = first + buffer.size();
    if (form == ExponentForm::WhenShorter)
        return {first, std::to_chars(first, last, value).ptr};
    const double magnitude = std::fabs(value);
    // Zero is named separately because it lies below 1e-6 and would otherwise read "0e+00".
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e21);
    const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
    return {first, std::to_chars(first, last, value, format).ptr};
}

// "1.5e-07" → "1.5e-7": the exponent without leading zeros.
QString withoutExponentPadding(std::string_view text)
{
    std::string trimmed(text);
    // Skips the 'e' and the sign that to_chars writes after it; the loop stops before the last
    // digit, so the exponent never ends up empty.
    const std::size_t digits = trimmed.find('e') + 2;
    while (digits + 1 < trimmed.size() && trimmed[digits] == '0')
        trimmed.erase(digits, 1);
    return QString::fromLatin1(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
}

} // namespace

QString formatDoubleShortest(double value, ExponentForm form)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    std::array<char, 400> buffer{};
    const std::string_view text = shortestChars(value, form, buffer);
    const bool hasExponent = text.find('e') != std::string_view::npos;
    if (hasExponent && form == ExponentForm::OutsidePlainRange)
        return withoutExponentPadding(text);
    QString result = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    // "1e+05" has no point either, but ".0" after an exponent would not read back as a number.
    if (!hasExponent && text.find('.') == std::string_view::npos)
        result += QStringLiteral(".0");
    return result;
}

} // namespace tavrolo::common
