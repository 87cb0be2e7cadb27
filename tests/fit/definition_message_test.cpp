/*
 * Checks how a DefinitionMessage is read from bytes, created from parts, queried and written back.
 * The content starts with five bytes: a leading 0, the architecture byte, two bytes of global
 * number and the field count. Three bytes per field follow and, when the caller passes true, a
 * developer count with three bytes per developer field. The last test carries the result further:
 * a definition picks its developer fields from a registry, and those fields then decode a record
 * through DataMessage.
 */
#include "fit/definition_message.h"

#include "fit/data_message.h"
#include "fit/developer_field.h"
#include "fit/developer_field_registry.h"

#include <gtest/gtest.h>

namespace tavrolo::fit {
namespace {

// The global number is the pair 20, 0 and the single entry is 253, 4, 134, where 134 = 0x86 is the
// 32-bit unsigned type. size() measures the definition itself, 5 + 3 = 8, while definedDataSize()
// measures the records it describes, 4.
TEST(DefinitionMessage, LittleEndianDefinitionRoundTrips)
{
    const Bytes content{0, 0, 20, 0, 1, 253, 4, 134};
    const auto definition = DefinitionMessage::fromBytes(content, false);
    ASSERT_TRUE(definition.isSuccess()) << definition.error().toString();
    EXPECT_EQ(definition->endian(), Endian::Little);
    EXPECT_EQ(definition->globalId(), 20);
    ASSERT_EQ(definition->fieldDefinitions().size(), 1u);
    EXPECT_EQ(definition->fieldDefinitions()[0], (FieldDefinition{253, 4, BaseType::Uint32}));
    EXPECT_EQ(definition->size(), 8u);
    EXPECT_EQ(definition->definedDataSize(), 4u);
    EXPECT_FALSE(definition->hasDeveloperFields());
    EXPECT_EQ(definition->toBytes(), content);
}

// The architecture byte has to be read before the global number, because it decides how the next
// two bytes are put together: both 20, 0 and 0, 20 mean 20.
TEST(DefinitionMessage, ArchitectureByteChoosesTheByteOrder)
{
    struct Case
    {
        std::uint8_t architecture;
        Bytes number;
        Endian endian;
        std::uint8_t writtenArchitecture;
    };

    // Any value is not kept as it was: 7 reads as big-endian and is written as 1, so such a
    // definition does not come back byte for byte.
    const Case cases[] = {
        {0, {20, 0}, Endian::Little, 0},
        {1, {0, 20}, Endian::Big, 1},
        {7, {0, 20}, Endian::Big, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.architecture));
        const Bytes content{0, c.architecture, c.number[0], c.number[1], 1, 0, 2, 0x84};
        const auto definition = DefinitionMessage::fromBytes(content, false);
        ASSERT_TRUE(definition.isSuccess());
        EXPECT_EQ(definition->endian(), c.endian);
        EXPECT_EQ(definition->globalId(), 20);
        const Bytes written = definition->toBytes();
        EXPECT_EQ(written[1], c.writtenArchitecture);
        EXPECT_EQ(Bytes(written.begin() + 2, written.begin() + 4), c.number);
    }
}

// 0x04 and 0x84 differ only in the top bit, and just the second is accepted as the 16-bit unsigned
// type. Masking that bit off before the lookup would let the first one through. The error carries
// the rejected byte as decimal text.
TEST(DefinitionMessage, BaseTypeBytesAreCheckedWhole)
{
    const auto bad = DefinitionMessage::fromBytes(Bytes{0, 0, 20, 0, 1, 0, 2, 0x04}, false);
    ASSERT_FALSE(bad.isSuccess());
    EXPECT_EQ(bad.error().message, "Not a valid base type");
    EXPECT_EQ(bad.error().value, "4");
    const auto good = DefinitionMessage::fromBytes(Bytes{0, 0, 20, 0, 1, 0, 2, 0x84}, false);
    ASSERT_TRUE(good.isSuccess());
    EXPECT_EQ(good->fieldDefinitions()[0].baseType, BaseType::Uint16);
}

TEST(DefinitionMessage, DeveloperCountByteCountsWhenRead)
{
    // The developer count is present but 0. It counts towards size(), 5 + 3 + 1 = 9, because it
    // was part of the content read, yet toBytes() leaves it out and gives 8 bytes. The two may
    // therefore differ, and a reader should advance by size().
    const Bytes withEmptyCount{0, 0, 20, 0, 1, 3, 1, 2, 0};
    const auto empty = DefinitionMessage::fromBytes(withEmptyCount, true);
    ASSERT_TRUE(empty.isSuccess());
    EXPECT_TRUE(empty->developerFieldDefinitions().empty());
    EXPECT_FALSE(empty->hasDeveloperFields());
    EXPECT_EQ(empty->size(), 5u + 3u + 1u);
    EXPECT_EQ(empty->toBytes(), Bytes(withEmptyCount.begin(), withEmptyCount.end() - 1));

    // One developer entry adds the count byte and three more, so 5 + 3 + 4 = 12 bytes. The
    // described record has 1 + 2 = 3 bytes, as developer data counts there too.
    const Bytes withOne{0, 0, 20, 0, 1, 3, 1, 2, 1, 0, 2, 1};
    const auto one = DefinitionMessage::fromBytes(withOne, true);
    ASSERT_TRUE(one.isSuccess());
    ASSERT_EQ(one->developerFieldDefinitions().size(), 1u);
    EXPECT_EQ(one->developerFieldDefinitions()[0], (DeveloperFieldDefinition{0, 2, 1}));
    EXPECT_TRUE(one->hasDeveloperFields());
    EXPECT_EQ(one->size(), 5u + 3u + 4u);
    EXPECT_EQ(one->definedDataSize(), 3u);
    EXPECT_EQ(one->toBytes(), withOne);
}

TEST(DefinitionMessage, ShortContentIsARangeErrorAtEveryLength)
{
    // Two fields and one developer field make 5 + 6 + 4 = 15 bytes. Cutting at each shorter length
    // stops in the header, inside an entry or just before the developer count. At length 11 both
    // fields are complete, and it fails only because the count is required when the flag is true.
    const Bytes full{0, 0, 20, 0, 2, 3, 1, 2, 4, 2, 0x84, 1, 0, 2, 1};
    for (std::size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        const auto definition = DefinitionMessage::fromBytes(ByteView(full).first(length), true);
        ASSERT_FALSE(definition.isSuccess());
        EXPECT_EQ(definition.error().kind, FitErrorKind::Range);
    }
    EXPECT_TRUE(DefinitionMessage::fromBytes(full, true).isSuccess());
}

// The parameter is wider than the 16 bits in the content, so a number that does not fit is refused
// with an error instead of being cut down: 65536 would otherwise turn into 0.
TEST(DefinitionMessage, GlobalNumberIsChecked)
{
    const auto outside = DefinitionMessage::create(Endian::Little, 65536, {});
    ASSERT_FALSE(outside.isSuccess());
    EXPECT_EQ(outside.error().kind, FitErrorKind::Range);
    EXPECT_EQ(outside.error().argumentName, "globalId");
    EXPECT_TRUE(DefinitionMessage::create(Endian::Little, 65535, {}).isSuccess());
}

// Repeating a number is not an error when the definition is created. Lookup by number gives the
// first entry, of size 1, so code that needs each entry has to walk fieldDefinitions(). An unknown
// number gives a null pointer.
TEST(DefinitionMessage, FirstEntryOfARepeatedNumberWins)
{
    const auto definition = DefinitionMessage::create(
        Endian::Little, 20, {{3, 1, BaseType::Uint8}, {3, 2, BaseType::Uint16}});
    ASSERT_TRUE(definition.isSuccess());
    ASSERT_NE(definition->getFieldDefinition(3), nullptr);
    EXPECT_EQ(definition->getFieldDefinition(3)->size, 1);
    EXPECT_EQ(definition->getFieldDefinition(4), nullptr);
}

TEST(DefinitionMessage, DeveloperFieldsComeFromTheRegistry)
{
    DeveloperFieldRegistry registry;
    // The description is registered without a size, since the size is only settled by the
    // definition that uses the field.
    registry.add(*DeveloperField::create({.developerDataIndex = 1,
                                          .growable = true,
                                          .id = 0,
                                          .name = "power",
                                          .type = BaseType::Uint16,
                                          .units = "W"}));
    // Only the first entry matches a description. The second has a known index but an unknown
    // number, the third a known number under an unknown index.
    const auto definition =
        DefinitionMessage::create(Endian::Little, 20, {}, {{0, 4, 1}, {5, 1, 1}, {0, 1, 2}});
    ASSERT_TRUE(definition.isSuccess());
    const auto fields = definition->getDeveloperFields(registry);
    ASSERT_TRUE(fields.isSuccess());
    // Only the described field is given, sized by this definition.
    ASSERT_EQ(fields->size(), 1u);
    EXPECT_EQ((*fields)[0].name(), "power");
    EXPECT_EQ((*fields)[0].size(), 4u);
    // The four bytes given by the definition hold two 16-bit values, so the length follows from
    // the definition's size and the described type together.
    EXPECT_EQ((*fields)[0].length(), 2u);
    EXPECT_EQ((*fields)[0].developerDataIndex(), 1);
    EXPECT_EQ((*fields)[0].units(), "W");
    EXPECT_TRUE((*fields)[0].growable());

    // Reading a record of that definition fails on the undescribed field 5 ...
    const auto undescribed = DataMessage::fromBytes(
        std::make_shared<const DefinitionMessage>(*definition), *fields, Bytes(6, 0));
    // Undescribed entries are left out silently by getDeveloperFields() and come to light only
    // here, when a record is decoded. The six bytes given are enough for 4 + 1 + 1, so the length
    // is not the cause.
    ASSERT_FALSE(undescribed.isSuccess());
    EXPECT_EQ(undescribed.error().message,
              "Developer Field id: 1:5 is not defined for message record:20");

    // ... while one that lists only described fields reads them as described.
    const auto described = std::make_shared<const DefinitionMessage>(
        *DefinitionMessage::create(Endian::Little, 20, {}, {{0, 4, 1}}));
    const auto message = DataMessage::fromBytes(
        described, *described->getDeveloperFields(registry), Bytes{0xE8, 0x03, 0, 0});
    ASSERT_TRUE(message.isSuccess()) << message.error().toString();
    const auto power = message->getDeveloperField(1, 0);
    ASSERT_TRUE(power.has_value());
    // 0xE8 0x03 is 0x03E8 = 1000 and fills the first of the two slots, the one getValue() returns.
    EXPECT_EQ(power->getValue(), FieldValue{std::int64_t{1000}});
    EXPECT_TRUE(power->growable());

    // Three bytes cannot hold whole 16-bit values. Unlike a missing description, which is skipped,
    // this fails the whole call, although the definition itself was created without complaint.
    const auto misaligned = DefinitionMessage::create(Endian::Little, 20, {}, {{0, 3, 1}});
    const auto failed = misaligned->getDeveloperFields(registry);
    ASSERT_FALSE(failed.isSuccess());
    EXPECT_EQ(failed.error().message,
              "Size is not a multiple of type: size: 3, type: BaseType.UINT16");
}

} // namespace
} // namespace tavrolo::fit
