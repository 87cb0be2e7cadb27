#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tavrolo::fit {

/// A value of a 64-bit integer base type over the full range of its type: SINT64 holds a signed
/// number, UINT64 and UINT64Z an unsigned one. Two values are equal when their numbers are.
struct LongInteger
{
    std::uint64_t bits = 0;
    bool isSigned = false;

    [[nodiscard]] static LongInteger fromSigned(std::int64_t value);
    [[nodiscard]] static LongInteger fromUnsigned(std::uint64_t value);

    [[nodiscard]] bool isNegative() const;
    [[nodiscard]] double toDouble() const;
    [[nodiscard]] std::string toString() const;

    bool operator==(const LongInteger &other) const;
};

/// An encoded (stored) or decoded value of a field: nothing, an integer (every integer base type
/// up to 32 bits, and rounded date-times), a floating value, a 64-bit integer or a text.
using FieldValue = std::variant<std::monostate, std::int64_t, double, LongInteger, std::string>;

[[nodiscard]] inline bool isNothing(const FieldValue &value)
{
    return std::holds_alternative<std::monostate>(value);
}

/// The integer of an integer value, or of a 64-bit integer that fits; nothing otherwise.
[[nodiscard]] std::optional<std::int64_t> asInteger(const FieldValue &value);

/// Any number as a floating value; nothing for texts and nothing.
[[nodiscard]] std::optional<double> asDouble(const FieldValue &value);

[[nodiscard]] std::optional<std::string> asText(const FieldValue &value);

/// "null", the number or the text, for messages and test output.
[[nodiscard]] std::string toString(const FieldValue &value);

} // namespace tavrolo::fit
