/*
 * Checks how a DataMessage turns record bytes into numbered fields and back into bytes. The usual
 * path is definition() to lay out the record, decoded() to read the bytes through it, then lookups
 * by field number and a comparison of toBytes() with the input. Writable messages go the other
 * way: they start without a definition, grow through setFieldValue() and may have a definition
 * attached later. Global number 371 recurs because it is small: field 0 is an unsigned 16-bit
 * value divided by 128, and field 253 is a time in seconds that decodes to Unix milliseconds.
 */
#include "fit/data_message.h"

#include "fit/messages/field_description_message.h"
#include "fit/messages/hrv_value_message.h"
#include "fit/messages/message_factory.h"
#include "fit/profile/profile.h"

#include <gtest/gtest.h>

namespace tavrolo::fit {
namespace {

// Field entries are written as number, size, base type, and developer entries as number, size,
// developer data index. The order of the entries is the order of the bytes in the record. The
// result is shared and const, so one definition can serve several messages within a test.
DefinitionPtr definition(long long globalId,
                         std::vector<FieldDefinition> fields,
                         std::vector<DeveloperFieldDefinition> developerFields = {},
                         Endian endian = Endian::Little)
{
    auto made =
        DefinitionMessage::create(endian, globalId, std::move(fields), std::move(developerFields));
    EXPECT_TRUE(made.isSuccess());
    return std::make_shared<const DefinitionMessage>(std::move(*made));
}

DataMessage decoded(DefinitionPtr definition,
                    const Bytes &bytes,
                    std::vector<DeveloperField> developerFields = {})
{
    auto message = DataMessage::fromBytes(std::move(definition), std::move(developerFields), bytes);
    // The error text is only built when the expectation fails, because the streamed part of a
    // gtest assertion is not evaluated on success.
    EXPECT_TRUE(message.isSuccess()) << message.error().toString();
    return std::move(*message);
}

DataMessage forWriting(std::uint16_t globalId)
{
    auto message = DataMessage::forWriting(globalId);
    EXPECT_TRUE(message.isSuccess());
    return std::move(*message);
}

// Index and number together identify a developer field, and the name is derived from the number
// alone, so number 0 becomes "dev0". Error texts expected further down depend on that name.
DeveloperField developerField(int index,
                              int number,
                              BaseType type,
                              std::size_t size,
                              std::optional<double> scale = std::nullopt,
                              std::optional<double> offset = std::nullopt)
{
    // Designated initializers must follow the declaration order of the members, so a new entry has
    // to go in at its proper place.
    auto field = DeveloperField::create({.developerDataIndex = index,
                                         .id = number,
                                         .name = "dev" + std::to_string(number),
                                         .offset = offset,
                                         .scale = scale,
                                         .size = size,
                                         .type = type});
    EXPECT_TRUE(field.isSuccess());
    return std::move(*field);
}

// An empty field list is enough here, since the class depends on the global number alone and not
// on what the record contains.
TEST(MessageFactory, ChoosesTheClassByGlobalNumber)
{
    struct Case
    {
        long long globalId;
        const char *name;
        const char *className;
    };

    // The numbers that end up as "generic" show that falling back is a success, not an error: 11,
    // 13, 14 and 65280 still give a usable message that keeps its own global number.
    const Case cases[] = {
        {20, "record", "RecordMessage"},
        {371, "hrv_value", "HrvValueMessage"},
        {0, "file_id", "FileIdMessage"},
        {409, "hsa_wrist_temperature_data", "HsaWristTemperatureDataMessage"},
        {11, "generic", "GenericMessage"},
        {13, "generic", "GenericMessage"},
        {14, "generic", "GenericMessage"},
        {65280, "generic", "GenericMessage"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.globalId);
        const auto message = MessageFactory::fromDefinition(definition(c.globalId, {}));
        ASSERT_TRUE(message.isSuccess());
        EXPECT_EQ(message->name(), c.name);
        EXPECT_EQ(message->className(), c.className);
        EXPECT_EQ(message->globalId(), c.globalId);
        EXPECT_EQ(message->isGeneric(), std::string(c.name) == "generic");
    }
}

// Without profile rows the definition is the only source of fields. They keep its order, so number
// 3 stays ahead of number 0, and all share the name "field". The bytes 0x10 0x27 0 0 read as
// 0x2710 = 10000, and the size is 1 + 4 = 5.
TEST(GenericMessage, OneUnscaledFieldPerDefinitionEntry)
{
    const auto message =
        decoded(definition(65280, {{3, 1, BaseType::Uint8}, {0, 4, BaseType::Uint32}}),
                Bytes{7, 0x10, 0x27, 0, 0});
    ASSERT_EQ(message.fieldCount(), 2u);
    const auto fields = message.fields();
    EXPECT_EQ(fields[0].id(), 3);
    EXPECT_EQ(fields[0].name(), "field");
    EXPECT_EQ(fields[1].id(), 0);
    EXPECT_EQ(fields[1].name(), "field");
    EXPECT_EQ(fields[0].getValue(), FieldValue{std::int64_t{7}});
    EXPECT_EQ(fields[1].getValue(), FieldValue{std::int64_t{10000}});
    EXPECT_EQ(message.size(), 5u);
}

TEST(HrvValueMessage, ValueIsScaledByItsProfileRow)
{
    // The bytes 0xD2 0x04 are 0x04D2 = 1234, and 1234 / 128 = 9.640625, which a double holds
    // exactly, so comparing with == is sound. A raw time of 0 decodes to 631065600000 ms.
    const auto def = definition(371, {{253, 4, BaseType::Uint32}, {0, 2, BaseType::Uint16}});
    const auto message = decoded(def, Bytes{0, 0, 0, 0, 0xD2, 0x04});
    ASSERT_EQ(message.fieldCount(), 2u);
    EXPECT_EQ(message.getField(253).value().size(), 4u);
    EXPECT_EQ(message.getField(0).value().size(), 2u);
    EXPECT_EQ(message.getField(0).value().className(), "HrvValueValueField");
    EXPECT_EQ(message.getField(253).value().className(), "TimestampField");
    const auto hrv = HrvValueMessage::from(message);
    ASSERT_TRUE(hrv.has_value());
    EXPECT_EQ(hrv->value(), 9.640625);
    EXPECT_EQ(message.integerValue(253), 631065600000);

    // 0xFFFF marks an unsigned 16-bit value as invalid. The conversion to the typed message still
    // succeeds; only the getter comes back empty, so callers must check the value separately from
    // the message.
    const auto invalid = HrvValueMessage::from(decoded(def, Bytes{0, 0, 0, 0, 0xFF, 0xFF}));
    EXPECT_FALSE(invalid->value().has_value());
}

// The profile's field 253 is present even though the record carries no bytes for it. A lookup
// therefore succeeds, and size 0 is what tells an absent field from one that was read. Code that
// needs a value must not take has_value() on the field as proof of one.
TEST(HrvValueMessage, FieldsTheDefinitionLacksStayWithSizeZero)
{
    const auto message = decoded(definition(371, {{0, 2, BaseType::Uint16}}), Bytes{0xD2, 0x04});
    ASSERT_EQ(message.fieldCount(), 2u);
    const auto timestamp = message.getField(253);
    ASSERT_TRUE(timestamp.has_value());
    EXPECT_EQ(timestamp->size(), 0u);
    EXPECT_EQ(timestamp->length(), 0u);
    EXPECT_TRUE(isNothing(timestamp->getValue()));
    EXPECT_FALSE(message.integerValue(253).has_value());
}

TEST(HrvValueMessage, ArrayOfValuesGetterReadsTheFirst)
{
    // Four bytes of a 16-bit type make two slots: 0x0080 = 128 gives 1.0 and 0x0100 = 256 gives
    // 2.0. The single-value getter takes slot 0, while arrayValues() returns both.
    const auto message = decoded(definition(371, {{0, 4, BaseType::Uint16}}), Bytes{0x80, 0, 0, 1});
    EXPECT_EQ(message.getField(0).value().length(), 2u);
    EXPECT_EQ(HrvValueMessage::from(message).value().value(), 1.0);
    EXPECT_EQ(message.arrayValues(0), (std::vector<FieldValue>{1.0, 2.0}));
}

TEST(DataMessage, SizeThatDoesNotFitTheBaseTypeFailsWhenMade)
{
    // The definition declares the field as UINT8; the profile's UINT16 decides.
    const auto message = MessageFactory::fromDefinition(definition(371, {{0, 3, BaseType::Uint8}}));
    ASSERT_FALSE(message.isSuccess());
    EXPECT_EQ(message.error().message,
              "Size is not a multiple of type: size: 3, type: BaseType.UINT16");
    // With a generic message the definition's own type is used for the check. Three bytes do not
    // divide into 16-bit values either, so making the message fails before any record is read.
    const auto generic =
        MessageFactory::fromDefinition(definition(65280, {{0, 3, BaseType::Uint16}}));
    ASSERT_FALSE(generic.isSuccess());
}

// Number 99 has no profile row, so no field is made for it, but its three bytes must still be
// stepped over. Otherwise field 0 would start at offset 4 instead of 7 and read 0xAA 0xBB rather
// than 0x80 0x00.
TEST(DataMessage, UnknownFieldNumbersAreSkipped)
{
    const auto message = decoded(
        definition(371,
                   {{253, 4, BaseType::Uint32}, {99, 3, BaseType::Byte}, {0, 2, BaseType::Uint16}}),
        Bytes{10, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0x80, 0x00});
    EXPECT_FALSE(message.getField(99).has_value());
    EXPECT_EQ(message.integerValue(253), 631065610000);
    EXPECT_EQ(message.doubleValue(0), 1.0);
    // Only the known fields count here, 4 + 2 = 6, although the record itself has 9 bytes. Do not
    // use size() as the length of the written record when a definition lists unknown numbers.
    EXPECT_EQ(message.size(), 6u);
    // The skipped bytes travel along when the message is written back.
    EXPECT_EQ(*message.toBytes(), (Bytes{10, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0x80, 0x00}));
}

// Each failure has its own text, so that a bad record can be traced to the entry that caused it.
TEST(DataMessage, ReadingFailuresNameTheField)
{
    struct Case
    {
        const char *name;
        DefinitionPtr definition;
        std::vector<DeveloperField> developerFields;
        Bytes bytes;
        std::string message;
    };

    // A field listed with size 0 is an error, unlike a field the definition does not list at all,
    // which simply stays empty. Developer entries are reported as index:number, so the entry {0,
    // 2, 1} appears as 1:0. The second case supplies all four bytes, so the missing description is
    // the reason it fails and not a short record.
    const Case cases[] = {
        {"listed with size 0",
         definition(371, {{0, 0, BaseType::Uint16}}),
         {},
         {},
         "Field value is empty"},
        {"developer field without description",
         definition(371, {{0, 2, BaseType::Uint16}}, {{0, 2, 1}}),
         {},
         Bytes(4, 0),
         "Developer Field id: 1:0 is not defined for message hrv_value:371"},
        {"developer field of size 0",
         definition(371, {}, {{0, 0, 1}}),
         {developerField(1, 0, BaseType::Uint8, 0)},
         {},
         "Developer Field dev0 is empty"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = DataMessage::fromBytes(c.definition, c.developerFields, c.bytes);
        ASSERT_FALSE(message.isSuccess());
        EXPECT_EQ(message.error().message, c.message);
    }
}

// A null definition comes back as an error result on both ways of making a message, with the same
// text, and is not dereferenced.
TEST(DataMessage, MissingDefinitionIsAnError)
{
    EXPECT_EQ(MessageFactory::fromDefinition(nullptr).error().message,
              "DefinitionMessage cannot be null.");
    EXPECT_EQ(DataMessage::fromBytes(nullptr, {}, Bytes{1}).error().message,
              "DefinitionMessage cannot be null.");
}

TEST(DataMessage, ShortRecordIsARangeError)
{
    // The record needs 4 + 2 = 6 bytes, and the five given below fall one short in the middle of
    // the last field. That fails the whole message rather than leaving a partly read one.
    const auto def = definition(371, {{253, 4, BaseType::Uint32}, {0, 2, BaseType::Uint16}});
    const auto message = DataMessage::fromBytes(def, {}, Bytes{1, 2, 3, 4, 5});
    ASSERT_FALSE(message.isSuccess());
    EXPECT_EQ(message.error().kind, FitErrorKind::Range);

    // A 10-byte buffer holds the 6-byte record at offset 4, where it ends exactly at 10. Offset 5
    // would end at 11. Offset 11 already starts behind the end, where an unsigned subtraction of
    // 11 from 10 would wrap round to a huge remaining length.
    const auto buffer = std::make_shared<const Bytes>(Bytes(10, 0));
    const auto layout = MessageFactory::compileLayout(def);
    EXPECT_TRUE(DataMessage::decode(layout, buffer, 4).isSuccess());
    EXPECT_FALSE(DataMessage::decode(layout, buffer, 5).isSuccess());
    EXPECT_FALSE(DataMessage::decode(layout, buffer, 11).isSuccess());
}

TEST(DataMessage, DeveloperFieldsReadAfterTheFields)
{
    // Developer bytes follow the regular ones in the order of their entries: two bytes for field
    // 0, two for developer field 1:0 and one for 2:1.
    const auto def = definition(371, {{0, 2, BaseType::Uint16}}, {{0, 2, 1}, {1, 1, 2}});
    const auto message = decoded(def,
                                 Bytes{0x80, 0, 0x10, 0x27, 5},
                                 {developerField(1, 0, BaseType::Uint16, 2, 10.0, 5.0),
                                  developerField(2, 1, BaseType::Uint8, 1)});
    EXPECT_EQ(message.size(), 5u);
    ASSERT_EQ(message.developerFieldCount(), 2u);
    // Scale and offset apply to developer fields as well: 0x2710 = 10000, divided by 10 and less
    // 5, gives 995.
    EXPECT_EQ(message.getDeveloperField(1, 0).value().getValue(), FieldValue{995.0});
    EXPECT_EQ(message.getDeveloperField(2, 1).value().getValue(), FieldValue{std::int64_t{5}});
    // Both parts of the key have to match. Index 2 and number 0 each occur, but not in the same
    // field, so the crossed pairs find nothing.
    EXPECT_FALSE(message.getDeveloperField(2, 0).has_value());
    EXPECT_FALSE(message.getDeveloperField(1, 1).has_value());
    EXPECT_EQ(*message.toBytes(), (Bytes{0x80, 0, 0x10, 0x27, 5}));
}

TEST(DataMessage, SizeCountsFieldsAndDeveloperFields)
{
    const auto def =
        definition(0, {{3, 4, BaseType::Uint32Z}, {0, 1, BaseType::Enum}}, {{0, 2, 1}});
    const auto message =
        decoded(def, Bytes{1, 2, 3, 4, 4, 9, 9}, {developerField(1, 0, BaseType::Uint16, 2)});
    // Regular fields give 4 + 1 and the developer field adds 2. No unknown number is listed here,
    // so this total equals the length of the written bytes.
    EXPECT_EQ(message.size(), 7u);
    EXPECT_EQ(message.toBytes()->size(), 7u);
}

// The byte order comes from the definition and governs both directions. The time bytes 0 0 0 1 are
// one second, so 1000 ms are added to the base, and 0x01 0x00 is 256, which gives 2.0. Read as
// little-endian the latter would be 1.
TEST(DataMessage, BigEndianRecordsReadInTheirOrder)
{
    const auto message = decoded(
        definition(371, {{253, 4, BaseType::Uint32}, {0, 2, BaseType::Uint16}}, {}, Endian::Big),
        Bytes{0, 0, 0, 1, 0x01, 0x00});
    EXPECT_EQ(message.integerValue(253), 631065601000);
    EXPECT_EQ(message.doubleValue(0), 2.0);
    EXPECT_EQ(*message.toBytes(), (Bytes{0, 0, 0, 1, 0x01, 0x00}));
}

// Field 2 has a different meaning depending on the value in field 1, so the selection needs the
// whole message and not just the field itself.
TEST(FileIdMessage, ProductSubFieldFollowsTheManufacturer)
{
    const auto def = definition(0, {{1, 2, BaseType::Uint16}, {2, 2, BaseType::Uint16}});

    struct Case
    {
        Bytes bytes;
        const char *subField;
    };

    // The first two bytes of each record are field 1: 1, then 0x0107 = 263, then the invalid
    // marker 0xFFFF, then 32, which no sub-field lists. The last two bytes are 0x2710 = 10000 in
    // each case, so any difference in the outcome comes from field 1.
    const Case cases[] = {
        {{1, 0, 0x10, 0x27}, "garmin_product"},
        {{0x07, 0x01, 0x10, 0x27}, "favero_product"},
        {{0xFF, 0xFF, 0x10, 0x27}, nullptr},
        {{32, 0, 0x10, 0x27}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subField ? c.subField : "none");
        const auto message = decoded(def, c.bytes);
        const auto product = message.getField(2);
        const SubField *selected = product->getValidSubField(message);
        if (c.subField == nullptr) {
            EXPECT_EQ(selected, nullptr);
        } else {
            ASSERT_NE(selected, nullptr);
            EXPECT_EQ(selected->name, c.subField);
        }
        // Reading the plain integer does not depend on the selection, so a product number is
        // available even when no sub-field applies.
        EXPECT_EQ(message.integerValue(2), 10000);
    }
}

TEST(DataMessage, WritableMessageStartsEmptyAndGrowsThroughSetters)
{
    DataMessage fileId = forWriting(0);
    // The fields of the profile exist from the start but have no slots yet, hence seven fields
    // with a total size of 0.
    EXPECT_EQ(fileId.fieldCount(), 7u);
    EXPECT_EQ(fileId.size(), 0u);
    EXPECT_EQ(fileId.endian(), Endian::Little);
    EXPECT_FALSE(fileId.definitionMessage());
    ASSERT_TRUE(fileId.setFieldValue(0, std::int64_t{4}).isSuccess());
    // Setters take decoded values, so times are given in Unix milliseconds. 5000 ms past the base
    // are stored as 5 raw seconds in four bytes, which with the one byte of field 0 makes a size
    // of 5.
    ASSERT_TRUE(fileId.setFieldValue(4, std::int64_t{631065600000 + 5000}).isSuccess());
    EXPECT_EQ(fileId.size(), 5u);
    EXPECT_EQ(fileId.getField(4).value().encodedValue(0), FieldValue{std::int64_t{5}});
    EXPECT_EQ(*fileId.toBytes(), (Bytes{4, 5, 0, 0, 0}));

    // Setting an empty value removes the field's bytes instead of storing an invalid marker, so
    // the four time bytes disappear and only field 0 is left.
    ASSERT_TRUE(fileId.setFieldValue(4, FieldValue{}).isSuccess());
    EXPECT_EQ(fileId.size(), 1u);

    // Not each message that can be read can be made for writing: 371 decodes as a typed message,
    // yet it is refused here, as is the generic number 11.
    EXPECT_FALSE(DataMessage::forWriting(371).isSuccess());
    EXPECT_FALSE(DataMessage::forWriting(11).isSuccess());
}

// With no definition to follow, the bytes come from the set fields in field order: 5 in one byte,
// then 1 as the 16-bit pair 1, 0. Fields that were not set leave no gap and no marker.
TEST(DataMessage, WritableMessageWithoutDefinitionWritesOnlySetFields)
{
    DataMessage fileId = forWriting(0);
    ASSERT_TRUE(fileId.setFieldValue(0, std::int64_t{5}).isSuccess());
    ASSERT_TRUE(fileId.setFieldValue(1, std::int64_t{1}).isSuccess());
    EXPECT_EQ(*fileId.toBytes(), (Bytes{5, 1, 0}));
    // Writing can do without a definition, but reading cannot, because nothing else says how many
    // bytes belong to which field.
    const auto cannotRead = fileId.readFromBytes(Bytes{1, 2, 3});
    ASSERT_FALSE(cannotRead.isSuccess());
    EXPECT_EQ(cannotRead.error().message, "DefinitionMessage cannot be null.");
}

// The values are set first and the definition is attached afterwards, so attaching must keep what
// the fields hold while changing their sizes. Field 1 goes from 2 to 4 bytes and the text is
// padded to 12, giving 16.
TEST(DataMessage, AttachedDefinitionSizesTheFields)
{
    DataMessage fileId = forWriting(0);
    ASSERT_TRUE(fileId.setFieldValue(1, std::int64_t{0x1234}).isSuccess());
    ASSERT_TRUE(fileId.setFieldValue(8, std::string("Edge")).isSuccess());
    fileId.setDefinitionMessage(
        definition(0, {{1, 4, BaseType::Uint16}, {8, 12, BaseType::String}}));
    EXPECT_EQ(fileId.size(), 16u);
    const auto bytes = fileId.toBytes();
    ASSERT_TRUE(bytes.isSuccess());
    // The value 0x1234 fills the first slot of field 1 and the added second slot is written as
    // zeros. The text takes four bytes and the other eight are zeros too.
    EXPECT_EQ(*bytes, (Bytes{0x34, 0x12, 0, 0, 'E', 'd', 'g', 'e', 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The two messages differ only in the order of the setters. Field 2 is encoded before its
// sub-field can be known in one and after it in the other, and both must store the same raw
// number, so callers need not set field 1 first.
TEST(DataMessage, ProductSetterEncodesThroughTheSelectedSubField)
{
    DataMessage before = forWriting(0);
    ASSERT_TRUE(before.setFieldValue(2, std::int64_t{3121}).isSuccess());
    ASSERT_TRUE(before.setFieldValue(1, std::int64_t{1}).isSuccess());
    DataMessage after = forWriting(0);
    ASSERT_TRUE(after.setFieldValue(1, std::int64_t{1}).isSuccess());
    // The selection depends on field 1 alone, so it already works while field 2 is still empty.
    EXPECT_NE(after.getField(2).value().getValidSubField(after), nullptr);
    ASSERT_TRUE(after.setFieldValue(2, std::int64_t{3121}).isSuccess());
    EXPECT_EQ(before.getField(2).value().encodedValue(0),
              after.getField(2).value().encodedValue(0));
}

// An attached definition is a promise about the record: each entry it lists needs a usable field,
// otherwise toBytes() fails and names the entry.
TEST(DataMessage, WritingErrorsNameTheEntry)
{
    const auto def = definition(0, {{0, 1, BaseType::Enum}}, {{0, 2, 1}});
    DataMessage message = decoded(def, Bytes{4, 1, 0}, {developerField(1, 0, BaseType::Uint16, 2)});
    // Each variant starts from its own copy or its own decode, so that message stays intact for
    // the check at the end.
    DataMessage cleared = message;
    ASSERT_TRUE(cleared.setFieldValue(0, FieldValue{}).isSuccess());
    EXPECT_EQ(cleared.toBytes().error().message, "Field for id: 0 is not valid.");

    // Decoded without developer entries and then given a definition that lists one, the message
    // has no field to supply the two promised bytes.
    DataMessage withoutDeveloperField = decoded(definition(0, {{0, 1, BaseType::Enum}}), Bytes{4});
    withoutDeveloperField.setDefinitionMessage(def);
    EXPECT_EQ(withoutDeveloperField.toBytes().error().message,
              "Developer field for id: 1:0 not found.");

    // Here the developer field exists, but the new definition sizes it to 0. That is reported
    // differently from a field that is not found.
    DataMessage emptyDeveloperField = message;
    emptyDeveloperField.setDefinitionMessage(definition(0, {{0, 1, BaseType::Enum}}, {{0, 0, 1}}));
    EXPECT_EQ(emptyDeveloperField.toBytes().error().message,
              "Developer field for id: 1:0 is not valid.");
    EXPECT_TRUE(message.toBytes().isSuccess());
}

// Copying a message and changing the copy must leave the source alone, whatever the two share
// internally: 0x0080 = 128 stays 1.0 in the original while the copy reads 3.0.
TEST(DataMessage, SetterOnADecodedMessageKeepsItsOwnCopy)
{
    const auto def = definition(371, {{0, 2, BaseType::Uint16}});
    const DataMessage original = decoded(def, Bytes{0x80, 0});
    DataMessage changed = original;
    ASSERT_TRUE(changed.setFieldValue(0, 3.0).isSuccess());
    EXPECT_EQ(changed.doubleValue(0), 3.0);
    EXPECT_EQ(original.doubleValue(0), 1.0);
    // A decoded field is fixed: it has exactly the slots its definition gave.
    EXPECT_EQ(changed.mutableField(0)->setEncodedValue(1, std::int64_t{1}).error().message,
              "Field is not growable.");
}

// A message just decoded and one that has been given fields of its own must not be distinguishable
// through the reading and writing calls.
TEST(DataMessage, MaterializedMessageReadsAndWritesLikeTheView)
{
    const auto def = definition(206,
                                {{0, 1, BaseType::Uint8},
                                 {3, 8, BaseType::String},
                                 {99, 2, BaseType::Uint16},
                                 {8, 4, BaseType::String},
                                 {7, 1, BaseType::Sint8}});
    // The record splits into 1 byte, 8 bytes of text, 2 bytes for the unknown number 99, 4 bytes
    // of text and 1 signed byte, 16 in all. The last byte, 0xFE, is -2 as a signed value.
    const Bytes bytes{1, 'p', 'o', 'w', 'e', 'r', 0, 0, 0, 7, 7, 'W', 0, 0, 0, 0xFE};
    const DataMessage view = decoded(def, bytes);
    DataMessage owned = view;
    // This call is what gives the copy its own fields. Without it the loop below would compare two
    // messages in the same state and show nothing.
    ASSERT_NE(owned.mutableField(0), nullptr);

    for (std::size_t i = 0; i < view.fieldCount(); ++i) {
        SCOPED_TRACE(view.fieldAt(i).name());
        EXPECT_EQ(view.fieldAt(i).values(), owned.fieldAt(i).values());
        EXPECT_EQ(view.fieldAt(i).size(), owned.fieldAt(i).size());
    }
    // The two bytes of number 99 belong to no field, so equal output also means that they survive
    // the change to owned fields.
    EXPECT_EQ(view.toBytes().value(), owned.toBytes().value());
    EXPECT_EQ(view.size(), owned.size());

    const auto description = FieldDescriptionMessage::from(view);
    ASSERT_TRUE(description.has_value());
    EXPECT_EQ(description->developerDataIndex(), 1);
    EXPECT_EQ(description->textValue(3), "power");
    EXPECT_EQ(description->units(), "W");
    EXPECT_EQ(description->offset(), -2);
    // The definition does not list the scale, so its getter is empty. Converting to a message
    // class of another global number gives an empty result in the same way, with no error raised.
    EXPECT_FALSE(description->scale().has_value());
    EXPECT_FALSE(HrvValueMessage::from(view).has_value());
}

// A message made from a definition alone already has its slots, here one, but they are empty until
// a record is read. Writing it in that state fails on the empty slot. After reading, the bytes 0
// and 1 are 0x0100 = 256, which decodes to 2.0.
TEST(DataMessage, FreshMessageFromTheFactoryReadsItsRecordOnce)
{
    auto message = MessageFactory::fromDefinition(definition(371, {{0, 2, BaseType::Uint16}}));
    ASSERT_TRUE(message.isSuccess());
    EXPECT_EQ(message->getField(0).value().length(), 1u);
    EXPECT_TRUE(isNothing(message->fieldValue(0)));
    EXPECT_EQ(message->toBytes().error().argumentName, "encodedValue");
    ASSERT_TRUE(message->readFromBytes(Bytes{0, 1}).isSuccess());
    EXPECT_EQ(message->doubleValue(0), 2.0);
}

using NumberedValues = std::vector<std::pair<int, FieldValue>>;

// Collects the number with the value, since the order of the calls matters to the tests as much as
// the values do.
NumberedValues presentValues(const DataMessage &message)
{
    NumberedValues values;
    message.forEachPresentValue([&values](const FieldDescription &description, FieldValue value) {
        values.emplace_back(description.number, std::move(value));
    });
    return values;
}

// Gets the same list the slow way, by building each field and leaving out those of size 0. It
// serves as an independent yardstick for forEachPresentValue(), so it should not be rewritten in
// terms of that call.
NumberedValues valuesOfSizedFields(const DataMessage &message)
{
    NumberedValues values;
    for (std::size_t i = 0; i < message.fieldCount(); ++i) {
        const Field field = message.fieldAt(i);
        if (field.size() != 0) {
            // A field with bytes but an invalid value is still added, as an empty value. Being
            // present is a matter of size, not of validity.
            values.emplace_back(field.id(), field.getValue());
        }
    }
    return values;
}

TEST(DataMessage, PresentValuesAreTheSizedFieldsInFieldOrder)
{
    struct Case
    {
        const char *name = nullptr;
        DefinitionPtr definition;
        Bytes record;
        NumberedValues expected;
    };

    const std::int64_t fitEpochMs = 631065600000;
    // In the first two cases the expected order differs from the record: the bytes come as 5, 253,
    // 3, 4, but the walk gives 253, 3, 4, 5. 0xFF appears as an empty value, and 1234 / 100 gives
    // 12.34. In the repeated case the leading 7 is lost: the first field of number 1 shows the
    // later bytes and the second is present but empty.
    const Case cases[] = {
        {"scaled, date-time and invalid values; absent profile fields skipped",
         definition(20,
                    {{5, 4, BaseType::Uint32},
                     {253, 4, BaseType::Uint32},
                     {3, 1, BaseType::Uint8},
                     {4, 1, BaseType::Uint8}}),
         Bytes{0xD2, 0x04, 0, 0, 10, 0, 0, 0, 150, 0xFF},
         {{253, fitEpochMs + 10000}, {3, std::int64_t{150}}, {4, std::monostate{}}, {5, 12.34}}},
        {"texts and an unknown number skipped",
         definition(206,
                    {{0, 1, BaseType::Uint8},
                     {3, 8, BaseType::String},
                     {99, 2, BaseType::Uint16},
                     {8, 4, BaseType::String},
                     {7, 1, BaseType::Sint8}}),
         Bytes{1, 'p', 'o', 'w', 'e', 'r', 0, 0, 0, 7, 7, 'W', 0, 0, 0, 0xFE},
         {{0, std::int64_t{1}}, {3, "power"}, {7, std::int64_t{-2}}, {8, "W"}}},
        {"a number repeated outside the profile: the later bytes, once",
         definition(65280, {{1, 1, BaseType::Uint8}, {1, 2, BaseType::Uint16}}),
         Bytes{7, 1, 0},
         {{1, std::int64_t{1}}, {1, std::monostate{}}}},
        {"big-endian",
         definition(371, {{0, 2, BaseType::Uint16}}, {}, Endian::Big),
         Bytes{0x04, 0xD2},
         {{0, 9.640625}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The layout is compiled directly here, so that the option can be passed, and is then
        // applied to the record at offset 0.
        const auto layout = MessageLayout::compile(c.definition,
                                                   {},
                                                   findProfileMessage(c.definition->globalId()),
                                                   {.skipMisalignedFields = true});
        auto view = DataMessage::decode(layout, std::make_shared<const Bytes>(c.record), 0);
        ASSERT_TRUE(view.isSuccess()) << view.error().toString();
        EXPECT_EQ(presentValues(*view), c.expected);
        // Comparing with the field-by-field list as well catches a mistake in the expected values
        // that happens to match the walk.
        EXPECT_EQ(presentValues(*view), valuesOfSizedFields(*view));

        // A message with fields of its own walks them the same way.
        DataMessage owned = *view;
        // Taking the number from the first expected value means each case must expect at least
        // one. Changing the copy leaves the view itself as it was.
        ASSERT_NE(owned.mutableField(c.expected.front().first), nullptr);
        EXPECT_EQ(presentValues(owned), c.expected);
    }
}

} // namespace
} // namespace tavrolo::fit
