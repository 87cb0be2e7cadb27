/*
 * Checks the low-level building blocks of the FIT format: the checksum, the table of base types
 * and the 64-bit integer wrapper. One parameterized test takes each base type through its number,
 * size, invalid value and name, then encodes the invalid value as bytes and expects the codec to
 * decode it as nothing. The other tests cover numbers outside the table, checksums computed in
 * pieces and comparison of signed with unsigned values.
 */
#include "fit/base_type.h"

#include "fit/field_description.h"
#include "fit/utils/crc.h"
#include "fit/value_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string_view>

namespace tavrolo::fit {
namespace {

// A view, not a copy: the text must outlive the span. The callers here pass literals or slices of
// one. The length excludes a literal's terminating zero.
std::span<const std::uint8_t> bytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

TEST(Crc16, ChecksOfKnownTextsAndChaining)
{
    EXPECT_EQ(crc16(bytesOf("abc"), 0), 0x9738);
    // The second argument is the checksum so far, so feeding "a" and then "bc" must equal "abc" in
    // one go. Empty input hands that value back unchanged.
    EXPECT_EQ(crc16(bytesOf("bc"), crc16(bytesOf("a"), 0)), 0x9738);
    EXPECT_EQ(crc16(bytesOf(""), 0x1234), 0x1234);
    // The standard CRC-16/ARC check value.
    EXPECT_EQ(crc16(bytesOf("123456789"), 0), 0xBB3D);
}

TEST(Crc16, AnySplitGivesTheWholeChecksum)
{
    const std::string_view text = "The quick brown fox jumps over the lazy dog";
    const std::uint16_t whole = crc16(bytesOf(text));
    // Includes both ends, where one of the two pieces is empty. Omitting the second argument has
    // to start the checksum from the same value as the whole text did.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(crc16(bytesOf(text.substr(cut)), crc16(bytesOf(text.substr(0, cut)))), whole);
    }
}

struct BaseTypeCase
{
    BaseType type;
    int number;
    std::size_t size;
    // A plain integer for types of up to four bytes and a LongInteger for the eight-byte ones. For
    // the two float types it is the bit pattern, not a floating-point number.
    FieldValue invalid;
    const char *text;
};

class BaseTypeTable : public ::testing::TestWithParam<BaseTypeCase>
{};

TEST_P(BaseTypeTable, NumberSizeInvalidValueAndText)
{
    const auto &c = GetParam();
    auto fromNumber = baseTypeFromValue(c.number);
    // Must stop on failure, since the result is dereferenced next.
    ASSERT_TRUE(fromNumber.isSuccess());
    EXPECT_EQ(*fromNumber, c.type);
    EXPECT_EQ(fitNumber(c.type), c.number);
    EXPECT_EQ(valueSize(c.type), c.size);
    EXPECT_EQ(invalidRawValue(c.type), c.invalid);
    EXPECT_EQ(toString(c.type), c.text);
    // The high bit marks exactly the multi-byte numeric types.
    EXPECT_EQ((c.number & 0x80) != 0, c.size > 1);
    EXPECT_EQ(isFloat(c.type), c.type == BaseType::Float32 || c.type == BaseType::Float64);
    // The byte check below writes a single number of fixed size, so strings end here.
    if (c.type == BaseType::String) {
        return;
    }
    // Read straight from a record's bytes, the invalid value is nothing.
    const auto *wide = std::get_if<LongInteger>(&c.invalid);
    // Takes the raw bits from whichever alternative the row holds, so one loop can serve all
    // sizes.
    const std::uint64_t bits = wide != nullptr
                                   ? wide->bits
                                   : static_cast<std::uint64_t>(std::get<std::int64_t>(c.invalid));
    std::array<std::uint8_t, 8> bytes{};
    // Lowest byte first, to match the little-endian decode. The SINT16 value 32767 (0x7FFF)
    // becomes FF 7F, and the unused bytes of the array stay zero.
    for (std::size_t i = 0; i < c.size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    FieldDescription description;
    description.type = c.type;
    EXPECT_TRUE(isNothing(ValueCodec::of(description).decode(bytes.data(), Endian::Little)));
}

const auto kUint64Max = LongInteger::fromUnsigned(std::numeric_limits<std::uint64_t>::max());

// The low five bits of the numbers run from 0 to 16 without a gap, and 0x80 is added for the types
// wider than one byte: SINT16 is 3 with the high bit, hence 0x83.
INSTANTIATE_TEST_SUITE_P(
    AllSeventeen,
    BaseTypeTable,
    ::testing::Values(
        BaseTypeCase{BaseType::Enum, 0x00, 1, std::int64_t{255}, "BaseType.ENUM"},
        BaseTypeCase{BaseType::Sint8, 0x01, 1, std::int64_t{127}, "BaseType.SINT8"},
        BaseTypeCase{BaseType::Uint8, 0x02, 1, std::int64_t{255}, "BaseType.UINT8"},
        BaseTypeCase{BaseType::Sint16, 0x83, 2, std::int64_t{32767}, "BaseType.SINT16"},
        BaseTypeCase{BaseType::Uint16, 0x84, 2, std::int64_t{65535}, "BaseType.UINT16"},
        BaseTypeCase{BaseType::Sint32, 0x85, 4, std::int64_t{2147483647}, "BaseType.SINT32"},
        BaseTypeCase{BaseType::Uint32, 0x86, 4, std::int64_t{4294967295}, "BaseType.UINT32"},
        BaseTypeCase{BaseType::String, 0x07, 1, std::int64_t{0}, "BaseType.STRING"},
        BaseTypeCase{BaseType::Float32, 0x88, 4, std::int64_t{4294967295}, "BaseType.FLOAT32"},
        BaseTypeCase{BaseType::Float64, 0x89, 8, kUint64Max, "BaseType.FLOAT64"},
        BaseTypeCase{BaseType::Uint8Z, 0x0A, 1, std::int64_t{0}, "BaseType.UINT8Z"},
        BaseTypeCase{BaseType::Uint16Z, 0x8B, 2, std::int64_t{0}, "BaseType.UINT16Z"},
        BaseTypeCase{BaseType::Uint32Z, 0x8C, 4, std::int64_t{0}, "BaseType.UINT32Z"},
        BaseTypeCase{BaseType::Byte, 0x0D, 1, std::int64_t{255}, "BaseType.BYTE"},
        BaseTypeCase{BaseType::Sint64,
                     0x8E,
                     8,
                     LongInteger::fromSigned(std::numeric_limits<std::int64_t>::max()),
                     "BaseType.SINT64"},
        BaseTypeCase{BaseType::Uint64, 0x8F, 8, kUint64Max, "BaseType.UINT64"},
        BaseTypeCase{
            BaseType::Uint64Z, 0x90, 8, LongInteger::fromUnsigned(0), "BaseType.UINT64Z"}));

TEST(BaseTypeFromValue, NumbersOutsideTheTableFail)
{
    // Several of these are near misses. 3 and 4 are SINT16 and UINT16 without their high bit, 128
    // is ENUM with one it must not have, and 145 (0x91) is one past the last type. Matching on the
    // low bits alone would accept the first three.
    for (const int number : {3, 128, 145, 0x04, -1, 1000}) {
        SCOPED_TRACE(number);
        const auto result = baseTypeFromValue(number);
        ASSERT_FALSE(result.isSuccess());
        EXPECT_EQ(result.error().kind, FitErrorKind::InvalidArgument);
        EXPECT_EQ(result.error().argumentName, "value");
        EXPECT_EQ(result.error().message, "Not a valid base type");
        // The rejected number is kept as text in the error, so negative and oversized input is
        // reported as given.
        EXPECT_EQ(result.error().value, std::to_string(number));
    }
}

TEST(LongInteger, ComparesByNumberAcrossSignedness)
{
    EXPECT_EQ(LongInteger::fromSigned(5), LongInteger::fromUnsigned(5));
    // Both have all 64 bits set, so comparing bits alone would call them equal. Signedness has to
    // be part of the comparison.
    EXPECT_NE(LongInteger::fromSigned(-1), kUint64Max);
    EXPECT_EQ(LongInteger::fromUnsigned(0), LongInteger::fromSigned(0));
    // UINT64Z's invalid value is a 64-bit zero, not the plain integer 0.
    EXPECT_NE(invalidRawValue(BaseType::Uint64Z), FieldValue{std::int64_t{0}});
}

} // namespace
} // namespace tavrolo::fit
