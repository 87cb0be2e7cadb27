// Device, event, activity, course, dive, jump, bike, health-sensor, heart-rate, goal and
// sensor messages of the profile, read from hand-built records.

#include "fit/data_message.h"
#include "fit/fit_file.h"
#include "fit/messages/bike_profile_message.h"
#include "fit/messages/dive_alarm_message.h"
#include "fit/messages/dive_apnea_alarm_message.h"
#include "fit/messages/goal_message.h"
#include "fit/messages/hsa_wrist_temperature_data_message.h"
#include "fit/messages/message_factory.h"
#include "fit/profile/profile.h"
#include "fit_record_walker.h"
#include "hand_built_record.h"
#include "recorded_messages.h"
#include "support/file_io.h"
#include "support/files_under.h"
#include "support/fixtures.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tavrolo::fit {
namespace {

using testing::littleEndian;
using testing::rawValues;
using testing::real32;
using testing::record;
using testing::text;
using testing::tryRecord;
using Entry = testing::RecordEntry;

// The type goes into the entry next to the byte, so the same helper also makes Enum and Uint8Z
// fields. Under Uint8Z a 0 means no value, which the "no languages" case relies on.
Entry u8(int number, std::uint8_t value, BaseType type = BaseType::Uint8)
{
    return {number, type, {value}};
}

// The cast keeps the eight bits as they are: -20 is stored as 236 (0xEC).
Entry s8(int number, std::int8_t value)
{
    return {number, BaseType::Sint8, {static_cast<std::uint8_t>(value)}};
}

// Uint16Z moves the marker for "no value" to 0, as the cases with a sensor id of 0 show; for a
// plain Uint16 it is 65535.
Entry u16(int number, std::uint16_t value, BaseType type = BaseType::Uint16)
{
    return {number, type, littleEndian(value, 2)};
}

// The cast to unsigned comes before the split into bytes and keeps the two's complement pattern:
// -1500 becomes 0xFA24.
Entry s16(int number, std::int16_t value)
{
    return {number, BaseType::Sint16, littleEndian(static_cast<std::uint16_t>(value), 2)};
}

// The type decides which raw value reads as nothing: 0xFFFFFFFF for a plain Uint32, 0 for Uint32Z.
Entry u32(int number, std::uint32_t value, BaseType type = BaseType::Uint32)
{
    return {number, type, littleEndian(value, 4)};
}

// As with the 16-bit form, the bit pattern is kept: -30 becomes 0xFFFFFFE2. The largest value,
// 0x7FFFFFFF, is the invalid marker of this type and reads as nothing.
Entry s32(int number, std::int32_t value)
{
    return {number, BaseType::Sint32, littleEndian(static_cast<std::uint32_t>(value), 4)};
}

// `count` bytes of one value each, for size checks.
Entry repeated(int number, BaseType type, std::size_t count, std::uint8_t value = 1)
{
    return {number, type, Bytes(count, value)};
}

// What a field should read: nothing, a whole number, a real number or a text.
using Expected = std::variant<std::monostate, std::int64_t, double, std::string>;

// Checks the kind of value as well as the value itself: a scaled field must read as a double even
// when the result is whole, such as 90.0, and an unscaled whole number as an integer. A failed
// assertion leaves only this helper, so the calling test goes on with its next case.
void expectReads(const FieldValue &actual, const Expected &expected)
{
    if (std::holds_alternative<std::monostate>(expected)) {
        EXPECT_TRUE(isNothing(actual)) << toString(actual);
    } else if (const auto *whole = std::get_if<std::int64_t>(&expected)) {
        // std::get would throw on another alternative, so the kind is asserted first, and the
        // message shows what was read instead.
        ASSERT_TRUE(std::holds_alternative<std::int64_t>(actual)) << toString(actual);
        EXPECT_EQ(std::get<std::int64_t>(actual), *whole);
    } else if (const auto *real = std::get_if<double>(&expected)) {
        ASSERT_TRUE(std::holds_alternative<double>(actual)) << toString(actual);
        EXPECT_DOUBLE_EQ(std::get<double>(actual), *real);
    } else {
        EXPECT_EQ(asText(actual), std::get<std::string>(expected));
    }
}

// The FIT epoch as Unix time in milliseconds. A raw timestamp of 0 reads as exactly this, and a
// raw 1 as this plus 1000.
constexpr std::int64_t kFitEpochMs = 631065600000;

// Pins the listed messages to a class name, a field count and a first field written out by hand,
// so a change in the profile tables shows up here. Each record carries a single field, which
// proves that the others come from the profile and not from the definition.
TEST(ProfileMessagesAToL, EveryMessageHasItsClassAndAllItsFields)
{
    struct Case
    {
        std::uint16_t globalNumber = 0;
        const char *className = nullptr;
        std::size_t fieldCount = 0;
        // Id expected at index 0. It is often 253 or 254, so fields do not stand in ascending
        // order of their numbers.
        int firstField = 0;
    };

    const Case cases[] = {
        {49, "FileCreatorMessage", 2, 0},
        {37, "FileCapabilitiesMessage", 6, 254},
        {39, "FieldCapabilitiesMessage", 5, 254},
        {1, "CapabilitiesMessage", 4, 0},
        {23, "DeviceInfoMessage", 19, 253},
        {2, "DeviceSettingsMessage", 24, 0},
        {21, "EventMessage", 19, 253},
        {51, "BloodPressureMessage", 11, 253},
        {34, "ActivityMessage", 8, 253},
        {101, "LengthMessage", 22, 254},
        {31, "CourseMessage", 4, 4},
        {32, "CoursePointMessage", 8, 254},
        {258, "DiveSettingsMessage", 35, 253},
        {259, "DiveGasMessage", 5, 254},
        {262, "DiveAlarmMessage", 13, 254},
        {268, "DiveSummaryMessage", 23, 253},
        {393, "DiveApneaAlarmMessage", 13, 254},
        {387, "ChronoShotSessionMessage", 8, 253},
        {388, "ChronoShotDataMessage", 3, 253},
        {285, "JumpMessage", 10, 253},
        {317, "ClimbProMessage", 7, 253},
        {264, "ExerciseTitleMessage", 4, 254},
        {6, "BikeProfileMessage", 32, 254},
        {302, "HsaAccelerometerDataMessage", 7, 253},
        {304, "HsaStepDataMessage", 3, 253},
        {305, "HsaSpo2DataMessage", 4, 253},
        {306, "HsaStressDataMessage", 3, 253},
        {307, "HsaRespirationDataMessage", 3, 253},
        {308, "HsaHeartRateDataMessage", 4, 253},
        {314, "HsaBodyBatteryDataMessage", 5, 253},
        {315, "HsaEventMessage", 2, 253},
        {376, "HsaGyroscopeDataMessage", 7, 253},
        {389, "HsaConfigurationDataMessage", 3, 253},
        {409, "HsaWristTemperatureDataMessage", 3, 253},
        {132, "HrMessage", 6, 253},
        {78, "HrvMessage", 1, 0},
        {370, "HrvStatusSummaryMessage", 8, 253},
        {371, "HrvValueMessage", 2, 253},
        {290, "BeatIntervalsMessage", 3, 253},
        {8, "HrZoneMessage", 3, 254},
        {4, "HrmProfileMessage", 5, 254},
        {131, "CadenceZoneMessage", 3, 254},
        {375, "DeviceAuxBatteryInfoMessage", 5, 253},
        {289, "AadAccelFeaturesMessage", 6, 253},
        {15, "GoalMessage", 13, 254},
        {127, "ConnectivityMessage", 13, 0},
        {165, "AccelerometerDataMessage", 12, 253},
        {164, "GyroscopeDataMessage", 9, 253},
        {209, "BarometerDataMessage", 4, 253},
        {178, "AviationAttitudeMessage", 12, 253},
        {161, "CameraEventMessage", 5, 253},
        {160, "GpsMetadataMessage", 9, 253},
        {82, "AntChannelIdMessage", 5, 0},
        {81, "AntTxMessage", 6, 253},
        {80, "AntRxMessage", 6, 253},
    };
    // The expectations below lean on the profile tables, so problems inside the tables are
    // reported first.
    EXPECT_TRUE(profileTableProblems().empty());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        const MessageProfile *profile = findProfileMessage(c.globalNumber);
        // The profile is dereferenced next, so a failed lookup has to end the test here.
        ASSERT_NE(profile, nullptr);

        // Only one field in the record: every other field is still there, empty.
        const int carried = profile->fields.back().number;
        // Four bytes hold whole values of one-, two- and four-byte types. An eight-byte type in
        // last place would need a longer entry, because a size that is not a multiple of the type
        // makes the record fail.
        const auto message =
            record(c.globalNumber, {repeated(carried, profile->fields.back().type, 4)});
        EXPECT_FALSE(message.isGeneric());
        EXPECT_EQ(message.className(), c.className);
        EXPECT_EQ(message.globalId(), c.globalNumber);
        EXPECT_EQ(message.fieldCount(), c.fieldCount);
        EXPECT_EQ(message.fieldAt(0).id(), c.firstField);
        for (const auto &field : message.fields()) {
            EXPECT_EQ(field.size(), field.id() == carried ? 4u : 0u) << field.name();
            EXPECT_FALSE(field.growable());
            // Units and main type name go together: a field has both or neither.
            EXPECT_EQ(field.units().empty(), field.mainTypeName().empty()) << field.name();
            // Timestamps and message indexes share one class across the messages. The other class
            // names are put together from message and field, as in DiveAlarmDepthField for the
            // depth field of DiveAlarmMessage.
            if (field.id() == 253) {
                EXPECT_EQ(field.className(), "TimestampField");
            } else if (field.id() == 254) {
                EXPECT_EQ(field.className(), "MessageIndexField");
            } else {
                EXPECT_EQ(field.className(), profileFieldClassName(c.className, field.name()));
            }
        }
    }
}

// Runs over the whole profile, where the test above uses chosen messages with counts written by
// hand. Here the expected names and counts come from the profile itself, so this shows that
// building a message from it loses no field.
TEST(ProfileMessagesAToL, EveryProfileMessageHasItsFields)
{
    // Adding a message to the profile or removing one means changing this number. It also keeps
    // the loop from passing on an empty list.
    ASSERT_EQ(profileMessages().size(), 119u);
    for (const auto &profile : profileMessages()) {
        SCOPED_TRACE(profile.name);
        EXPECT_FALSE(profile.fields.empty());
        // A definition without fields is enough, since class and fields follow from the global
        // number.
        const auto message = record(profile.globalNumber, {});
        EXPECT_FALSE(message.isGeneric());
        EXPECT_EQ(message.className(), profile.className);
        EXPECT_EQ(message.fieldCount(), profile.fields.size());
    }
}

// Each case writes raw values and then checks two things about one field: which sub-field the
// record selects for it, and the value it reads as once scale, offset and sub-field are applied.
TEST(ProfileMessagesAToL, FieldsDecodeWithTheirScalesOffsetsAndSubFields)
{
    struct Case
    {
        const char *what = nullptr;
        std::uint16_t globalNumber = 0;
        // Raw values as they stand in the file, before any scale or offset.
        std::vector<Entry> entries;
        // May name a field that the entries leave out; such a field has to read as nothing.
        int read = 0;
        // The reading in profile units. An empty initializer stands for the first alternative, so
        // it expects nothing.
        Expected expected;
        // The sub-field that the record selects; empty for the field's own reading.
        std::string subField;
    };

    // Scaled results follow raw / scale - offset. GPS altitude has scale 5 and offset 500: 2500 /
    // 5 - 500 = 0. Crank length has scale 2 and offset -110: 130 / 2 + 110 = 175. Positions are
    // semicircles, with 2^31 for 180 degrees, so 536870912 (2^29) is 45. Event data depends on
    // field 0: 150000 is 1500.0 as a distance alert (scale 100) and 150.0 as a time alert (scale
    // 1000). Absolute timestamps have the FIT epoch added, while the activity's local timestamp
    // keeps its raw 0.
    const Case cases[] = {
        // File capabilities.
        {"capability size", 37, {u32(4, 1048576)}, 4, 1048576LL, ""},
        {"no languages", 1, {u8(0, 0, BaseType::Uint8Z)}, 0, {}, ""},
        // Device messages.
        {"ANT+ device type",
         23,
         {u8(25, 1, BaseType::Enum), u8(1, 120)},
         1,
         120LL,
         "antplus_device_type"},
        {"Bluetooth device type",
         23,
         {u8(25, 3, BaseType::Enum), u8(1, 7)},
         1,
         7LL,
         "ble_device_type"},
        {"other source type", 23, {u8(25, 2, BaseType::Enum), u8(1, 120)}, 1, 120LL, ""},
        {"no source type", 23, {u8(1, 120)}, 1, 120LL, ""},
        {"garmin product", 23, {u16(2, 1), u16(4, 3121)}, 4, 3121LL, "garmin_product"},
        {"favero product", 23, {u16(2, 263), u16(4, 12)}, 4, 12LL, "favero_product"},
        {"software version", 23, {u16(5, 1234)}, 5, 12.34, ""},
        {"battery voltage", 23, {u16(10, 1024)}, 10, 4.0, ""},
        {"serial number 0", 23, {u32(3, 0, BaseType::Uint32Z)}, 3, {}, ""},
        {"ant device number 0", 23, {u16(21, 0, BaseType::Uint16Z)}, 21, {}, ""},
        {"descriptor", 23, {text(19, "HRM")}, 19, std::string("HRM"), ""},
        {"time zone offset", 2, {s8(5, -20)}, 5, -5.0, ""},
        {"clock time", 2, {u32(39, 0)}, 39, kFitEpochMs, ""},
        // Event and blood pressure.
        {"battery event", 21, {u8(0, 11, BaseType::Enum), u32(3, 3700)}, 3, 3.7, "battery_level"},
        {"course point event",
         21,
         {u8(0, 10, BaseType::Enum), u32(3, 3700)},
         3,
         3700LL,
         "course_point_index"},
        {"distance alert",
         21,
         {u8(0, 24, BaseType::Enum), u32(3, 150000)},
         3,
         1500.0,
         "distance_duration_alert"},
        {"time alert",
         21,
         {u8(0, 23, BaseType::Enum), u32(3, 150000)},
         3,
         150.0,
         "time_duration_alert"},
        {"front gear change",
         21,
         {u8(0, 42, BaseType::Enum), u32(3, 0x01020304)},
         3,
         0x01020304LL,
         "gear_change_data"},
        {"rear gear change",
         21,
         {u8(0, 43, BaseType::Enum), u32(3, 0x01020304)},
         3,
         0x01020304LL,
         "gear_change_data"},
        {"gear fields stay empty", 21, {u8(0, 43, BaseType::Enum), u32(3, 0x01020304)}, 9, {}, ""},
        {"radar threat", 21, {u8(0, 75, BaseType::Enum), u32(3, 2)}, 3, 2LL, "radar_threat_alert"},
        {"event without sub-field", 21, {u8(0, 3, BaseType::Enum), u32(3, 7)}, 3, 7LL, ""},
        {"invalid data",
         21,
         {u8(0, 11, BaseType::Enum), u32(3, 0xFFFFFFFF)},
         3,
         {},
         "battery_level"},
        {"no event field", 21, {u32(3, 3700)}, 3, 3700LL, ""},
        {"auto activity start",
         21,
         {u8(0, 54, BaseType::Enum), u32(15, 0)},
         15,
         kFitEpochMs,
         "auto_activity_detect_start_timestamp"},
        {"start timestamp", 21, {u8(0, 0, BaseType::Enum), u32(15, 0)}, 15, kFitEpochMs, ""},
        {"radar approach speed", 21, {u8(23, 125)}, 23, 12.5, ""},
        {"systolic pressure", 51, {u16(0, 121)}, 0, 121LL, ""},
        // Activity and length.
        {"activity timestamp", 34, {u32(253, 0)}, 253, kFitEpochMs, ""},
        {"activity local timestamp", 34, {u32(5, 0)}, 5, 0LL, ""},
        {"activity timer time", 34, {u32(0, 5400000)}, 0, 5400.0, ""},
        {"activity sessions", 34, {u16(1, 2)}, 1, 2LL, ""},
        {"length speed", 101, {u16(6, 1250)}, 6, 1.25, ""},
        {"length respiration", 101, {u16(22, 1550)}, 22, 15.5, ""},
        {"length invalid start", 101, {u32(2, 0xFFFFFFFF)}, 2, {}, ""},
        {"length without stroke", 101, {u16(6, 1250)}, 7, {}, ""},
        // Course.
        {"course point north", 32, {s32(2, 1073741824)}, 2, 90.0, ""},
        {"course point south", 32, {s32(2, -1073741824)}, 2, -90.0, ""},
        {"course point invalid", 32, {s32(2, 0x7FFFFFFF)}, 2, {}, ""},
        {"course point time", 32, {u32(1, 0)}, 1, kFitEpochMs, ""},
        {"course point distance", 32, {u32(4, 123456)}, 4, 1234.56, ""},
        {"favorite as UINT8", 32, {u8(8, 1, BaseType::Enum)}, 8, 1LL, ""},
        {"course name after a skipped 254",
         31,
         {u16(254, 3), text(5, "Loop")},
         5,
         std::string("Loop"),
         ""},
        {"course capabilities 0", 31, {u32(6, 0, BaseType::Uint32Z)}, 6, {}, ""},
        // Dive.
        {"alarm depth", 262, {u32(0, 12500)}, 0, 12.5, ""},
        {"alarm speed", 262, {s32(11, -1500)}, 11, -1.5, ""},
        {"alarm time", 262, {s32(1, -30)}, 1, -30LL, ""},
        {"apnea alarm depth", 393, {u32(0, 12500)}, 0, 12.5, ""},
        {"po2 warning", 258, {u8(6, 140)}, 6, 1.4, ""},
        {"last stop multiple", 258, {u8(36, 15)}, 36, 1.5, ""},
        {"water density", 258, {real32(5, 1025.0F)}, 5, 1025.0, ""},
        {"ANT+ heart-rate source",
         258,
         {u8(19, 1, BaseType::Enum), u8(20, 4)},
         20,
         4LL,
         "heart_rate_antplus_device_type"},
        {"local heart-rate source",
         258,
         {u8(19, 5, BaseType::Enum), u8(20, 4)},
         20,
         4LL,
         "heart_rate_local_device_type"},
        {"other heart-rate source", 258, {u8(19, 2, BaseType::Enum), u8(20, 4)}, 20, 4LL, ""},
        {"heart-rate source alone", 258, {u8(20, 4)}, 20, 4LL, ""},
        {"ascent rate", 268, {s32(17, -2000)}, 17, -2.0, ""},
        {"surface interval", 268, {u32(4, 3600)}, 4, 3600LL, ""},
        // Shots, jumps and climbs.
        {"jump north", 285, {s32(5, 536870912)}, 5, 45.0, ""},
        {"jump south", 285, {s32(5, -536870912)}, 5, -45.0, ""},
        {"jump east", 285, {s32(6, 1073741824)}, 6, 90.0, ""},
        {"jump speed", 285, {u16(7, 2100)}, 7, 2.1, ""},
        {"jump without enhanced speed", 285, {u16(7, 2100)}, 8, {}, ""},
        {"jump height", 285, {real32(1, 0.75F)}, 1, 0.75, ""},
        {"climb position", 317, {s32(0, 536870912)}, 0, 45.0, ""},
        {"grain weight", 387, {u32(5, 1500)}, 5, 150.0, ""},
        {"shot min speed", 387, {u32(0, 350000)}, 0, 350.0, ""},
        {"shot count", 387, {u16(3, 12)}, 3, 12LL, ""},
        {"chrono shot without timestamp", 388, {u16(1, 3)}, 253, {}, ""},
        // Bike profile.
        {"crank length", 6, {u8(19, 130)}, 19, 175.0, ""},
        {"shortest crank", 6, {u8(19, 0)}, 19, 110.0, ""},
        {"invalid crank", 6, {u8(19, 255)}, 19, {}, ""},
        {"power calibration", 6, {u16(11, 1000)}, 11, 100.0, ""},
        {"bike weight", 6, {u16(10, 95)}, 10, 9.5, ""},
        {"odometer", 6, {u32(3, 1234567)}, 3, 12345.67, ""},
        {"custom wheel", 6, {u16(8, 2105)}, 8, 2.105, ""},
        {"speed sensor id 0", 6, {u16(4, 0, BaseType::Uint16Z)}, 4, {}, ""},
        {"speed sensor id", 6, {u16(4, 12345, BaseType::Uint16Z)}, 4, 12345LL, ""},
        // Health sensor.
        {"accelerometer", 302, {s16(2, 1024)}, 2, 1000.0, ""},
        {"gyroscope", 376, {s16(2, 2857)}, 2, 2857 / 28.57143, ""},
        {"respiration", 307, {s16(1, 1550)}, 1, 15.5, ""},
        {"stress", 306, {s8(1, -1)}, 1, -1LL, ""},
        {"health timestamp", 304, {u32(253, 0)}, 253, kFitEpochMs, ""},
        // Heart rate, HRV and zones.
        {"fractional timestamp", 132, {u16(0, 12345)}, 0, 0.376739501953125, ""},
        {"time256", 132, {u8(1, 128)}, 1, 0.5, ""},
        {"event timestamp", 132, {u32(9, 2048)}, 9, 2.0, ""},
        {"hrv time", 78, {u16(0, 850)}, 0, 0.85, ""},
        {"aux battery voltage", 375, {u16(1, 1500)}, 1, 5.859375, ""},
        {"time above threshold", 289, {u16(4, 250)}, 4, 10.0, ""},
        {"hr zone without field 0", 8, {u8(0, 9), u8(1, 150)}, 1, 150LL, ""},
        // Goal and connectivity.
        {"goal start", 15, {u32(2, 0)}, 2, kFitEpochMs, ""},
        {"goal end", 15, {u32(3, 0)}, 3, kFitEpochMs, ""},
        {"goal sport", 15, {u8(0, 1, BaseType::Enum)}, 0, 1LL, ""},
        {"connectivity name",
         127,
         {text(3, "Fifteen letters")},
         3,
         std::string("Fifteen letters"),
         ""},
        {"connectivity without ant", 127, {u8(0, 1)}, 2, {}, ""},
        // Sensors and ANT.
        {"gps north", 160, {s32(1, 536870912)}, 1, 45.0, ""},
        {"gps south", 160, {s32(1, -1073741824)}, 1, -90.0, ""},
        {"gps altitude", 160, {u32(3, 2500)}, 3, 0.0, ""},
        {"gps lowest altitude", 160, {u32(3, 0)}, 3, -500.0, ""},
        {"gps speed", 160, {u32(4, 12500)}, 4, 12.5, ""},
        {"gps heading", 160, {u16(5, 9000)}, 5, 90.0, ""},
        {"gps velocity", 160, {s16(7, -150)}, 7, -1.5, ""},
        {"gps utc time", 160, {u32(6, 1)}, 6, kFitEpochMs + 1000, ""},
        {"gps only position", 160, {u32(253, 0), s32(1, 0)}, 4, {}, ""},
        {"turn rate", 178, {s16(6, -1024)}, 6, -1.0, ""},
        {"normal acceleration", 178, {s16(5, 981)}, 5, 9.81, ""},
        {"pitch", 178, {s16(2, 10430)}, 2, 0.9999635679620494, ""},
        {"ant tx fraction", 81, {u16(0, 16384)}, 0, 0.5, ""},
        {"ant rx fraction", 80, {u16(0, 16384)}, 0, 0.5, ""},
        {"barometer", 209, {u32(2, 101325)}, 2, 101325LL, ""},
        {"accelerometer counts", 165, {u16(2, 2048)}, 2, 2048LL, ""},
        {"calibrated gyroscope", 164, {real32(5, -1.5F)}, 5, -1.5, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto message = record(c.globalNumber, c.entries);
        const auto field = message.getField(c.read);
        // The field exists even when the entries leave it out, so a failure here points to the
        // profile or to the case and not to absent data.
        ASSERT_TRUE(field.has_value());
        // The choice depends on other fields of the same record, such as field 25 for a device
        // type or field 0 for event data, which is why the whole message is passed. Null means
        // that no condition matched, also because the deciding field is missing, and the field's
        // own reading applies.
        const SubField *selected = field->getValidSubField(message);
        // Selection does not look at the value: raw 0xFFFFFFFF under event 11 still selects
        // battery_level, although it then reads as nothing.
        EXPECT_EQ(selected == nullptr ? std::string() : selected->name, c.subField);
        // fieldValue has to apply the selected sub-field by itself: under event 11 the raw 3700
        // comes back as 3.7, under event 10 as 3700.
        expectReads(message.fieldValue(c.read), c.expected);
    }
}

// The number of values is not stored in the file; it follows from the field's size in bytes
// divided by the size of one value.
TEST(ProfileMessagesAToL, FieldsHoldAsManyValuesAsTheirSize)
{
    struct Case
    {
        const char *what = nullptr;
        std::uint16_t globalNumber = 0;
        Entry entry;
        std::size_t values = 0;
    };

    // Entries are sized in bytes, results in values: 64 bytes of Sint16 are 32 values and 6 bytes
    // of Uint16 are 3, while for one-byte types both numbers are equal.
    const Case cases[] = {
        {"heart-rate samples", 308, repeated(2, BaseType::Uint8, 60, 70), 60},
        {"accelerometer samples", 302, repeated(2, BaseType::Sint16, 64), 32},
        {"raw event bytes", 132, repeated(10, BaseType::Byte, 15), 15},
        {"hrv times", 78, repeated(0, BaseType::Uint16, 10), 5},
        {"motion samples", 165, repeated(2, BaseType::Uint16, 6), 3},
        {"velocity", 160, repeated(7, BaseType::Sint16, 6), 3},
        {"configuration bytes", 389, repeated(0, BaseType::Byte, 9), 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto message = record(c.globalNumber, {c.entry});
        // Checks the count both as the field reports it and as the number of values decoded, so
        // that the two cannot drift apart.
        EXPECT_EQ(message.getField(c.entry.number).value().length(), c.values);
        EXPECT_EQ(message.arrayValues(c.entry.number).size(), c.values);
    }

    // Values of the other fields are not borrowed from a neighbour.
    const auto heartRate = record(308, {repeated(2, BaseType::Uint8, 60, 70)});
    // The record carries field 2 alone, so field 1 must stay without values although 60 bytes were
    // read for its neighbour.
    EXPECT_EQ(heartRate.getField(1).value().length(), 0u);
    EXPECT_EQ(record(132, {repeated(10, BaseType::Byte, 15)}).getField(9).value().length(), 0u);
}

// A size has to fit the type in the profile, not just the type that the definition declares. The
// message text is checked too, so that a failure for some other reason does not pass.
TEST(ProfileMessagesAToL, SizesThatAreNotWholeValuesFail)
{
    struct Case
    {
        const char *what = nullptr;
        std::uint16_t globalNumber = 0;
        Entry entry;
    };

    // The first two rows give an odd number of bytes to a two-byte type. The others are whole
    // under their declared type and fail against the profile's wider one: event data needs four
    // bytes per value and gets two. A single byte of event data is a different case, which the
    // test on recorded files expects to read as absent.
    const Case cases[] = {
        {"accelerometer samples", 302, repeated(2, BaseType::Sint16, 63)},
        {"motion samples", 165, repeated(2, BaseType::Uint16, 5)},
        {"jump distance", 285, repeated(0, BaseType::Uint16, 2)},
        {"odometer", 6, repeated(3, BaseType::Uint8, 3)},
        {"water density", 258, repeated(5, BaseType::Uint16, 2)},
        {"event data", 21, repeated(3, BaseType::Uint16, 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto message = tryRecord(c.globalNumber, {c.entry});
        // The error is read next, which needs a failed result, so a record that decodes has to end
        // the test here.
        ASSERT_FALSE(message.isSuccess());
        EXPECT_NE(message.error().toString().find("Size is not a multiple of type"),
                  std::string::npos)
            << message.error().toString();
    }
    // A text takes any size.
    EXPECT_TRUE(tryRecord(264, {text(2, "Squat")}).isSuccess());
}

// A zero byte separates the pieces of a text field, so one field can hold several. The empty piece
// after the extra zero is kept and not trimmed away.
TEST(ProfileMessagesAToL, TextFieldsKeepEveryPiece)
{
    for (const std::uint16_t zone : {8, 131}) {
        SCOPED_TRACE(zone);
        // The two zone messages number their name field differently: 2 in message 8 and 1 in
        // message 131.
        const int nameField = zone == 8 ? 2 : 1;
        // The zero is appended to a std::string, because inside a plain literal it would end the
        // text during the conversion.
        const auto message = record(zone, {text(nameField, std::string("Easy Z") + '\0')});
        const auto values = message.arrayValues(nameField);
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(asText(values[0]), "Easy Z");
        EXPECT_EQ(asText(values[1]), "");
        // The single-text reading gives the first piece, without a trace of the empty one behind
        // it.
        EXPECT_EQ(message.textValue(nameField), "Easy Z");
    }
}

// Feeds the same raw fields to both messages, so a difference between their two profile tables
// shows up as a different name, order or reading.
TEST(ProfileMessagesAToL, DiveAlarmsOfBothKindsReadAlike)
{
    const std::vector<Entry> entries = {
        u16(254, 1), u32(0, 12500), s32(1, -30), u8(2, 1), u32(6, 7), s32(11, -1500)};
    const auto alarm = record(262, entries);
    const auto apnea = record(393, entries);
    EXPECT_EQ(alarm.name(), "dive_alarm");
    EXPECT_EQ(apnea.name(), "dive_apnea_alarm");
    EXPECT_EQ(alarm.globalId(), 262);
    EXPECT_EQ(apnea.globalId(), 393);
    // The loop compares by index and takes its limit from the first message, so it needs equal
    // counts to stay within the second one.
    ASSERT_EQ(alarm.fieldCount(), apnea.fieldCount());
    for (std::size_t i = 0; i < alarm.fieldCount(); ++i) {
        SCOPED_TRACE(alarm.fieldAt(i).name());
        EXPECT_EQ(alarm.fieldAt(i).name(), apnea.fieldAt(i).name());
        // Comparing as text covers the different kinds of value in one check, including fields
        // that the entries leave empty.
        EXPECT_EQ(toString(alarm.fieldValue(alarm.fieldAt(i).id())),
                  toString(apnea.fieldValue(apnea.fieldAt(i).id())));
    }
    // Index 0 is the message index, whose class is shared between messages. Depth at index 1 is
    // the first field whose class name carries the name of its message.
    EXPECT_EQ(alarm.fieldAt(1).className(), "DiveAlarmDepthField");
    EXPECT_EQ(apnea.fieldAt(1).className(), "DiveApneaAlarmDepthField");
}

// A getter has to give nothing both when its field is missing and when the field holds the invalid
// marker. It must not fall back on a neighbour either: the alarm without an id still carries field
// 0, and the goal without a value carries field 7.
TEST(ProfileMessagesAToL, IdAndValueGettersReadTheirFieldOrNothing)
{
    struct Case
    {
        const char *what = nullptr;
        std::uint16_t globalNumber = 0;
        std::vector<Entry> entries;
        std::optional<std::int64_t> expected;
    };

    // Finds the typed form by trying each in turn. from() gives nothing for a message with another
    // global number, so at most one of them matches.
    const auto getter = [](const DataMessage &message) -> std::optional<std::int64_t> {
        if (const auto bike = BikeProfileMessage::from(message)) {
            return bike->id();
        }
        if (const auto alarm = DiveAlarmMessage::from(message)) {
            return alarm->id();
        }
        if (const auto apnea = DiveApneaAlarmMessage::from(message)) {
            return apnea->id();
        }
        if (const auto goal = GoalMessage::from(message)) {
            return goal->value();
        }
        // Without this failure an unmatched message would return nullopt and pass the cases that
        // expect nothing.
        ADD_FAILURE() << "no typed message for " << message.name();
        return std::nullopt;
    };

    // Rows come in threes: a value, the invalid marker and a missing field. The marker has all
    // bits set, so it is 255 for the one-byte bike id and 0xFFFFFFFF for the four-byte fields.
    const Case cases[] = {
        {"bike id", 6, {u16(254, 0), text(0, "Road"), u8(14, 2)}, 2},
        {"invalid bike id", 6, {u8(14, 255)}, std::nullopt},
        {"bike without id", 6, {u16(254, 0)}, std::nullopt},
        {"alarm id", 262, {u32(6, 7)}, 7},
        {"invalid alarm id", 262, {u32(6, 0xFFFFFFFF)}, std::nullopt},
        {"alarm without id", 262, {u32(0, 1)}, std::nullopt},
        {"apnea alarm id", 393, {u32(6, 7)}, 7},
        {"invalid apnea alarm id", 393, {u32(6, 0xFFFFFFFF)}, std::nullopt},
        {"apnea alarm without id", 393, {}, std::nullopt},
        {"goal value", 15, {u32(5, 10000)}, 10000},
        {"invalid goal value", 15, {u32(5, 0xFFFFFFFF)}, std::nullopt},
        {"goal without value", 15, {u32(7, 5)}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(getter(record(c.globalNumber, c.entries)), c.expected);
    }

    // The typed forms belong to their own global numbers only.
    EXPECT_FALSE(DiveAlarmMessage::from(record(393, {})).has_value());
    // The two dive alarms have the same fields, so the global number is what keeps one from being
    // taken for the other.
    EXPECT_FALSE(DiveApneaAlarmMessage::from(record(262, {})).has_value());
    EXPECT_FALSE(GoalMessage::from(record(127, {})).has_value());
    EXPECT_FALSE(BikeProfileMessage::from(record(4, {})).has_value());
}

// Absence has two levels here: the whole list is missing when the record has no samples, and a
// single sample is missing when it holds the invalid marker.
TEST(ProfileMessagesAToL, WristTemperatureGivesEverySample)
{
    // The record carries field 0 alone, so the typed message can be made while its list of samples
    // stays absent.
    const auto withoutSamples = HsaWristTemperatureDataMessage::from(record(409, {u16(0, 60)}));
    ASSERT_TRUE(withoutSamples.has_value());
    EXPECT_FALSE(withoutSamples->value().has_value());

    // Samples have scale 1000, so the raw 34567 is 34.567 degrees. The third one, 65535, is the
    // invalid marker of Uint16.
    const auto message = HsaWristTemperatureDataMessage::from(
        record(409, {rawValues(1, BaseType::Uint16, {34567, 34000, 65535})}));
    ASSERT_TRUE(message.has_value());
    const auto value = message->value();
    ASSERT_TRUE(value.has_value());
    // An invalid sample still counts, so the samples after it would keep their positions. The
    // assertion also keeps the at() calls below within the list.
    ASSERT_EQ(value->size(), 3u);
    // A sample wrongly read as missing turns into 0 here and fails the comparison instead of
    // throwing.
    EXPECT_DOUBLE_EQ(value->at(0).value_or(0), 34.567);
    EXPECT_DOUBLE_EQ(value->at(1).value_or(0), 34.0);
    // The invalid marker is a missing sample, not 65.535 degrees.
    EXPECT_FALSE(value->at(2).has_value());
}

// Compares the fields of real recordings with the definitions they were written under. The checks
// in the loop prove nothing about a message that no file contains, so the counts at the end make
// sure that the important messages and sub-fields really occurred.
TEST(ProfileMessagesAToL, RecordedFilesDecodeTheirProfileFields)
{
    TAVROLO_REQUIRE_CORPUS();
    // Global numbers of the messages to pick out of each file. Removing a number drops its message
    // from the checks, and a name expected at the end would then be missing: without 23 there is
    // no device_info.
    const std::set<std::uint16_t> ours{
        23,  2, 21,  51,  34,  101, 31,  32,  258, 259, 262, 268, 393, 387, 388, 285, 317,
        264, 6, 302, 304, 305, 306, 307, 308, 314, 315, 376, 389, 409, 132, 78,  370, 371,
        290, 8, 4,   131, 375, 289, 15,  127, 165, 164, 209, 178, 161, 160, 82,  81,  80};
    std::map<std::string, int> seen;
    std::map<std::string, int> selected;
    int misalignedEventData = 0;
    for (const QString &path :
         tavrolo::testing::filesUnder(tavrolo::testing::fixturePath(QString()), {"*.fit"})) {
        const auto files = FitFile::fromChainedBytes(tavrolo::testing::readFileByteVector(path));
        if (!files) {
            continue; // a damaged recording; its errors are tested with the file decoder
        }
        SCOPED_TRACE(path.toStdString());
        for (const DataMessage *message : testing::dataMessagesAmong(*files, ours)) {
            SCOPED_TRACE(message->name());
            ++seen[message->name()];
            EXPECT_FALSE(message->isGeneric());
            // The fields come from the profile, so definition entries unknown to it must not add
            // to the count.
            EXPECT_EQ(message->fieldCount(), message->profile()->fields.size());
            // Goes through the definition and not through the message's fields, because the
            // message also lists fields that the file does not carry.
            for (const auto &entry : message->definitionMessage()->fieldDefinitions()) {
                const auto field = message->getField(entry.fieldNumber);
                if (!field) {
                    continue; // a field the profile does not describe
                }
                SCOPED_TRACE(field->name());
                // Older recordings give event data a single byte: it reads as absent
                // and the rest of the record still decodes.
                if (message->globalId() == 21 && entry.fieldNumber == 3 && entry.size == 1) {
                    // Counted so that the end of the test can show that such recordings were met.
                    // The later checks are skipped, as a decoded size of 0 can never equal the
                    // entry's size of 1.
                    ++misalignedEventData;
                    EXPECT_EQ(field->size(), 0u);
                    continue;
                }
                // Yes/no switches are declared as enumerations by devices and read as the
                // same one-byte numbers.
                if (entry.baseType != field->type()) {
                    // Any other difference between the declared type and the profile's fails here.
                    // Both types are one byte wide, so the size check that follows holds for these
                    // switches too.
                    EXPECT_EQ(entry.baseType, BaseType::Enum);
                    EXPECT_EQ(field->type(), BaseType::Uint8);
                    EXPECT_TRUE(field->name().ends_with("_enabled"));
                }
                EXPECT_EQ(field->size(), entry.size);
                // Decoding has to give one value for each slot, so invalid values must not be
                // dropped from the list.
                EXPECT_EQ(field->getValues().size(), field->length());
                if (const SubField *subField = field->getValidSubField(*message)) {
                    // Counts by sub-field name alone, so the same name selected in different
                    // messages adds to one total.
                    ++selected[subField->name];
                }
            }
        }
    }
    for (const char *expected : {"device_info",
                                 "device_settings",
                                 "event",
                                 "activity",
                                 "length",
                                 "hr",
                                 "hrv",
                                 "hr_zone",
                                 "gps_metadata"}) {
        // Looking up a name that was never met adds it with a count of 0, so a missing message
        // fails this check and does not throw.
        EXPECT_GT(seen[expected], 0) << expected;
    }
    // If no recording had the one-byte event data, the branch for it would go untested without
    // notice.
    EXPECT_GT(misalignedEventData, 0);
    // Real events and devices choose their readings by event kind, source and maker.
    for (const char *expected :
         {"timer_trigger", "antplus_device_type", "garmin_product", "local_device_type"}) {
        EXPECT_GT(selected[expected], 0) << expected;
    }
}

} // namespace
} // namespace tavrolo::fit
