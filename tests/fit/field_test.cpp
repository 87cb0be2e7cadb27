/*
 * Checks a single Field: how its bytes become raw slots, how slots become decoded values and how
 * both are written back. Two layers run through the tests. encodedValue() and setEncodedValue()
 * work on the raw slot, while getValue() and setValue() also apply invalid markers, scale, offset
 * and sub-fields. Raw setters accept a value of the wrong kind, which then shows up as an error in
 * toBytes(). The number of slots follows from size and type, and only a growable field may gain
 * more.
 */
#include "fit/field.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::fit {
namespace {

// The type, size and growable parameters overwrite whatever args holds for them, so callers use
// args only for the other settings.
Field makeField(BaseType type, std::size_t size, bool growable = false, FieldArgs args = {})
{
    args.type = type;
    args.size = size;
    args.growable = growable;
    auto field = Field::create(std::move(args));
    EXPECT_TRUE(field.isSuccess()) << field.error().toString();
    return std::move(*field);
}

// Decoding divides by the scale and subtracts the offset, so 0.001 turns seconds into milliseconds
// and the negative offset moves the result to the Unix epoch.
Field timestampField(std::size_t size, bool growable = false)
{
    return makeField(BaseType::Uint32,
                     size,
                     growable,
                     {.id = 253,
                      .name = "timestamp",
                      .offset = -631065600000.0,
                      .scale = 0.001,
                      .units = "ms",
                      .mainTypeName = "date_time"});
}

// The terminating zeros are passed as a count because a string literal would drop them on
// conversion to a view.
Bytes text(std::string_view value, std::size_t zeros)
{
    Bytes bytes(value.begin(), value.end());
    bytes.resize(bytes.size() + zeros, 0);
    return bytes;
}

TEST(Field, SlotsFollowTheSize)
{
    // Numeric fields divide the size by the width of the type, 4 / 2 = 2. A text field has one
    // slot for any size above 0 until it is read, so 9 bytes give 1.
    EXPECT_EQ(makeField(BaseType::Uint16, 4).length(), 2u);
    EXPECT_EQ(makeField(BaseType::String, 9).length(), 1u);
    EXPECT_EQ(makeField(BaseType::String, 0).length(), 0u);
    const auto misaligned = Field::create({.size = 3, .type = BaseType::Uint16});
    ASSERT_FALSE(misaligned.isSuccess());
    EXPECT_EQ(misaligned.error().kind, FitErrorKind::InvalidArgument);
    EXPECT_EQ(misaligned.error().message,
              "Size is not a multiple of type: size: 3, type: BaseType.UINT16");
}

// The encoded member is the raw slot and the value member what getValue() makes of it. Where the
// two differ the raw number is an invalid marker, and empty braces stand for no value.
struct ReadCase
{
    const char *name;
    BaseType type;
    Bytes bytes;
    Endian endian;
    FieldValue encoded;
    FieldValue value;
};

class FieldReading : public ::testing::TestWithParam<ReadCase>
{};

TEST_P(FieldReading, EncodedAndDecodedValues)
{
    const auto &c = GetParam();
    Field field = makeField(c.type, c.bytes.size());
    ASSERT_TRUE(field.readAllFromBytes(c.bytes, c.endian).isSuccess());
    EXPECT_EQ(field.encodedValue(0), c.encoded);
    EXPECT_EQ(field.getValue(), c.value);
    // getValues() returns the raw slot, so an invalid marker shows up there as a number, unlike in
    // getValue().
    EXPECT_EQ(field.getValues().front(), c.encoded);
}

// 64-bit fields use LongInteger because the largest unsigned value does not fit into the signed
// integer kept for the narrower types.
const auto kAllOnes64 = LongInteger::fromUnsigned(std::numeric_limits<std::uint64_t>::max());

// The same two bytes, 0x34 0x12, read as 0x1234 or 0x3412 depending on the byte order. For the "z"
// types the marker is 0 instead of all ones, so a raw 0 is kept in the slot but decodes to
// nothing.
INSTANTIATE_TEST_SUITE_P(
    BaseTypes,
    FieldReading,
    ::testing::Values(
        ReadCase{"uint8 invalid", BaseType::Uint8, {255}, Endian::Little, std::int64_t{255}, {}},
        ReadCase{"uint8z zero", BaseType::Uint8Z, {0}, Endian::Little, std::int64_t{0}, {}},
        ReadCase{"sint8",
                 BaseType::Sint8,
                 {0x80},
                 Endian::Little,
                 std::int64_t{-128},
                 std::int64_t{-128}},
        ReadCase{"uint16 little",
                 BaseType::Uint16,
                 {0x34, 0x12},
                 Endian::Little,
                 std::int64_t{0x1234},
                 std::int64_t{0x1234}},
        ReadCase{"uint16 big",
                 BaseType::Uint16,
                 {0x34, 0x12},
                 Endian::Big,
                 std::int64_t{0x3412},
                 std::int64_t{0x3412}},
        ReadCase{"sint32 big",
                 BaseType::Sint32,
                 {0xFF, 0xFF, 0xFF, 0xFE},
                 Endian::Big,
                 std::int64_t{-2},
                 std::int64_t{-2}},
        ReadCase{"float32", BaseType::Float32, {0x00, 0x00, 0xC0, 0x3F}, Endian::Little, 1.5, 1.5},
        ReadCase{"float64 big",
                 BaseType::Float64,
                 {0x3F, 0xF8, 0, 0, 0, 0, 0, 0},
                 Endian::Big,
                 1.5,
                 1.5},
        ReadCase{
            "uint64 all ones", BaseType::Uint64, Bytes(8, 0xFF), Endian::Little, kAllOnes64, {}},
        ReadCase{"sint64 minus one",
                 BaseType::Sint64,
                 Bytes(8, 0xFF),
                 Endian::Little,
                 LongInteger::fromSigned(-1),
                 LongInteger::fromSigned(-1)},
        ReadCase{"uint64z zero",
                 BaseType::Uint64Z,
                 Bytes(8, 0),
                 Endian::Little,
                 LongInteger::fromUnsigned(0),
                 {}}),
    [](const auto &info) {
        std::string name = info.param.name;
        // gtest allows only letters, digits and underscores in these names, so a case name may
        // contain spaces but no other punctuation.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Four 0xFF bytes form a NaN, which is not equal even to itself. The check therefore asks whether
// there is a value instead of comparing, and the raw slot still holds something.
TEST(Field, AllOnesFloat32IsInvalid)
{
    Field field = makeField(BaseType::Float32, 4);
    ASSERT_TRUE(field.readAllFromBytes(Bytes(4, 0xFF), Endian::Little).isSuccess());
    EXPECT_TRUE(isNothing(field.getValue()));
    EXPECT_FALSE(isNothing(field.getValues()[0]));
}

TEST(Field, DateTimeDecodesToUnixMilliseconds)
{
    Field field = timestampField(4);
    ASSERT_TRUE(field.setEncodedValue(0, std::int64_t{0}).isSuccess());
    EXPECT_EQ(field.getValue(), FieldValue{std::int64_t{631065600000}});
    // 1000000000 s are 1000000000000 ms, and adding 631065600000 gives 1631065600000. The result
    // is an integer although scale and offset are doubles.
    ASSERT_TRUE(field.setEncodedValue(0, std::int64_t{1000000000}).isSuccess());
    EXPECT_EQ(field.getValue(), FieldValue{std::int64_t{1631065600000}});
    ASSERT_TRUE(field.setValue(std::int64_t{631065600000}).isSuccess());
    EXPECT_EQ(field.encodedValue(0), FieldValue{std::int64_t{0}});
    // 4294967295 is 0xFFFFFFFF, the invalid marker. It has to be recognised on the raw number,
    // since after scaling it would look like an ordinary time.
    ASSERT_TRUE(field.setEncodedValue(0, std::int64_t{4294967295}).isSuccess());
    EXPECT_TRUE(isNothing(field.getValue()));
}

TEST(Field, ScaleAndOffsetDecodeAndEncode)
{
    // Decoding gives 1234 / 128 = 9.640625 and encoding multiplies it back to 1234.
    Field field = makeField(BaseType::Uint16, 2, false, {.scale = 128});
    ASSERT_TRUE(field.setEncodedValue(0, std::int64_t{1234}).isSuccess());
    EXPECT_EQ(field.getValue(), FieldValue{9.640625});
    EXPECT_EQ(field.encodeValue(9.640625), FieldValue{std::int64_t{1234}});

    // Offset and scale undo each other in reverse order: 2600 / 5 - 500 = 20, and (20 + 500) * 5 =
    // 2600.
    Field withOffset = makeField(BaseType::Uint16, 2, false, {.offset = 500, .scale = 5});
    EXPECT_EQ(withOffset.decodeValue(std::int64_t{2600}), FieldValue{20.0});
    EXPECT_EQ(withOffset.encodeValue(20.0), FieldValue{std::int64_t{2600}});
    // Halves round away from zero.
    EXPECT_EQ(withOffset.encodeValue(-499.9), FieldValue{std::int64_t{1}});
    // (-500.1 + 500) * 5 is -0.5 and rounds to -1. Encoding does not clamp to the range of the
    // type, so a negative number can come out for an unsigned field.
    EXPECT_EQ(withOffset.encodeValue(-500.1), FieldValue{std::int64_t{-1}});

    // A floating-point field keeps the fraction: 1.25 * 2 stays 2.5 instead of being rounded to 3.
    Field real = makeField(BaseType::Float32, 4, false, {.scale = 2});
    EXPECT_EQ(real.encodeValue(1.25), FieldValue{2.5});
    // Identity scale leaves every kind as it is, floats given to integer fields included.
    Field plain = makeField(BaseType::Uint8, 1);
    EXPECT_EQ(plain.encodeValue(2.5), FieldValue{2.5});
    EXPECT_EQ(plain.decodeValue(LongInteger::fromUnsigned(7)),
              FieldValue{LongInteger::fromUnsigned(7)});
}

TEST(Field, SubFieldScaleAppliesToDecoding)
{
    Field field = makeField(BaseType::Uint32, 4, false);
    // The last two members are offset 0 and scale 1000, so 3700 reads as 3.7. Passing the
    // sub-field in directly applies it without looking at its reference to field 0; the plain call
    // ignores it.
    const SubField subField{"speed", {{0, {1}}}, BaseType::Uint32, 0, 1000};
    ASSERT_TRUE(field.setEncodedValue(0, std::int64_t{3700}).isSuccess());
    EXPECT_EQ(field.getValue(&subField), FieldValue{3.7});
    EXPECT_EQ(field.getValue(), FieldValue{std::int64_t{3700}});
}

TEST(Field, TextsSplitAtEveryNul)
{
    struct Case
    {
        Bytes bytes;
        std::vector<FieldValue> values;
        FieldValue value;
    };

    // Each zero byte ends one text, so "Run" with four zeros gives four values, three of them
    // empty. Text without any zero gives no values at all. A byte that is not valid UTF-8 becomes
    // the three-byte replacement character. The expected literal is split before "b" because b is
    // a hex digit and would otherwise be taken into the escape.
    const Case cases[] = {
        {text("Run", 4), {"Run", "", "", ""}, "Run"},
        {text("abc", 3), {"abc", "", ""}, "abc"},
        {text("Run", 0), {}, {}},
        {text("", 1), {""}, ""},
        {Bytes{'a', 0xFF, 'b', 0},
         {"a\xEF\xBF\xBD"
          "b"},
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(toString(c.value));
        Field field = makeField(BaseType::String, c.bytes.size());
        ASSERT_TRUE(field.readAllFromBytes(c.bytes, Endian::Little).isSuccess());
        EXPECT_EQ(field.values(), c.values);
        EXPECT_EQ(field.getValue(), c.value);
        // The size is the number of bytes read, even where no text came out of them, so the field
        // still takes up its place in the record.
        EXPECT_EQ(field.size(), c.bytes.size());
    }
}

TEST(Field, GrowableTextGrowsAndPads)
{
    Field field = makeField(BaseType::String, 0, true);
    ASSERT_TRUE(field.setValue(std::string("Warm up")).isSuccess());
    // Seven characters and the terminating zero make 8 bytes. The shorter text set next does not
    // shrink the field, so its three characters are followed by five zeros.
    EXPECT_EQ(field.size(), 8u);
    ASSERT_TRUE(field.setValue(std::string("Run")).isSuccess());
    EXPECT_EQ(field.size(), 8u);
    EXPECT_EQ(*field.toBytes(Endian::Little), text("Run", 5));
}

TEST(Field, FixedFieldsRefuseToGrow)
{
    Field fixedText = makeField(BaseType::String, 4);
    // The text needs 8 bytes and the field has 4. The call fails, yet the slot already holds the
    // new text afterwards while the size stays 4, so a failed setter does not leave the field as
    // it was.
    const auto tooLong = fixedText.setValue(std::string("Warm up"));
    ASSERT_FALSE(tooLong.isSuccess());
    EXPECT_EQ(tooLong.error().message,
              "Size exceeds fixed field size of 4 bytes. Consider making field growable.");
    EXPECT_EQ(fixedText.encodedValue(0), FieldValue{"Warm up"});
    EXPECT_EQ(fixedText.size(), 4u);

    Field fixedByte = makeField(BaseType::Uint8, 1);
    EXPECT_EQ(fixedByte.setEncodedValue(1, std::int64_t{5}).error().message,
              "Field is not growable.");
    // Clearing takes the slots away, and a fixed field cannot get them back: even the first slot
    // would now be growth, so the next setter fails.
    fixedByte.clear();
    EXPECT_EQ(fixedByte.size(), 0u);
    EXPECT_EQ(fixedByte.setValue(std::int64_t{5}).error().message, "Field is not growable.");

    Field untouched = makeField(BaseType::Uint8, 1);
    // A negative index is ignored and reported as success. The one slot stays empty, so success
    // alone does not show that something was stored.
    ASSERT_TRUE(untouched.setEncodedValue(-1, std::int64_t{5}).isSuccess());
    EXPECT_EQ(untouched.values(), std::vector<FieldValue>{FieldValue{}});
}

TEST(Field, WritingRefusesEmptySlots)
{
    // Four bytes make two slots and setValue() fills only the first. Writing refuses the empty
    // second slot instead of putting in a filler.
    Field halfFilled = makeField(BaseType::Uint16, 4);
    ASSERT_TRUE(halfFilled.setValue(std::int64_t{1}).isSuccess());
    const auto empty = halfFilled.toBytes(Endian::Little);
    ASSERT_FALSE(empty.isSuccess());
    EXPECT_EQ(empty.error().kind, FitErrorKind::InvalidArgument);
    EXPECT_EQ(empty.error().argumentName, "encodedValue");
}

TEST(Field, SixtyFourBitValuesWriteTheirFullRange)
{
    Field unsignedField = makeField(BaseType::Uint64, 8);
    // The largest unsigned value and the signed -1 have the same eight bytes, so both kinds must
    // come through without passing a narrower type or a double.
    ASSERT_TRUE(unsignedField.setEncodedValue(0, kAllOnes64).isSuccess());
    EXPECT_EQ(*unsignedField.toBytes(Endian::Little), Bytes(8, 0xFF));
    Field signedField = makeField(BaseType::Sint64, 8);
    ASSERT_TRUE(signedField.setEncodedValue(0, LongInteger::fromSigned(-1)).isSuccess());
    EXPECT_EQ(*signedField.toBytes(Endian::Big), Bytes(8, 0xFF));
    ASSERT_TRUE(
        signedField.setEncodedValue(0, LongInteger::fromSigned(0x0102030405060708)).isSuccess());
    EXPECT_EQ(*signedField.toBytes(Endian::Big), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(*signedField.toBytes(Endian::Little), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(Field, WrongKindsFailOnlyWhenWritten)
{
    struct Case
    {
        BaseType type;
        FieldValue value;
    };

    // The setter accepts each of these; the kind is compared with the base type only on writing.
    // The last case shows that a plain integer is not accepted for a 64-bit field, which needs a
    // LongInteger even for a 1.
    const Case cases[] = {
        {BaseType::Uint8, 2.5},
        {BaseType::Uint8, std::string("x")},
        {BaseType::String, std::int64_t{1}},
        {BaseType::Float32, std::string("x")},
        {BaseType::Uint64, std::int64_t{1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(toString(c.type));
        // Sizing by valueSize() gives exactly one slot for each type, so index 0 exists without
        // the field having to grow.
        Field field = makeField(c.type, valueSize(c.type));
        ASSERT_TRUE(field.setEncodedValue(0, c.value).isSuccess());
        const auto written = field.toBytes(Endian::Little);
        ASSERT_FALSE(written.isSuccess());
        EXPECT_EQ(written.error().kind, FitErrorKind::Type);
    }
}

// The field declares four bytes and gets three. The first value would be complete, but the read as
// a whole still fails.
TEST(Field, ShortBytesAreARangeError)
{
    Field field = makeField(BaseType::Uint16, 4);
    const auto read = field.readAllFromBytes(Bytes{1, 2, 3}, Endian::Little);
    ASSERT_FALSE(read.isSuccess());
    EXPECT_EQ(read.error().kind, FitErrorKind::Range);
}

TEST(SubField, FirstValidSubFieldWinsAndAbsentReferencesNeverSelect)
{
    // Each sub-field names a reference field, here id 1, and the raw values of it that select the
    // sub-field. One sub-field can list several, as the second does with 1, 15, 13 and 89.
    const std::vector<SubField> subFields{
        {"favero_product", {{1, {263}}}, BaseType::Uint16, 0, 1},
        {"garmin_product", {{1, {1, 15, 13, 89}}}, BaseType::Uint16, 0, 1},
    };

    struct Case
    {
        std::size_t manufacturerSize;
        FieldValue manufacturer;
        const char *selected;
    };

    // 65535 is the invalid marker of the reference field and 7 is listed nowhere, so neither
    // selects anything. Size 0 means that the reference field has no bytes at all.
    const Case cases[] = {
        {2, std::int64_t{1}, "garmin_product"},
        {2, std::int64_t{89}, "garmin_product"},
        {2, std::int64_t{263}, "favero_product"},
        {2, std::int64_t{65535}, nullptr},
        {2, std::int64_t{7}, nullptr},
        {0, {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(toString(c.manufacturer));
        std::vector<Field> fields;
        fields.push_back(makeField(
            BaseType::Uint16, c.manufacturerSize, false, {.id = 1, .name = "manufacturer"}));
        fields.push_back(makeField(
            BaseType::Uint16, 2, false, {.id = 2, .name = "product", .subFields = subFields}));
        // A fixed field of size 0 has no slot and would refuse the setter, so the absent case
        // leaves it untouched.
        if (c.manufacturerSize > 0) {
            ASSERT_TRUE(fields[0].setEncodedValue(0, c.manufacturer).isSuccess());
        }
        const SubField *selected = fields[1].getValidSubField(fields);
        if (c.selected == nullptr) {
            EXPECT_EQ(selected, nullptr);
        } else {
            ASSERT_NE(selected, nullptr);
            EXPECT_EQ(selected->name, c.selected);
        }
    }
}

} // namespace
} // namespace tavrolo::fit
