/*
 * Builds 64-bit integer values from raw bits and reads a FieldValue as an integer, a floating
 * number or text. The as-functions ask the variant for the alternatives they accept and return
 * nothing for the rest, so a mismatch shows as an empty result and not as an exception. A
 * LongInteger is one bit pattern whose isSigned flag decides how it is read.
 */
#include "fit/field_value.h"

#include <cstdio>
#include <limits>

namespace tavrolo::fit {

LongInteger LongInteger::fromSigned(std::int64_t value)
{
    return {static_cast<std::uint64_t>(value), true};
}

LongInteger LongInteger::fromUnsigned(std::uint64_t value)
{
    return {value, false};
}

bool LongInteger::isNegative() const
{
    return isSigned && static_cast<std::int64_t>(bits) < 0;
}

double LongInteger::toDouble() const
{
    // Beyond 2^53 the result may be rounded, since a double has 53 significant bits.
    return isSigned ? static_cast<double>(static_cast<std::int64_t>(bits))
                    : static_cast<double>(bits);
}

std::string LongInteger::toString() const
{
    return isSigned ? std::to_string(static_cast<std::int64_t>(bits)) : std::to_string(bits);
}

// A signed 5 equals an unsigned 5, while a signed -1 and 18446744073709551615 share all their bits
// and still differ.
bool LongInteger::operator==(const LongInteger &other) const
{
    // Same bits are the same number unless exactly one side reads them as negative.
    return bits == other.bits && isNegative() == other.isNegative();
}

std::optional<std::int64_t> asInteger(const FieldValue &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value)) {
        return *integer;
    }
    if (const auto *wide = std::get_if<LongInteger>(&value)) {
        // A signed value fits by its type; an unsigned one fits up to 9223372036854775807, and a
        // larger one gives nothing instead of turning negative.
        if (wide->isSigned
            || wide->bits <= std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(wide->bits);
        }
    }
    // Doubles end here too, even whole ones such as 3.0.
    return std::nullopt;
}

std::optional<double> asDouble(const FieldValue &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    if (const auto *real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto *wide = std::get_if<LongInteger>(&value)) {
        return wide->toDouble();
    }
    return std::nullopt;
}

std::optional<std::string> asText(const FieldValue &value)
{
    if (const auto *text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return std::nullopt;
}

std::string toString(const FieldValue &value)
{
    struct Printer
    {
        std::string operator()(std::monostate) const { return "null"; }

        std::string operator()(std::int64_t v) const { return std::to_string(v); }

        std::string operator()(double v) const
        {
            // Seventeen significant digits let a double be read back exactly, so 0.1 prints as
            // 0.10000000000000001. A long result such as -1.7976931348623157e+308 has 24
            // characters and fits with its terminator.
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.17g", v);
            return buffer;
        }

        std::string operator()(const LongInteger &v) const { return v.toString(); }

        std::string operator()(const std::string &v) const { return v; }
    };

    return std::visit(Printer{}, value);
}

} // namespace tavrolo::fit
