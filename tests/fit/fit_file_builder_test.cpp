/*
 * Checks that messages added to a FitFileBuilder come out as a readable FIT file. Messages go in
 * through add, which puts a definition record in front where one is needed; build and toBytes then
 * give the bytes. Most tests decode those bytes with FitFile::fromBytes and compare field values
 * with the builder's own records, a source file or fixed expectations. Small files are also
 * checked by size, header byte and CRC, which can be worked out by hand. No builder is shared
 * between tests; within a test, the order of the add calls is the order of the messages in the
 * file.
 */
#include "fit/fit_file_builder.h"

#include "fit/messages/file_id_message.h"
#include "fit/messages/schedule_message.h"
#include "fit/messages/workout_message.h"
#include "fit/messages/workout_step_message.h"
#include "fit/utils/crc.h"
#include "fit_record_walker.h"
#include "hand_written_fit_file.h"
#include "profile_message.h"
#include "support/file_io.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tavrolo::fit {
namespace {

// Builds and serializes in one step. The checks are EXPECT because gtest's ASSERT macros return
// without a value and so only compile in void functions. When serializing fails, the caller gets
// empty bytes, and the test is already marked as failed.
Bytes written(const FitFileBuilder &builder)
{
    const auto file = builder.build();
    EXPECT_TRUE(file.isSuccess()) << file.error().toString();
    const auto bytes = file->toBytes();
    EXPECT_TRUE(bytes.isSuccess()) << bytes.error().toString();
    return bytes.dataOrNull().value_or(Bytes{});
}

// Adds every data message of the file, in order; a refused one fails the test.
void addDataMessages(FitFileBuilder &builder, const FitFile &file)
{
    // Definition records are passed over, since the builder makes its own from each message. The
    // ASSERT leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    for (const auto &record : file.records()) {
        if (const auto *message = record.dataMessage()) {
            ASSERT_TRUE(builder.add(*message).isSuccess());
        }
    }
}

// A step with the same three fields each time and no message index, so two steps can differ in
// layout only through the length of the name. Tests use this to force or avoid a new definition.
WorkoutStepMessage step(const std::string &name)
{
    auto message = WorkoutStepMessage::create();
    EXPECT_TRUE(message.setWorkoutStepName(name).isSuccess());
    EXPECT_TRUE(message.setDurationType(0).isSuccess());
    EXPECT_TRUE(message.setDurationValue(60).isSuccess());
    return message;
}

// The data messages of a file in order, and each one's present fields as name and value.
std::vector<std::vector<std::pair<std::string, FieldValue>>>
messageValues(const std::vector<FitRecord> &records)
{
    // Definitions, local ids and text padding leave no trace in the result, so two files that lay
    // out their records differently compare equal when their messages say the same.
    std::vector<std::vector<std::pair<std::string, FieldValue>>> result;
    for (const auto &record : records) {
        const auto *message = record.dataMessage();
        if (message == nullptr) {
            continue;
        }
        // The reference points into result and stays valid for this message, because result grows
        // again only in the next round.
        auto &values = result.emplace_back();
        // The message name goes first with an empty value, so two messages of different kinds with
        // equal fields, or with none, still compare as different.
        values.emplace_back(message->name(), FieldValue{});
        for (const auto &field : message->fields()) {
            // A size of 0 marks a field that is listed but holds no value; it is left out so that
            // it equals a field that is not listed.
            if (field.size() != 0) {
                values.emplace_back(field.name(), message->fieldValue(field.id()));
            }
        }
        for (const auto &field : message->developerFields()) {
            if (field.size() != 0) {
                values.emplace_back(field.name(), field.getValue());
            }
        }
    }
    return result;
}

// With no messages the file is the 12-byte header followed by the 2-byte CRC, 14 bytes in all.
TEST(FitFileBuilder, EmptyBuilderWritesHeaderAndCrc)
{
    const FitFileBuilder builder;
    const Bytes bytes = written(builder);
    ASSERT_EQ(bytes.size(), 14u);
    // The first byte of a FIT header is the header's own length.
    EXPECT_EQ(bytes[0], 12);
    EXPECT_EQ(builder.build().value().header().recordsLength(), 0);
    // The CRC covers the bytes before it, which here are just the header.
    EXPECT_EQ(builder.build().value().crc(), crc16(ByteView(bytes).first(12)));
}

TEST(FitFileBuilder, FileIdGivesOneDefinitionAndOneDataRecord)
{
    auto fileId = FileIdMessage::create();
    ASSERT_TRUE(fileId.setType(5).isSuccess());
    ASSERT_TRUE(fileId.setManufacturer(1).isSuccess());
    FitFileBuilder builder;
    ASSERT_TRUE(builder.add(fileId).isSuccess());
    const auto file = builder.build();
    ASSERT_TRUE(file.isSuccess());
    // The definition takes 1 header byte, 5 fixed bytes and 3 for each of the two fields, so 12.
    // The data record takes 1 header byte, 1 for the type and 2 for the manufacturer, so 4.
    // Together that is 16.
    EXPECT_EQ(file->header().recordsLength(), 16);
    ASSERT_EQ(file->records().size(), 2u);
    // Bit 0x40 marks a definition and the low four bits hold the local id, so 0x40 and 0x00 are a
    // definition and a data record that both use local id 0.
    EXPECT_EQ(file->records()[0].header.toByte(), 0x40);
    EXPECT_EQ(file->records()[1].header.toByte(), 0x00);
    // Header, records and CRC add up to 30 bytes; recordsLength counts only the middle part.
    EXPECT_EQ(written(builder).size(), 12u + 16u + 2u);
}

// Definitions are written only when the one in force cannot carry the next message.
TEST(FitFileBuilder, RedefinesOnlyWhenTheLayoutChanges)
{
    struct Case
    {
        const char *name = nullptr;
        std::vector<DataMessage> messages;
        // One entry for each message: true when a definition record stands before it in the
        // builder's records.
        std::vector<bool> definitionBefore;
    };

    // A name takes its letters and a closing zero byte: "Warm up" needs 8 bytes and "Run" 4. After
    // "Warm up", "Run" fits the 8 bytes in force and gives true, false; the other way round, 8
    // bytes do not fit in 4, so a second definition follows. In the A, B, A case the third message
    // has the layout of the first, but the workout message has replaced that definition, so it
    // must be written again.
    const Case cases[] = {
        {"shorter second name", {step("Warm up"), step("Run")}, {true, false}},
        {"longer second name", {step("Run"), step("Warm up")}, {true, true}},
        {"same name length", {step("Run"), step("Jog")}, {true, false}},
        {"A, B, A", {step("Run"), WorkoutMessage::create(), step("Run")}, {true, true, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FitFileBuilder builder;
        for (const auto &message : c.messages) {
            ASSERT_TRUE(builder.add(message).isSuccess());
        }
        std::vector<bool> definitionBefore;
        // Set by a definition and cleared by the data record after it. For the records definition,
        // data, data the list becomes true, false.
        bool pending = false;
        for (const auto &record : builder.records()) {
            // All definitions share local id 0, so each new one replaces the one before. This is
            // why only the latest definition can be reused.
            EXPECT_EQ(record.header.localId, 0);
            if (record.isDefinition()) {
                pending = true;
                continue;
            }
            definitionBefore.push_back(pending);
            pending = false;
        }
        EXPECT_EQ(definitionBefore, c.definitionBefore);
        const auto decoded = FitFile::fromBytes(written(builder));
        ASSERT_TRUE(decoded.isSuccess()) << decoded.error().toString();
        // Equal values also show that padding a shorter name does not change the text that is read
        // back.
        EXPECT_EQ(messageValues(decoded->records()), messageValues(builder.records()));
    }
}

TEST(FitFileBuilder, ShorterTextIsPaddedToTheDefinitionInForce)
{
    FitFileBuilder builder;
    ASSERT_TRUE(builder.add(step("Warm up")).isSuccess());
    ASSERT_TRUE(builder.add(step("Run")).isSuccess());
    ASSERT_NE(builder.records().back().dataMessage(), nullptr);
    const auto &second = *builder.records().back().dataMessage();
    // Field 0 is the step name. "Run" would need 4 bytes, but the definition written for "Warm up"
    // promises 8, and a data record must fill exactly the size its definition gives or the fields
    // after it would be read from the wrong place.
    EXPECT_EQ(second.getField(0).value().size(), 8u);
    const auto decoded = FitFile::fromBytes(written(builder));
    ASSERT_TRUE(decoded.isSuccess());
    ASSERT_NE(decoded->records().back().dataMessage(), nullptr);
    // Text ends at the first zero byte, so the padding is not part of the value.
    EXPECT_EQ(decoded->records().back().dataMessage()->textValue(0), "Run");
}

// A definition supports another when byte order, global number and the fields with their order and
// base types agree, and each of its sizes is at least the other's. The relation has a direction:
// 10 bytes can carry 8, but 8 cannot carry 10.
TEST(FitFileBuilder, SupportsNeedsTheSameFieldsAtLeastAsLarge)
{
    // Field entries are number, size and base type; developer entries are number, size and
    // developer data index. The result of create is dereferenced unchecked, so the arguments must
    // form a valid definition.
    const auto make = [](std::uint16_t globalId,
                         Endian endian,
                         std::vector<FieldDefinition> fields,
                         std::vector<DeveloperFieldDefinition> developerFields = {}) {
        return *DefinitionMessage::create(
            endian, globalId, std::move(fields), std::move(developerFields));
    };
    const auto little = Endian::Little;
    // Global number 27 with one text field of 10 bytes. The cases that compare it with an 8-byte
    // field would pass on size, so a false there comes from the one property that was changed.
    const auto wide = make(27, little, {{3, 10, BaseType::String}});

    struct Case
    {
        const char *name = nullptr;
        DefinitionMessage in;
        DefinitionMessage other;
        bool supported = false;
    };

    // In the developer index case the 4 bytes would hold the other's 2, so only the index, 0
    // against 3, decides.
    const Case cases[] = {
        {"larger supports smaller", wide, make(27, little, {{3, 8, BaseType::String}}), true},
        {"smaller does not support larger",
         make(27, little, {{3, 8, BaseType::String}}),
         wide,
         false},
        {"other global number", wide, make(26, little, {{3, 8, BaseType::String}}), false},
        {"other byte order", wide, make(27, Endian::Big, {{3, 8, BaseType::String}}), false},
        {"other base type", wide, make(27, little, {{3, 8, BaseType::Byte}}), false},
        {"other field count",
         wide,
         make(27, little, {{3, 8, BaseType::String}, {4, 1, BaseType::Enum}}),
         false},
        {"other order",
         make(27, little, {{4, 1, BaseType::Enum}, {3, 8, BaseType::String}}),
         make(27, little, {{3, 8, BaseType::String}, {4, 1, BaseType::Enum}}),
         false},
        {"other developer data index",
         make(27, little, {}, {{1, 4, 0}}),
         make(27, little, {}, {{1, 2, 3}}),
         false},
        {"smaller developer field",
         make(27, little, {}, {{1, 2, 0}}),
         make(27, little, {}, {{1, 4, 0}}),
         false},
        {"other developer field", make(27, little, {}, {{1, 4, 0}}), make(27, little, {}), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The left side is the definition in force and the right side the one that the next
        // message would need.
        EXPECT_EQ(c.in.supports(c.other), c.supported);
    }
}

// A field description of developer data index `index`, field `number`.
DataMessage description(int index, int number, std::uint8_t fitBaseType, const std::string &name)
{
    // Global number 206 is the FIT field_description message. Its fields 0 to 3 are the developer
    // data index, the field number, the base type and the field name; a reader needs them to give
    // a developer field its type and name.
    return testing::profileMessage(206,
                                   {{0, std::int64_t{index}},
                                    {1, std::int64_t{number}},
                                    {2, std::int64_t{fitBaseType}},
                                    {3, name}});
}

// A record with a timestamp and the given developer values (index, number, bytes).
DataMessage
recordWithDeveloperValues(const std::vector<std::tuple<int, int, BaseType, Bytes>> &values)
{
    // Three lists are filled in step: the definition's developer entries, the field objects and
    // the raw bytes. They must keep the same order, because a record's bytes carry no field
    // numbers of their own.
    std::vector<DeveloperFieldDefinition> definitions;
    std::vector<DeveloperField> fields;
    // The timestamp, field 253, as four little-endian bytes: 0x40002710. The record header byte is
    // not part of these bytes; regular fields come first and developer bytes follow.
    Bytes bytes{0x10, 0x27, 0x00, 0x40};
    for (const auto &[index, number, type, raw] : values) {
        // The size comes from the raw bytes and is cut to one byte, so a value here must stay
        // below 256 bytes.
        definitions.push_back({static_cast<std::uint8_t>(number),
                               static_cast<std::uint8_t>(raw.size()),
                               static_cast<std::uint8_t>(index)});
        auto field = DeveloperField::create(
            {.developerDataIndex = index, .id = number, .size = raw.size(), .type = type});
        EXPECT_TRUE(field.isSuccess());
        fields.push_back(std::move(*field));
        bytes.insert(bytes.end(), raw.begin(), raw.end());
    }
    // Global number 20 is the record message. The definition lists the timestamp as its only
    // regular field, which matches the four bytes placed at the front.
    auto definition = DefinitionMessage::create(
        Endian::Little, 20, {{253, 4, BaseType::Uint32}}, std::move(definitions));
    auto message =
        DataMessage::fromBytes(std::make_shared<const DefinitionMessage>(std::move(*definition)),
                               std::move(fields),
                               bytes);
    EXPECT_TRUE(message.isSuccess()) << message.error().toString();
    return std::move(*message);
}

// Two developers that both number their first field 0 keep their own values and names.
TEST(FitFileBuilder, DevelopersSharingAFieldNumberKeepTheirOwnValues)
{
    FitFileBuilder builder;
    auto fileId = FileIdMessage::create();
    ASSERT_TRUE(fileId.setType(4).isSuccess());
    ASSERT_TRUE(builder.add(fileId).isSuccess());
    // Both descriptions use field number 0 and differ in the index. They are added before the
    // records so that the reader knows type and name when it meets the values. Base types 0x84 and
    // 0x02 are UINT16 and UINT8.
    ASSERT_TRUE(builder.add(description(0, 0, 0x84, "core_temperature")).isSuccess());
    ASSERT_TRUE(builder.add(description(1, 0, 0x02, "breath_rate")).isSuccess());
    ASSERT_TRUE(builder.add(recordWithDeveloperValues({{0, 0, BaseType::Uint16, {0x70, 0x01}}}))
                    .isSuccess());
    ASSERT_TRUE(
        builder.add(recordWithDeveloperValues({{1, 0, BaseType::Uint8, {18}}})).isSuccess());
    // Both developers' fields stand in one message here, so the number 0 occurs twice in a single
    // definition and only the index tells them apart.
    ASSERT_TRUE(builder
                    .add(recordWithDeveloperValues(
                        {{0, 0, BaseType::Uint16, {0x71, 0x01}}, {1, 0, BaseType::Uint8, {19}}}))
                    .isSuccess());

    const auto decoded = FitFile::fromBytes(written(builder));
    ASSERT_TRUE(decoded.isSuccess()) << decoded.error().toString();
    using Values = std::vector<std::pair<std::string, FieldValue>>;
    std::vector<Values> records;
    for (const auto &record : decoded->records()) {
        const DataMessage *message = record.dataMessage();
        // Only the record messages are compared; the file id and the two descriptions are passed
        // over.
        if (message != nullptr && message->globalId() == 20) {
            auto &values = records.emplace_back();
            for (const auto &field : message->developerFields()) {
                values.emplace_back(field.name(), field.getValue());
            }
        }
    }
    // The bytes 0x70, 0x01 are 0x0170 in little-endian order, which is 368, and 0x71, 0x01 give
    // 369. Had the lookup used the number alone, 18 would not come back as breath_rate beside
    // them.
    const std::vector<Values> expected{
        {{"core_temperature", std::int64_t{368}}},
        {{"breath_rate", std::int64_t{18}}},
        {{"core_temperature", std::int64_t{369}}, {"breath_rate", std::int64_t{19}}},
    };
    EXPECT_EQ(records, expected);
}

TEST(FitFileBuilder, BuiltWorkoutDecodesBackWithItsCrc)
{
    auto fileId = FileIdMessage::create();
    ASSERT_TRUE(fileId.setType(5).isSuccess());
    ASSERT_TRUE(fileId.setManufacturer(255).isSuccess());
    ASSERT_TRUE(fileId.setTimeCreated(1700000000000).isSuccess());
    auto workout = WorkoutMessage::create();
    ASSERT_TRUE(workout.setSport(1).isSuccess());
    ASSERT_TRUE(workout.setNumValidSteps(2).isSuccess());
    ASSERT_TRUE(workout.setWorkoutName("Tempo").isSuccess());
    auto schedule = ScheduleMessage::create();
    ASSERT_TRUE(schedule.setManufacturer(255).isSuccess());
    ASSERT_TRUE(schedule.setTimeCreated(1700000000000).isSuccess());
    ASSERT_TRUE(schedule.setType(0).isSuccess());
    ASSERT_TRUE(schedule.setScheduledTime(1070000000).isSuccess());
    auto warmUp = step("Warm up");
    ASSERT_TRUE(warmUp.setMessageIndex(0).isSuccess());
    auto tempo = WorkoutStepMessage::create();
    ASSERT_TRUE(tempo.setMessageIndex(1).isSuccess());
    ASSERT_TRUE(tempo.setWorkoutStepName("Tempo").isSuccess());
    ASSERT_TRUE(tempo.setDurationType(1).isSuccess());
    ASSERT_TRUE(tempo.setDurationValue(5000).isSuccess());
    ASSERT_TRUE(tempo.setTargetType(0).isSuccess());
    ASSERT_TRUE(tempo.setCustomTargetValueLow(3).isSuccess());
    ASSERT_TRUE(tempo.setCustomTargetValueHigh(4).isSuccess());
    ASSERT_TRUE(tempo.setIntensity(0).isSuccess());

    FitFileBuilder builder;
    // Listing them as DataMessage lets messages of different types go through one loop. The order
    // matters: the file id opens a FIT file, and the tempo step must be last for the check on the
    // last record below.
    for (const DataMessage &message :
         std::initializer_list<DataMessage>{fileId, workout, schedule, warmUp, tempo}) {
        ASSERT_TRUE(builder.add(message).isSuccess());
    }
    const Bytes bytes = written(builder);
    // The CRC is stored with its low byte first. It covers header and records, so everything but
    // the last two bytes.
    const std::uint16_t stored = bytes[bytes.size() - 2] | (bytes.back() << 8);
    EXPECT_EQ(stored, crc16(ByteView(bytes).first(bytes.size() - 2)));
    const auto decoded = FitFile::fromBytes(bytes);
    ASSERT_TRUE(decoded.isSuccess()) << decoded.error().toString();
    EXPECT_EQ(messageValues(decoded->records()), messageValues(builder.records()));
    const auto readTempo = WorkoutStepMessage::from(*decoded->records().back().dataMessage());
    EXPECT_EQ(readTempo->customTargetValueHigh(), 4);
    // Field 2 is the duration value, read here by number instead of through a getter.
    EXPECT_EQ(readTempo->doubleValue(2), 5000.0);

    // Adding after a build keeps the earlier records.
    ASSERT_TRUE(builder.add(step("Cool down")).isSuccess());
    const auto more = FitFile::fromBytes(written(builder));
    ASSERT_TRUE(more.isSuccess());
    // The five messages from before and the added step.
    EXPECT_EQ(messageValues(more->records()).size(), 6u);
}

TEST(FitFileBuilder, DeveloperFieldsGetADeveloperDefinition)
{
    // A field description (index 0, field 0, UINT16) and a record with heart rate and that
    // developer field.
    Bytes records{0x40, 0, 0, 206, 0, 3, 0, 1, 2, 1, 1, 2, 2, 1, 2, 0x00, 0, 0, 0x84};
    // Bit 0x20 in 0x61 says that developer entries follow the regular ones, and the low bits give
    // local id 1. The entry 0, 2, 0 means field 0, 2 bytes, developer index 0.
    records.insert(records.end(), {0x61, 0, 0, 20, 0, 1, 3, 1, 2, 1, 0, 2, 0});
    // Heart rate 150, then the developer value 0x1234 with its low byte first.
    records.insert(records.end(), {0x01, 150, 0x34, 0x12});
    const auto source = FitFile::fromBytes(testing::fitFileOf(records));
    ASSERT_TRUE(source.isSuccess()) << source.error().toString();

    FitFileBuilder builder;
    ASSERT_NO_FATAL_FAILURE(addDataMessages(builder, *source));
    // Positions 0 and 1 hold the description's definition and data, so position 2 is the
    // definition for the record.
    const auto &definitionRecord = builder.records().at(2);
    ASSERT_TRUE(definitionRecord.isDefinition());
    // 0x60 is the definition bit 0x40 with the developer bit 0x20. The source used local id 1,
    // while the builder writes local id 0.
    EXPECT_EQ(definitionRecord.header.toByte(), 0x60);
    const auto rebuilt = FitFile::fromBytes(written(builder));
    ASSERT_TRUE(rebuilt.isSuccess()) << rebuilt.error().toString();
    EXPECT_EQ(messageValues(rebuilt->records()), messageValues(source->records()));
}

// Workout files from devices: their messages, added to a builder, write a file that reads
// back to the same values.
TEST(FitFileBuilder, RecordedWorkoutsRebuildToTheSameValues)
{
    for (const char *path : {"python-fitparse/WorkoutCustomTargetValues.fit",
                             "python-fitparse/WorkoutIndividualSteps.fit",
                             "python-fitparse/WorkoutRepeatGreaterThanStep.fit",
                             "python-fitparse/WorkoutRepeatSteps.fit"}) {
        SCOPED_TRACE(path);
        TAVROLO_REQUIRE_FIXTURE(QString::fromUtf8(path));
        const auto source = FitFile::fromBytes(tavrolo::testing::readFileByteVector(
            tavrolo::testing::fixturePath(QString::fromUtf8(path))));
        ASSERT_TRUE(source.isSuccess()) << source.error().toString();
        FitFileBuilder builder;
        // The wrapper ends the test when a message is refused; the helper's own ASSERT would only
        // leave the helper.
        ASSERT_NO_FATAL_FAILURE(addDataMessages(builder, *source));
        const auto rebuilt = FitFile::fromBytes(written(builder));
        ASSERT_TRUE(rebuilt.isSuccess()) << rebuilt.error().toString();
        const auto values = messageValues(source->records());
        // Guards against a comparison of two empty or nearly empty lists, which would pass without
        // testing much.
        EXPECT_GE(values.size(), 3u);
        EXPECT_EQ(messageValues(rebuilt->records()), values);
    }
}

TEST(FitFileBuilder, TextTooLongForADefinitionIsARangeError)
{
    FitFileBuilder builder;
    // 300 letters do not fit a definition, which holds a field's size in one byte and so can state
    // at most 255. The setter in step accepts the long name; the error comes from add.
    const auto failed = builder.add(step(std::string(300, 'x')));
    ASSERT_FALSE(failed.isSuccess());
    EXPECT_EQ(failed.error().kind, FitErrorKind::Range);
    // The refused message leaves nothing behind, not even a definition without data.
    EXPECT_TRUE(builder.records().empty());
}

} // namespace
} // namespace tavrolo::fit
