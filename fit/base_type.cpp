/*
 * Describes the FIT base types through one constant table that holds each type's number, value
 * size and two names. The small accessors index the table by enum value, while the way back from a
 * number read in a file is a search through it. The invalid values are kept apart in a switch, and
 * the validity check builds on that switch, with a bitwise comparison for floats.
 */
#include "fit/base_type.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace tavrolo::fit {

namespace {

struct BaseTypeRow
{
    BaseType type;
    std::uint8_t number;
    std::uint8_t size;
    std::string_view name;
    std::string_view lowerName;
};

// The rows must stay in the order of the BaseType enumerators, because row() uses the enum value
// as the index. UINT16, for example, is enumerator 4 and row 4, though its FIT number is 0x84.
constexpr std::array<BaseTypeRow, 17> kBaseTypes{{
    {BaseType::Enum, 0x00, 1, "ENUM", "enum"},
    {BaseType::Sint8, 0x01, 1, "SINT8", "sint8"},
    {BaseType::Uint8, 0x02, 1, "UINT8", "uint8"},
    {BaseType::Sint16, 0x83, 2, "SINT16", "sint16"},
    {BaseType::Uint16, 0x84, 2, "UINT16", "uint16"},
    {BaseType::Sint32, 0x85, 4, "SINT32", "sint32"},
    {BaseType::Uint32, 0x86, 4, "UINT32", "uint32"},
    {BaseType::String, 0x07, 1, "STRING", "string"},
    {BaseType::Float32, 0x88, 4, "FLOAT32", "float32"},
    {BaseType::Float64, 0x89, 8, "FLOAT64", "float64"},
    {BaseType::Uint8Z, 0x0A, 1, "UINT8Z", "uint8z"},
    {BaseType::Uint16Z, 0x8B, 2, "UINT16Z", "uint16z"},
    {BaseType::Uint32Z, 0x8C, 4, "UINT32Z", "uint32z"},
    {BaseType::Byte, 0x0D, 1, "BYTE", "byte"},
    {BaseType::Sint64, 0x8E, 8, "SINT64", "sint64"},
    {BaseType::Uint64, 0x8F, 8, "UINT64", "uint64"},
    {BaseType::Uint64Z, 0x90, 8, "UINT64Z", "uint64z"},
}};

// The index is not checked, so `type` has to be one of the enumerators; take a raw number through
// baseTypeFromValue first.
const BaseTypeRow &row(BaseType type)
{
    return kBaseTypes[static_cast<std::size_t>(type)];
}

} // namespace

FitResult<BaseType> baseTypeFromValue(long long value)
{
    for (const auto &candidate : kBaseTypes) {
        // Compared at full width, so a number beyond one byte is refused rather than cut down:
        // 0x184 does not pass for 0x84.
        if (candidate.number == value) {
            return candidate.type;
        }
    }
    return common::Failure{
        invalidArgumentError("value", "Not a valid base type", std::to_string(value))};
}

std::uint8_t fitNumber(BaseType type)
{
    return row(type).number;
}

std::size_t valueSize(BaseType type)
{
    return row(type).size;
}

bool isFloat(BaseType type)
{
    return type == BaseType::Float32 || type == BaseType::Float64;
}

FieldValue invalidRawValue(BaseType type)
{
    switch (type) {
    case BaseType::Enum:
    case BaseType::Uint8:
    case BaseType::Byte:
        return std::int64_t{255};
    case BaseType::Sint8:
        return std::int64_t{127};
    case BaseType::Sint16:
        return std::int64_t{32767};
    case BaseType::Uint16:
        return std::int64_t{65535};
    case BaseType::Sint32:
        return std::int64_t{2147483647};
    case BaseType::Uint32:
    case BaseType::Float32:
        return std::int64_t{4294967295};
    case BaseType::String:
    case BaseType::Uint8Z:
    case BaseType::Uint16Z:
    case BaseType::Uint32Z:
        return std::int64_t{0};
    case BaseType::Float64:
    case BaseType::Uint64:
        // These 64 set bits do not fit a signed 64-bit integer, hence LongInteger.
        return LongInteger::fromUnsigned(std::numeric_limits<std::uint64_t>::max());
    case BaseType::Sint64:
        return LongInteger::fromSigned(std::numeric_limits<std::int64_t>::max());
    case BaseType::Uint64Z:
        return LongInteger::fromUnsigned(0);
    }
    // Reached just for a value that is no enumerator, since the switch has no default.
    return std::monostate{};
}

bool isInvalidValue(BaseType type, const FieldValue &encoded)
{
    if (type == BaseType::Float32) {
        const auto *real = std::get_if<double>(&encoded);
        if (real == nullptr) {
            // A value not held as a double may still be the raw integer, which is compared as
            // such.
            return encoded == invalidRawValue(type);
        }
        // All bits set is a NaN, and a NaN never equals itself, so == could not find it. The bit
        // test also keeps other NaN patterns, such as 0x7FC00000, apart from the invalid mark.
        return std::bit_cast<std::uint32_t>(static_cast<float>(*real)) == 0xFFFFFFFFu;
    }
    if (type == BaseType::Float64) {
        const auto *real = std::get_if<double>(&encoded);
        if (real == nullptr) {
            return encoded == invalidRawValue(type);
        }
        return std::bit_cast<std::uint64_t>(*real) == std::numeric_limits<std::uint64_t>::max();
    }
    return encoded == invalidRawValue(type);
}

std::string_view baseTypeName(BaseType type)
{
    return row(type).name;
}

std::string_view baseTypeLowerName(BaseType type)
{
    return row(type).lowerName;
}

std::string toString(BaseType type)
{
    return "BaseType." + std::string(row(type).name);
}

} // namespace tavrolo::fit
