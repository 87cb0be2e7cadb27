/*
 * Checks the table of message and field descriptions against fixed expectations, looking messages
 * up by global number and fields by field number. The tests go from the consistency of the whole
 * table to the class naming rules, the shared attributes and the exact field lists of chosen
 * messages. The last one sends bytes through a definition, so that the table's description and a
 * shorter recorded field list meet in one message. No state is shared between the tests.
 */
#include "fit/profile/profile.h"

#include "fit/data_message.h"
#include "fit/messages/message_factory.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrolo::fit {
namespace {

TEST(ProfileTable, HoldsTheWholeMessageIndexConsistently)
{
    EXPECT_TRUE(profileTableProblems().empty());
    const auto &messages = profileMessages();
    // The count is pinned, so a message added to or removed from the table needs this number
    // changed with it.
    ASSERT_EQ(messages.size(), 119u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(messages[i].name);
        if (i > 0) {
            // Strictly rising numbers rule out duplicates as well as a wrong order.
            EXPECT_LT(messages[i - 1].globalNumber, messages[i].globalNumber);
        }
        EXPECT_TRUE(names.insert(messages[i].name).second);
        // Compares addresses, so the lookup must return the table's own entry and not an equal
        // copy. The same check on fields catches a number used twice in one message, since one
        // lookup cannot return both.
        EXPECT_EQ(findProfileMessage(messages[i].globalNumber), &messages[i]);
        for (const auto &field : messages[i].fields) {
            EXPECT_EQ(messages[i].findField(field.number), &field);
            // Units and main type name come together or not at all.
            EXPECT_EQ(field.units.empty(), field.mainTypeName.empty()) << field.name;
        }
    }
    std::set<int> writable;
    for (const auto &message : messages) {
        if (message.writable) {
            writable.insert(message.globalNumber);
        }
    }
    // Comparing whole sets fails both for a message that lacks the flag and for one that has it
    // unexpectedly.
    EXPECT_EQ(writable, (std::set<int>{0, 26, 27, 28}));
    for (const int outside : {11, 13, 14, 410, 65280}) {
        EXPECT_EQ(findProfileMessage(static_cast<std::uint16_t>(outside)), nullptr);
    }
}

TEST(ProfileTable, ClassNamesFollowTheNamingRules)
{
    struct Case
    {
        std::uint16_t globalNumber;
        const char *messageClass;
    };

    for (const Case c : {Case{371, "HrvValueMessage"},
                         Case{269, "Spo2DataMessage"},
                         Case{167, "ThreeDSensorCalibrationMessage"},
                         Case{0, "FileIdMessage"}}) {
        ASSERT_NE(findProfileMessage(c.globalNumber), nullptr);
        EXPECT_EQ(findProfileMessage(c.globalNumber)->className, c.messageClass);
    }

    struct FieldCase
    {
        const char *messageClass;
        const char *field;
        const char *fieldClass;
    };

    // The message name loses its "Message" ending and the field name turns from snake case to
    // camel case. The message part stays even when the field repeats it (SetSetType), "wkt"
    // becomes "Workout", and a name already ending in "field" gets no second "Field".
    const FieldCase fieldCases[] = {
        {"HrvValueMessage", "value", "HrvValueValueField"},
        {"FileIdMessage", "time_created", "FileIdTimeCreatedField"},
        {"SetMessage", "set_type", "SetSetTypeField"},
        {"LapMessage", "wkt_step_index", "LapWorkoutStepIndexField"},
        {"WorkoutMessage", "wkt_name", "WorkoutWorkoutNameField"},
        {"ExdDataConceptConfigurationMessage",
         "concept_field",
         "ExdDataConceptConfigurationConceptField"},
    };
    for (const auto &c : fieldCases) {
        EXPECT_EQ(profileFieldClassName(c.messageClass, c.field), c.fieldClass);
    }

    // The names stored in the table must agree with what the function gave for the same pairs
    // above.
    const MessageProfile *configuration = findProfileMessage(202);
    EXPECT_EQ(configuration->findField(1)->className, "ExdDataConceptConfigurationConceptField");
    EXPECT_EQ(findProfileMessage(0)->findField(4)->className, "FileIdTimeCreatedField");
}

TEST(ProfileTable, CommonAndDateTimeFieldsShareTheirAttributes)
{
    const FieldDescription *timestamp = findProfileMessage(371)->findField(253);
    ASSERT_NE(timestamp, nullptr);
    EXPECT_EQ(timestamp->className, "TimestampField");
    EXPECT_EQ(timestamp->type, BaseType::Uint32);
    EXPECT_EQ(timestamp->scale, 0.001);
    // A stored value is divided by the scale and the offset is subtracted, which turns FIT seconds
    // into Unix milliseconds: 1 / 0.001 + 631065600000 = 631065601000.
    EXPECT_EQ(timestamp->offset, -631065600000.0);
    EXPECT_EQ(timestamp->units, "ms");
    EXPECT_TRUE(timestamp->isDateTime());

    const FieldDescription *value = findProfileMessage(371)->findField(0);
    EXPECT_EQ(value->units, "ms");
    EXPECT_EQ(value->mainTypeName, "uint16");
    EXPECT_EQ(value->scale, 128.0);
}

TEST(ProfileTable, DeveloperAndDisplayMessagesHaveTheirFieldLists)
{
    struct Case
    {
        std::uint16_t globalNumber;
        std::vector<int> fields;
    };

    // The lists follow table order, not numeric order: message 371 has 253 before 0. Gaps count
    // too, such as 11 and 12 in message 206.
    const Case cases[] = {
        {207, {0, 1, 2, 3, 4}},
        {206, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15}},
        {202, {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11}},
        {201, {0, 1, 2, 3, 4, 5}},
        {200, {0, 1, 2, 3}},
        {371, {253, 0}},
        {0, {0, 1, 2, 3, 4, 5, 8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.globalNumber);
        std::vector<int> numbers;
        for (const auto &field : findProfileMessage(c.globalNumber)->fields) {
            numbers.push_back(field.number);
            // Picks the five messages from 200 to 207. Messages 371 and 0 stay out because fields
            // with a scale or units are expected there.
            if (c.globalNumber >= 200 && c.globalNumber <= 207) {
                EXPECT_FALSE(field.scale.has_value());
                EXPECT_TRUE(field.units.empty());
                EXPECT_TRUE(field.subFields.empty());
            }
        }
        EXPECT_EQ(numbers, c.fields);
    }
}

TEST(ProfileTable, ScreenConfigurationWithTwoFieldsKeepsTheOthersEmpty)
{
    auto definition = DefinitionMessage::create(
        Endian::Little, 200, {{0, 1, BaseType::Uint8}, {2, 1, BaseType::Enum}});
    auto message = DataMessage::fromBytes(
        std::make_shared<const DefinitionMessage>(std::move(*definition)), {}, Bytes{3, 1});
    ASSERT_TRUE(message.isSuccess());
    EXPECT_EQ(message->name(), "exd_screen_configuration");
    // The definition names only fields 0 and 2, yet the message also holds fields 1 and 3 from the
    // profile.
    EXPECT_EQ(message->fieldCount(), 4u);
    for (const int absent : {1, 3}) {
        // A field the definition left out can still be fetched; it has size 0 and reads as
        // nothing.
        EXPECT_EQ(message->getField(absent).value().size(), 0u);
        EXPECT_TRUE(isNothing(message->fieldValue(absent)));
    }
    EXPECT_EQ(message->integerValue(0), 3);
    EXPECT_EQ(message->integerValue(2), 1);
}

} // namespace
} // namespace tavrolo::fit
