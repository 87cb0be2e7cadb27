#pragma once

#include "fit/base_type.h"
#include "fit/field_value.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace tavrolo::fit {

struct FieldDescription;

/// How the values of one field are read, worked out once from its description: the value
/// width, the bit pattern that marks a slot invalid, scale and offset, and whether decoded
/// values are rounded to whole date-times. A decoded message's fields carry it from their
/// layout, so reading a value looks nothing up.
struct ValueCodec
{
    double scale = 1.0;
    double offset = 0.0;
    BaseType type = BaseType::Uint8;
    std::uint8_t width = 1;
    /// No scale and no offset: a decoded value is the encoded one.
    bool isIdentity = true;
    bool isDateTime = false;

    [[nodiscard]] static ValueCodec of(const FieldDescription &description);

    /// The same codec with another scale and offset (a sub-field's).
    [[nodiscard]] ValueCodec withScale(double otherScale, double otherOffset) const
    {
        ValueCodec codec = *this;
        codec.scale = otherScale;
        codec.offset = otherOffset;
        codec.isIdentity = otherScale == 1.0 && otherOffset == 0.0;
        return codec;
    }

    /// The value of the `width` bytes at `bytes`, decoded with the field's scale and offset;
    /// nothing when they hold the invalid value. Not for STRING fields.
    [[nodiscard]] FieldValue decode(const std::uint8_t *bytes, Endian endian) const;

    /// Scale and offset applied to an encoded number (texts and nothing pass unchanged).
    [[nodiscard]] FieldValue scaled(const FieldValue &encoded) const;
};

/// `encoded` / scale - offset, rounded to a whole number for date-times. Takes the codec's
/// parts by value so that a caller's codec can stay in registers; inline, as every scaled
/// value of a walk over records passes here.
[[nodiscard]] inline FieldValue
scaledNumber(double encoded, double scale, double offset, bool isDateTime)
{
    const double decoded = encoded / scale - offset;
    if (isDateTime && std::isfinite(decoded)) {
        const double rounded = std::round(decoded);
        if (rounded >= -9.2e18 && rounded <= 9.2e18) {
            return static_cast<std::int64_t>(rounded);
        }
    }
    return decoded;
}

/// The raw bits of a base type's invalid value (see invalidRawValue), by base type.
inline constexpr std::uint64_t kInvalidBits[] = {
    0xFF,               // Enum
    0x7F,               // Sint8
    0xFF,               // Uint8
    0x7FFF,             // Sint16
    0xFFFF,             // Uint16
    0x7FFFFFFF,         // Sint32
    0xFFFFFFFF,         // Uint32
    0,                  // String
    0xFFFFFFFF,         // Float32
    0xFFFFFFFFFFFFFFFF, // Float64
    0,                  // Uint8Z
    0,                  // Uint16Z
    0,                  // Uint32Z
    0xFF,               // Byte
    0x7FFFFFFFFFFFFFFF, // Sint64
    0xFFFFFFFFFFFFFFFF, // Uint64
    0,                  // Uint64Z
};

/// The unsigned number of `width` (1 to 8) bytes in the given byte order.
[[nodiscard]] inline std::uint64_t
loadRaw(const std::uint8_t *bytes, std::size_t width, Endian endian)
{
    std::uint64_t value = 0;
    if (endian == Endian::Little) {
        for (std::size_t i = width; i-- > 0;) {
            value = (value << 8) | bytes[i];
        }
    } else {
        for (std::size_t i = 0; i < width; ++i) {
            value = (value << 8) | bytes[i];
        }
    }
    return value;
}

/// An encoded value of a base type (not STRING) from its raw bits.
[[nodiscard]] inline FieldValue rawToValue(BaseType type, std::uint64_t raw)
{
    switch (type) {
    case BaseType::Sint8:
        return std::int64_t{static_cast<std::int8_t>(raw)};
    case BaseType::Sint16:
        return std::int64_t{static_cast<std::int16_t>(raw)};
    case BaseType::Sint32:
        return std::int64_t{static_cast<std::int32_t>(raw)};
    case BaseType::Float32:
        return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(raw)));
    case BaseType::Float64:
        return std::bit_cast<double>(raw);
    case BaseType::Sint64:
        return LongInteger::fromSigned(static_cast<std::int64_t>(raw));
    case BaseType::Uint64:
    case BaseType::Uint64Z:
        return LongInteger::fromUnsigned(raw);
    default:
        return static_cast<std::int64_t>(raw);
    }
}

/// The raw bits of a base type (not STRING) as a number, as asDouble(rawToValue(...)) reads it.
[[nodiscard]] inline double rawToDouble(BaseType type, std::uint64_t raw)
{
    switch (type) {
    case BaseType::Sint8:
        return static_cast<std::int8_t>(raw);
    case BaseType::Sint16:
        return static_cast<std::int16_t>(raw);
    case BaseType::Sint32:
        return static_cast<std::int32_t>(raw);
    case BaseType::Float32:
        return std::bit_cast<float>(static_cast<std::uint32_t>(raw));
    case BaseType::Float64:
        return std::bit_cast<double>(raw);
    case BaseType::Sint64:
        return static_cast<double>(static_cast<std::int64_t>(raw));
    case BaseType::Uint64:
    case BaseType::Uint64Z:
        return static_cast<double>(raw);
    default:
        return static_cast<double>(static_cast<std::int64_t>(raw));
    }
}

inline FieldValue ValueCodec::decode(const std::uint8_t *bytes, Endian endian) const
{
    const std::uint64_t raw = loadRaw(bytes, width, endian);
    if (raw == kInvalidBits[static_cast<std::size_t>(type)]) {
        return std::monostate{};
    }
    if (isIdentity) {
        return rawToValue(type, raw);
    }
    return scaledNumber(rawToDouble(type, raw), scale, offset, isDateTime);
}

} // namespace tavrolo::fit
