#pragma once

#include "fit/field_value.h"
#include "fit/fit_error.h"

#include <cstdint>
#include <string_view>

namespace tavrolo::fit {

/// The seventeen FIT base types, in the profile's order.
enum class BaseType : std::uint8_t {
    Enum,
    Sint8,
    Uint8,
    Sint16,
    Uint16,
    Sint32,
    Uint32,
    String,
    Float32,
    Float64,
    Uint8Z,
    Uint16Z,
    Uint32Z,
    Byte,
    Sint64,
    Uint64,
    Uint64Z,
};

/// Byte order of a message's multi-byte values.
enum class Endian : std::uint8_t { Little, Big };

/// The base type whose FIT number (the byte of a field definition) is `value`; any other value
/// is the invalid-argument error "Not a valid base type" for the argument "value".
[[nodiscard]] FitResult<BaseType> baseTypeFromValue(long long value);

/// The FIT number, high bit included.
[[nodiscard]] std::uint8_t fitNumber(BaseType type);

/// Bytes per value: 1, 2, 4 or 8.
[[nodiscard]] std::size_t valueSize(BaseType type);

[[nodiscard]] bool isFloat(BaseType type);

/// The raw value that marks a slot as invalid: an integer for the types up to 32 bits and for
/// FLOAT32 (all bits set), a 64-bit integer for the 64-bit types and FLOAT64.
[[nodiscard]] FieldValue invalidRawValue(BaseType type);

/// Whether an encoded value of this type is the invalid one; floats compare by bit pattern.
[[nodiscard]] bool isInvalidValue(BaseType type, const FieldValue &encoded);

/// "UINT16".
[[nodiscard]] std::string_view baseTypeName(BaseType type);

/// "uint16": the main type name that a field with units carries by default.
[[nodiscard]] std::string_view baseTypeLowerName(BaseType type);

/// "BaseType.UINT16".
[[nodiscard]] std::string toString(BaseType type);

} // namespace tavrolo::fit
