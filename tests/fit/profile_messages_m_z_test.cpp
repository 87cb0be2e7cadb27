// The profile messages from monitoring to workout sessions (segments, splits, sets and tanks,
// sleep and daily health, sensor logs and video, weather, user settings, totals and weight):
// their shapes, the conversions their fields give, the monitoring getters, and what the real
// recordings hold of them.

#include "fit/data_message.h"
#include "fit/fit_file.h"
#include "fit/messages/monitoring_message.h"
#include "fit/profile/profile.h"
#include "fit_record_walker.h"
#include "hand_built_record.h"
#include "recorded_messages.h"
#include "support/file_io.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <variant>

namespace tavrolo::fit {
namespace {

using testing::rawValues;
using testing::real32;
using testing::record;
using testing::text;
using Entry = testing::RecordEntry;

// Wraps a single raw value as a record entry. The value travels as a signed 64-bit number, so
// negative samples such as -1500 and the full unsigned 32-bit range both fit, and callers can pass
// a type's invalid marker as it would stand in the file.
Entry one(int number, BaseType type, std::int64_t raw)
{
    return rawValues(number, type, {raw});
}

// A valid value for a field of the profile, of the field's own base type.
Entry sample(std::uint16_t globalNumber, int number)
{
    // The number passed in must name a message of the profile. A field number that the message
    // does not list is what the check below reports.
    const FieldDescription *field = findProfileMessage(globalNumber)->findField(number);
    // This has to be EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without
    // a value and this function returns an Entry. The failure is recorded and a harmless one-byte
    // entry goes back, so the calling test can run on.
    EXPECT_NE(field, nullptr);
    if (field == nullptr) {
        return one(number, BaseType::Uint8, 1);
    }
    if (field->type == BaseType::String) {
        return text(number, "ab");
    }
    // 1.5 has an exact binary form, so nothing is lost in the 32-bit float.
    if (field->type == BaseType::Float32) {
        return real32(number, 1.5F);
    }
    // Raw 1 is valid for the enum, byte and integer types alike: their invalid markers are the
    // largest value of the type or, for the types whose name ends in Z, zero.
    return one(number, field->type, 1);
}

// A message's place in the profile and the length of its field list.
struct Shape
{
    std::uint16_t globalNumber;
    // The profile's snake_case name, which the decoded message reports from name().
    const char *name;
    const char *className;
    // Counts every field the profile lists, not just those a record carries, so it must change
    // whenever a field is added to or removed from the message.
    std::size_t fieldCount;
    // The id found at position 0 of the field list. For many messages it is 253 (the timestamp) or
    // 254 (the message index), but the number alone does not settle the meaning: in the set
    // message 254 is a timestamp.
    int firstField;
};

// Drives two tests: the shape check walks the rows, and the recordings test takes their global
// numbers as the messages to look for. A new row therefore widens both. The rows are sorted by
// global number for reading only; neither test relies on the order.
const Shape kShapes[] = {
    {3, "user_profile", "UserProfileMessage", 29, 254},
    {5, "sdm_profile", "SdmProfileMessage", 8, 254},
    {7, "zones_target", "ZonesTargetMessage", 5, 1},
    {9, "power_zone", "PowerZoneMessage", 3, 254},
    {10, "met_zone", "MetZoneMessage", 4, 254},
    {12, "sport", "SportMessage", 3, 0},
    {30, "weight_scale", "WeightScaleMessage", 14, 253},
    {33, "totals", "TotalsMessage", 10, 254},
    {35, "software", "SoftwareMessage", 3, 254},
    {38, "mesg_capabilities", "MesgCapabilitiesMessage", 5, 254},
    {53, "speed_zone", "SpeedZoneMessage", 3, 254},
    {55, "monitoring", "MonitoringMessage", 29, 253},
    {72, "training_file", "TrainingFileMessage", 6, 253},
    {103, "monitoring_info", "MonitoringInfoMessage", 6, 253},
    {106, "slave_device", "SlaveDeviceMessage", 2, 0},
    {128, "weather_conditions", "WeatherConditionsMessage", 16, 253},
    {129, "weather_alert", "WeatherAlertMessage", 6, 253},
    {142, "segment_lap", "SegmentLapMessage", 95, 254},
    {145, "memo_glob", "MemoGlobMessage", 6, 250},
    {148, "segment_id", "SegmentIdMessage", 9, 0},
    {149, "segment_leaderboard_entry", "SegmentLeaderboardEntryMessage", 7, 254},
    {150, "segment_point", "SegmentPointMessage", 7, 254},
    {151, "segment_file", "SegmentFileMessage", 9, 254},
    {158, "workout_session", "WorkoutSessionMessage", 7, 254},
    {159, "watchface_settings", "WatchfaceSettingsMessage", 3, 254},
    {162, "timestamp_correlation", "TimestampCorrelationMessage", 7, 253},
    {167, "three_d_sensor_calibration", "ThreeDSensorCalibrationMessage", 7, 253},
    {169, "video_frame", "VideoFrameMessage", 3, 253},
    {174, "obdii_data", "ObdiiDataMessage", 9, 253},
    {177, "nmea_sentence", "NmeaSentenceMessage", 3, 253},
    {184, "video", "VideoMessage", 3, 0},
    {185, "video_title", "VideoTitleMessage", 3, 254},
    {186, "video_description", "VideoDescriptionMessage", 3, 254},
    {187, "video_clip", "VideoClipMessage", 7, 0},
    {188, "ohr_settings", "OhrSettingsMessage", 2, 253},
    {208, "magnetometer_data", "MagnetometerDataMessage", 9, 253},
    {210, "one_d_sensor_calibration", "OneDSensorCalibrationMessage", 6, 253},
    {211, "monitoring_hr_data", "MonitoringHrDataMessage", 3, 253},
    {216, "time_in_zone", "TimeInZoneMessage", 17, 253},
    {225, "set", "SetMessage", 11, 254},
    {227, "stress_level", "StressLevelMessage", 2, 0},
    {229, "max_met_data", "MaxMetDataMessage", 8, 0},
    {269, "spo2_data", "Spo2DataMessage", 4, 253},
    {275, "sleep_level", "SleepLevelMessage", 2, 253},
    {297, "respiration_rate", "RespirationRateMessage", 2, 253},
    {312, "split", "SplitMessage", 19, 254},
    {313, "split_summary", "SplitSummaryMessage", 14, 254},
    {319, "tank_update", "TankUpdateMessage", 3, 253},
    {323, "tank_summary", "TankSummaryMessage", 5, 253},
    {346, "sleep_assessment", "SleepAssessmentMessage", 14, 0},
    {372, "raw_bbi", "RawBbiMessage", 6, 253},
    {398, "skin_temp_overnight", "SkinTempOvernightMessage", 5, 253},
};

// A record that carries every field of its message once (texts as "ab") decodes into the
// message's class with every field sized as defined; one with no fields keeps the whole list
// at size 0.
TEST(ProfileMessagesMZ, EveryMessageDecodesIntoItsClassWithItsFieldList)
{
    for (const auto &shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const MessageProfile *profile = findProfileMessage(shape.globalNumber);
        // ASSERT, because the pointer is dereferenced on the next line. A failure here ends the
        // whole test, so the shapes after this one are not reported.
        ASSERT_NE(profile, nullptr);
        ASSERT_EQ(profile->fields.size(), shape.fieldCount);

        std::vector<Entry> entries;
        // Entries are built in the profile's own field order. The loop further down relies on that
        // when it pairs entries[i] with fieldAt(i).
        for (const auto &field : profile->fields) {
            entries.push_back(sample(shape.globalNumber, field.number));
        }
        const DataMessage full = record(shape.globalNumber, entries);
        EXPECT_EQ(full.name(), shape.name);
        EXPECT_EQ(full.className(), shape.className);
        // Must hold before the loop below, which indexes entries with positions taken from the
        // message; a longer field list would run past the end of the vector.
        ASSERT_EQ(full.fieldCount(), shape.fieldCount);
        EXPECT_EQ(full.fieldAt(0).id(), shape.firstField);
        for (std::size_t i = 0; i < full.fieldCount(); ++i) {
            const Field field = full.fieldAt(i);
            SCOPED_TRACE(field.name());
            // The size is that of the stored bytes, not a count of values: a single Uint32 sample
            // gives 4, a Uint8 sample gives 1.
            EXPECT_EQ(field.size(), entries[i].bytes.size());
            // Reads through the id instead of the position, so the lookup by number is exercised
            // as well. Each sample is a valid value, so getting nothing back would mean it was
            // lost or taken for an invalid marker.
            EXPECT_FALSE(isNothing(full.fieldValue(field.id())));
            EXPECT_FALSE(field.className().empty());
        }

        // A record without entries still yields the complete field list, because the list comes
        // from the profile and not from the definition. Size 0 is how a field that the record does
        // not carry can be told from one that it does.
        const DataMessage empty = record(shape.globalNumber, {});
        EXPECT_EQ(empty.fieldCount(), shape.fieldCount);
        for (const auto &field : empty.fields()) {
            EXPECT_EQ(field.size(), 0u);
        }
    }
}

TEST(ProfileMessagesMZ, FieldClassesFollowTheNamingRule)
{
    struct Case
    {
        std::uint16_t globalNumber;
        int field;
        const char *className;
    };

    // A field class is normally the message's name followed by the field's name. In segment_lap,
    // numbers 253 and 254 take the shared TimestampField and MessageIndexField without a prefix.
    // The set message keeps its timestamp under 254 and its message index under 10, so both carry
    // the Set prefix there.
    const Case cases[] = {
        {142, 57, "SegmentLapWorkoutStepIndexField"},
        {142, 253, "TimestampField"},
        {142, 254, "MessageIndexField"},
        {225, 254, "SetTimestampField"},
        {225, 10, "SetMessageIndexField"},
        {55, 9, "MonitoringCycles16Field"},
        {55, 25, "MonitoringTimestampMin8Field"},
        {103, 4, "MonitoringInfoCyclesToCaloriesField"},
        {216, 8, "TimeInZoneCadenceZoneHighBondaryField"},
        {398, 2, "SkinTempOvernightAverage7DayDeviationField"},
        {3, 0, "UserProfileFriendlyNameField"},
        {158, 0, "WorkoutSessionSportField"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        const FieldDescription *field = findProfileMessage(c.globalNumber)->findField(c.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->className, c.className);
    }
}

// Numbers a message does not list: their bytes are stepped over and the field after them
// still reads at its place.
TEST(ProfileMessagesMZ, UnlistedFieldNumbersAreSkipped)
{
    struct Case
    {
        std::uint16_t globalNumber;
        // A number absent from the message's field list. It is written to the record as a two-byte
        // field all the same.
        int unlisted;
        int listed;
    };

    const Case cases[] = {
        {142, 88, 87}, // segment_lap has no field 88
        {148, 254, 2}, // segment_id has no message index
        {145, 254, 1}, // nor has memo_glob
        {346, 12, 14},
        {187, 5, 6},
        {55, 13, 14},
        {103, 2, 3},
        {7, 254, 1},
        {12, 254, 0},
        {3, 15, 16},
        {225, 253, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.globalNumber) + "/" + std::to_string(c.unlisted));
        // The unlisted field is placed first on purpose: the offset of the listed field then
        // depends on its two bytes being stepped over, though no field is built for them.
        const DataMessage message =
            record(c.globalNumber,
                   {one(c.unlisted, BaseType::Uint16, 0x0101), sample(c.globalNumber, c.listed)});
        EXPECT_FALSE(message.getField(c.unlisted).has_value());
        // The reference is a second record holding only the listed field, so this compares a read
        // at offset 2 with a read at offset 0.
        EXPECT_EQ(message.fieldValue(c.listed),
                  record(c.globalNumber, {sample(c.globalNumber, c.listed)}).fieldValue(c.listed));
        // Without this the comparison above would also pass if both reads gave nothing.
        EXPECT_FALSE(isNothing(message.fieldValue(c.listed)));
    }
}

// What the conversion of one field gives, with the sub-field it is read through.
struct Conversion
{
    const char *label;
    std::uint16_t globalNumber;
    // Written to the record in this order. Besides the field under test there may be a second one,
    // such as a sport or a manufacturer, whose value decides which sub-field applies.
    std::vector<Entry> entries;
    int field;
    // The alternative held matters as much as the number: a scaled field gives a double, an
    // unscaled one or a date a 64-bit integer, a text a string, and an invalid raw value
    // std::monostate.
    FieldValue expected;
    // Left empty when the field is expected to be read as itself, without a sub-field.
    const char *subField = "";
};

// Builds the table of raw values and what they must read as. A scaled field gives raw / scale -
// offset. Altitudes use scale 5 and offset 500: raw 2500 gives 2500 / 5 - 500 = 0 m, raw 3000
// gives 100 m and raw 0 gives -500 m. A weight of 7050 with scale 100 gives 70.5, and a signed
// speed of -1500 with scale 1000 gives -1.5.
std::vector<Conversion> conversions()
{
    using enum BaseType;
    // The invalid marker of Uint32, kept in 64 bits so that it stays 4294967295 and does not turn
    // into -1.
    const std::int64_t invalidU32 = 0xFFFFFFFF;
    // Dates are stored as seconds from the FIT epoch, 1989-12-31 UTC, and read as Unix
    // milliseconds: raw 10 gives (10 + 631065600) * 1000 = 631065610000. Local times are expected
    // back as stored, without that shift. Positions are semicircles: 1073741824 is 2^30, and 2^30
    // * 180 / 2^31 = 90 degrees. Monitoring cycles have scale 2, so 1234 reads as 617.0, but the
    // steps sub-field has no scale and gives the integer 1234.
    return {
        // Segments.
        {"segment lap avg altitude", 142, {one(34, Uint16, 2500)}, 34, 0.0},
        {"segment lap avg altitude zero", 142, {one(34, Uint16, 0)}, 34, -500.0},
        {"segment lap enhanced altitude", 142, {one(91, Uint32, 2500)}, 91, 0.0},
        {"segment lap power phase", 142, {one(75, Uint8, 64)}, 75, 64 / 0.7111111},
        {"segment lap fractional cadence", 142, {one(66, Uint8, 64)}, 66, 0.5},
        {"segment lap fractional ascent", 142, {one(89, Uint8, 50)}, 89, 0.5},
        {"segment lap start time", 142, {one(2, Uint32, 0)}, 2, std::int64_t{631065600000}},
        {"segment lap nec lat", 142, {one(25, Sint32, 1073741824)}, 25, 90.0},
        {"segment lap strokes when swimming",
         142,
         {one(10, Uint32, 100), one(23, Enum, 2)},
         10,
         std::int64_t{100},
         "total_strokes"},
        {"segment lap cycles when running",
         142,
         {one(10, Uint32, 100), one(23, Enum, 1)},
         10,
         std::int64_t{100}},
        {"segment lap cycles without sport", 142, {one(10, Uint32, 100)}, 10, std::int64_t{100}},
        {"segment point leader time", 150, {one(5, Uint32, 12500)}, 5, 12.5},
        {"segment file enabled flag", 151, {one(3, Enum, 1)}, 3, std::int64_t{1}},
        {"segment id name", 148, {text(0, "Hill")}, 0, std::string("Hill")},
        // Splits.
        {"split start elevation", 312, {one(74, Uint32, 2500)}, 74, 0.0},
        {"split start elevation 100 m", 312, {one(74, Uint32, 3000)}, 74, 100.0},
        {"split vertical speed", 312, {one(26, Sint32, -1500)}, 26, -1.5},
        {"split start lat", 312, {one(21, Sint32, 1073741824)}, 21, 90.0},
        {"split start time", 312, {one(9, Uint32, 0)}, 9, std::int64_t{631065600000}},
        {"split end time", 312, {one(27, Uint32, 0)}, 27, std::int64_t{631065600000}},
        {"split summary distance", 313, {one(5, Uint32, 123456)}, 5, 1234.56},
        // Sets and tanks.
        {"set start time", 225, {one(6, Uint32, 0)}, 6, std::int64_t{631065600000}},
        {"set start time plus one", 225, {one(6, Uint32, 1)}, 6, std::int64_t{631065601000}},
        {"set timestamp under 254", 225, {one(254, Uint32, 0)}, 254, std::int64_t{631065600000}},
        {"set weight", 225, {one(4, Uint16, 1600)}, 4, 100.0},
        {"set duration", 225, {one(0, Uint32, 45500)}, 0, 45.5},
        {"set repetitions", 225, {one(3, Uint16, 12)}, 3, std::int64_t{12}},
        {"set own message index", 225, {one(10, Uint16, 3)}, 10, std::int64_t{3}},
        {"set type is a plain byte", 225, {one(5, Uint8, 1)}, 5, std::int64_t{1}},
        {"tank pressure", 319, {one(1, Uint16, 20000)}, 1, 200.0},
        {"tank volume used", 323, {one(3, Uint32, 250000)}, 3, 2500.0},
        {"tank update sensor invalid", 319, {one(0, Uint32Z, 0)}, 0, std::monostate{}},
        {"tank summary sensor invalid", 323, {one(0, Uint32Z, 0)}, 0, std::monostate{}},
        // Sleep and daily health.
        {"sleep stress", 346, {one(15, Uint16, 2500)}, 15, 25.0},
        {"skin temperature", 398, {real32(4, 36.5F)}, 4, 36.5},
        {"skin local time", 398, {one(0, Uint32, 1000000000)}, 0, std::int64_t{1000000000}},
        {"zone time", 216, {one(2, Uint32, 65000)}, 2, 65.0},
        {"zone speed boundary", 216, {one(7, Uint16, 2500)}, 7, 2.5},
        {"vo2 max", 229, {one(2, Uint16, 452)}, 2, 45.2},
        {"vo2 update time", 229, {one(0, Uint32, 0)}, 0, std::int64_t{631065600000}},
        {"stress time", 227, {one(1, Uint32, 10)}, 1, std::int64_t{631065610000}},
        {"respiration", 297, {one(0, Sint16, 1550)}, 0, 15.5},
        {"sleep level", 275, {one(0, Enum, 3)}, 0, std::int64_t{3}},
        {"resting heart rate", 211, {one(0, Uint8, 48)}, 0, std::int64_t{48}},
        {"spo2", 269, {one(0, Uint8, 97)}, 0, std::int64_t{97}},
        // Sensor logs and video.
        {"baro calibration",
         210,
         {one(0, Enum, 3), one(1, Uint32, 1000)},
         1,
         std::int64_t{1000},
         "baro_cal_factor"},
        {"one-d calibration of another sensor",
         210,
         {one(0, Enum, 0), one(1, Uint32, 1000)},
         1,
         std::int64_t{1000}},
        {"accelerometer calibration",
         167,
         {one(0, Enum, 0), one(1, Uint32, 7)},
         1,
         std::int64_t{7},
         "accel_cal_factor"},
        {"gyroscope calibration",
         167,
         {one(0, Enum, 1), one(1, Uint32, 7)},
         1,
         std::int64_t{7},
         "gyro_cal_factor"},
        {"magnetometer calibration", 167, {one(0, Enum, 2), one(1, Uint32, 7)}, 1, std::int64_t{7}},
        {"orientation matrix", 167, {one(5, Sint32, 65535)}, 5, 1.0},
        {"fractional system time", 162, {one(2, Uint16, 32768)}, 2, 1.0},
        {"fractional time", 162, {one(0, Uint16, 16384)}, 0, 0.5},
        {"local time as stored", 162, {one(3, Uint32, 1000)}, 3, std::int64_t{1000}},
        {"system time", 162, {one(1, Uint32, 0)}, 1, std::int64_t{631065600000}},
        {"nmea sentence", 177, {text(1, "$GPGGA")}, 1, std::string("$GPGGA")},
        {"video clip start", 187, {one(1, Uint32, 0)}, 1, std::int64_t{631065600000}},
        {"video title", 185, {text(1, "Ride")}, 1, std::string("Ride")},
        // Weather, watch face and workout sessions.
        {"observed lat", 128, {one(10, Sint32, 536870912)}, 10, 45.0},
        {"wind speed", 128, {one(4, Uint16, 5500)}, 4, 5.5},
        {"temperature below zero", 128, {one(1, Sint8, -5)}, 1, std::int64_t{-5}},
        {"temperature invalid", 128, {one(1, Sint8, 0x7F)}, 1, std::monostate{}},
        {"alert issued", 129, {one(1, Uint32, 0)}, 1, std::int64_t{631065600000}},
        {"alert expires", 129, {one(2, Uint32, 0)}, 2, std::int64_t{631065600000}},
        {"digital layout",
         159,
         {one(0, Enum, 0), one(1, Byte, 4)},
         1,
         std::int64_t{4},
         "digital_layout"},
        {"analog layout",
         159,
         {one(0, Enum, 1), one(1, Byte, 4)},
         1,
         std::int64_t{4},
         "analog_layout"},
        {"other layout", 159, {one(0, Enum, 2), one(1, Byte, 4)}, 1, std::int64_t{4}},
        {"pool 25 m", 158, {one(4, Uint16, 2500)}, 4, 25.0},
        {"pool 50 m", 158, {one(4, Uint16, 5000)}, 4, 50.0},
        // Monitoring fields without getters.
        {"cycles as strokes when cycling",
         55,
         {one(3, Uint32, 1234), one(5, Enum, 2)},
         3,
         617.0,
         "strokes"},
        {"cycles as steps when walking",
         55,
         {one(3, Uint32, 1234), one(5, Enum, 6)},
         3,
         std::int64_t{1234},
         "steps"},
        {"cycles without activity type", 55, {one(3, Uint32, 1234)}, 3, 617.0},
        {"cycles invalid",
         55,
         {one(3, Uint32, invalidU32), one(5, Enum, 6)},
         3,
         std::monostate{},
         "steps"},
        {"monitoring temperature", 55, {one(12, Sint16, -250)}, 12, -2.5},
        {"monitoring local time", 55, {one(11, Uint32, 1000000000)}, 11, std::int64_t{1000000000}},
        {"compact time", 55, {one(26, Uint16, 4000)}, 26, std::int64_t{4000}},
        {"cycles to distance", 103, {one(3, Uint16, 5000)}, 3, 1.0},
        {"cycles to calories", 103, {one(4, Uint16, 250)}, 4, 0.05},
        {"info local time", 103, {one(0, Uint32, 1000000000)}, 0, std::int64_t{1000000000}},
        // User settings.
        {"height", 3, {one(3, Uint8, 180)}, 3, 1.8},
        {"weight", 3, {one(4, Uint16, 705)}, 4, 70.5},
        {"age", 3, {one(2, Uint8, 35)}, 2, std::int64_t{35}},
        {"running step", 3, {one(31, Uint16, 1250)}, 31, 1.25},
        {"wake time as stored", 3, {one(28, Uint32, 25200)}, 28, std::int64_t{25200}},
        {"speed zone", 53, {one(0, Uint16, 3500)}, 0, 3.5},
        {"power zone", 9, {one(1, Uint16, 250)}, 1, std::int64_t{250}},
        {"met zone calories", 10, {one(2, Uint16, 125)}, 2, 12.5},
        {"met zone fat calories invalid", 10, {one(3, Uint8, 255)}, 3, std::monostate{}},
        {"stride sensor factor", 5, {one(2, Uint16, 1000)}, 2, 100.0},
        {"odometer", 5, {one(3, Uint32, 123456)}, 3, 1234.56},
        {"sport name", 12, {text(3, "Trail")}, 3, std::string("Trail")},
        // Totals, weight and devices.
        {"weight scale time",
         30,
         {one(253, Uint32, 1000000000)},
         253,
         std::int64_t{1000000000LL * 1000 + 631065600000LL}},
        {"body weight", 30, {one(0, Uint16, 7050)}, 0, 70.5},
        {"body weight invalid", 30, {one(0, Uint16, 65535)}, 0, std::monostate{}},
        {"basal met", 30, {one(7, Uint16, 6000)}, 7, 1500.0},
        {"bmi", 30, {one(13, Uint16, 235)}, 13, 23.5},
        {"physique", 30, {one(8, Uint8, 5)}, 8, std::int64_t{5}},
        {"software version", 35, {one(3, Uint16, 2530)}, 3, 25.3},
        {"software version hundredths", 35, {one(3, Uint16, 1234)}, 3, 12.34},
        {"totals distance", 33, {one(1, Uint32, 42195)}, 1, std::int64_t{42195}},
        {"training file serial invalid", 72, {one(3, Uint32Z, 0)}, 3, std::monostate{}},
        {"training file created", 72, {one(4, Uint32, 0)}, 4, std::int64_t{631065600000}},
        {"training file garmin product",
         72,
         {one(1, Uint16, 1), one(2, Uint16, 2697)},
         2,
         std::int64_t{2697},
         "garmin_product"},
        {"slave device garmin product",
         106,
         {one(0, Uint16, 1), one(1, Uint16, 100)},
         1,
         std::int64_t{100},
         "garmin_product"},
        {"slave device favero product",
         106,
         {one(0, Uint16, 263), one(1, Uint16, 100)},
         1,
         std::int64_t{100},
         "favero_product"},
        {"slave device other maker",
         106,
         {one(0, Uint16, 7), one(1, Uint16, 100)},
         1,
         std::int64_t{100}},
        {"capabilities per file",
         38,
         {one(2, Enum, 0), one(3, Uint16, 9)},
         3,
         std::int64_t{9},
         "num_per_file"},
        {"capabilities max per file",
         38,
         {one(2, Enum, 1), one(3, Uint16, 9)},
         3,
         std::int64_t{9},
         "max_per_file"},
        {"capabilities max per file type",
         38,
         {one(2, Enum, 2), one(3, Uint16, 9)},
         3,
         std::int64_t{9},
         "max_per_file_type"},
    };
}

// Checks each row twice: first the converted value, then the sub-field it was read through.
// Several rows give the same number with and without a sub-field, for instance 100 for segment_lap
// cycles, so the value alone would not show a wrong choice.
TEST(ProfileMessagesMZ, FieldsConvertByTheirScaleOffsetAndSubField)
{
    for (const auto &c : conversions()) {
        SCOPED_TRACE(c.label);
        const DataMessage message = record(c.globalNumber, c.entries);
        const FieldValue value = message.fieldValue(c.field);
        // Doubles are compared with a tolerance because a division by the scale may not be exact.
        // The held type is asserted first: an integer 100 must not pass for 100.0, and std::get
        // would throw on it.
        if (const auto *expected = std::get_if<double>(&c.expected)) {
            ASSERT_TRUE(std::holds_alternative<double>(value)) << toString(value);
            // The tolerance is tight enough to tell close scales apart. The power phase row is
            // written as 64 / 0.7111111, about 90.0000014, and a plain 90.0 would fail here.
            EXPECT_NEAR(std::get<double>(value), *expected, 1e-9);
        } else {
            // Variant equality compares the alternative as well as the content, so a double 100.0
            // does not equal the integer 100, and std::monostate equals nothing but itself.
            EXPECT_EQ(value, c.expected) << toString(value);
        }
        const auto field = message.getField(c.field);
        // The field exists even in the rows whose value is invalid: an invalid marker empties the
        // value, not the field list.
        ASSERT_TRUE(field.has_value());
        // The choice needs the whole message, since it rests on another field's value. For
        // slave_device, manufacturer 1 selects garmin_product, 263 selects favero_product, and 7
        // matches no sub-field and gives a null pointer.
        const SubField *subField = field->getValidSubField(message);
        // A null pointer is turned into an empty string to match the default of
        // Conversion::subField. The "cycles invalid" row still expects "steps" here: the activity
        // type picks the sub-field whether or not the cycles hold a value.
        EXPECT_EQ(subField == nullptr ? std::string() : subField->name, c.subField);
    }
}

TEST(ProfileMessagesMZ, ArrayFieldsHoldAsManyValuesAsTheirSize)
{
    using enum BaseType;

    struct Case
    {
        const char *label;
        std::uint16_t globalNumber;
        Entry entry;
        // The number of values, which is the field's byte size divided by the size of its type:
        // five Uint32 zone times take 20 bytes, and 20 / 4 = 5.
        std::size_t count;
    };

    const Case cases[] = {
        {"segment zone times", 142, rawValues(49, Uint32, {1000, 2000, 3000, 4000, 5000}), 5},
        {"zone times", 216, rawValues(2, Uint32, {65000, 1, 2, 3, 4, 5, 6}), 7},
        {"raw beat intervals", 372, rawValues(1, Uint16, std::vector<std::int64_t>(15, 800)), 15},
        {"magnetometer samples", 208, rawValues(2, Uint16, std::vector<std::int64_t>(25, 3)), 25},
        {"orientation matrix", 167, rawValues(5, Sint32, std::vector<std::int64_t>(9, 65535)), 9},
        {"obd-ii raw data", 174, rawValues(3, Byte, {1, 2, 3, 4, 5, 6, 7, 8}), 8},
        {"memo bytes", 145, rawValues(0, Byte, {0x41, 0x42, 0x43}), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const DataMessage message = record(c.globalNumber, {c.entry});
        const auto values = message.arrayValues(c.entry.number);
        // ASSERT, because front() and back() below are undefined on an empty vector.
        ASSERT_EQ(values.size(), c.count);
        EXPECT_FALSE(isNothing(values.front()));
        // The last slot is the one that would go wrong if the values were read with too large a
        // stride or started too late.
        EXPECT_FALSE(isNothing(values.back()));
    }

    // A raw_bbi record keeps its packed words apart from the time, quality and gap fields.
    const DataMessage bbi = record(372,
                                   {rawValues(1, Uint16, std::vector<std::int64_t>(15, 0x1234)),
                                    one(2, Uint16, 812),
                                    one(3, Uint8, 1)});
    // Field 1 takes 30 bytes. The scalar fields that follow it in the record must be found after
    // all of them, so their values also confirm the length of the array.
    EXPECT_EQ(bbi.arrayValues(1).size(), 15u);
    EXPECT_EQ(bbi.integerValue(2), 812);
    EXPECT_EQ(bbi.integerValue(3), 1);
    // Field 4 was not put into the record, so it reads as nothing rather than as zero.
    EXPECT_TRUE(isNothing(bbi.fieldValue(4)));
}

TEST(ProfileMessagesMZ, SizesThatSplitAValueAreRefused)
{
    using enum BaseType;

    struct Case
    {
        const char *label;
        std::uint16_t globalNumber;
        // Holds the field number, the size in bytes and the base type, as a file would declare
        // them.
        FieldDefinition field;
    };

    // Some rows are at odds even with the type they declare: 6 bytes do not divide into 4-byte
    // values. The split speed and sleep stress rows are consistent in themselves, 2 bytes of
    // Uint16 and 1 byte of Uint8, and are refused only because the profile's type for the field is
    // wider.
    const Case cases[] = {
        {"segment zone times of 6 bytes", 142, {49, 6, Uint32}},
        {"split speed as two bytes", 312, {4, 2, Uint16}},
        {"set repetitions of 3 bytes", 225, {3, 3, Uint16}},
        {"monitoring calories of 3 bytes", 55, {1, 3, Uint16}},
        {"sleep stress of 1 byte", 346, {15, 1, Uint8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        auto definition = DefinitionMessage::create(Endian::Little, c.globalNumber, {c.field});
        // The definition itself is accepted. The refusal is expected one step later, when the
        // bytes are decoded against the profile.
        ASSERT_TRUE(definition.isSuccess());
        // The payload has exactly the declared number of bytes, so a shortage of data cannot be
        // the cause of the failure.
        const auto message = DataMessage::fromBytes(
            std::make_shared<const DefinitionMessage>(std::move(*definition)),
            {},
            Bytes(c.field.size, 1));
        ASSERT_FALSE(message.isSuccess());
        EXPECT_EQ(message.error().kind, FitErrorKind::InvalidArgument);
        // The kind alone could stem from some other invalid argument; the text ties the failure to
        // the size check. Only a part of the message is matched, so the rest of the wording may
        // change.
        EXPECT_NE(message.error().toString().find("Size is not a multiple of type"),
                  std::string::npos);
    }

    // The check uses the profile's base type: a one-byte ENUM flag is read as the UINT8 it is.
    const DataMessage flag = record(151, {one(3, Enum, 1)});
    // The record declared Enum, but the field reports Uint8, the type in the profile.
    EXPECT_EQ(flag.getField(3).value().type(), Uint8);
}

struct MonitoringCase
{
    const char *label;
    std::vector<Entry> entries;
    // What steps() must return. An empty optional means the sample counts no steps, which is not
    // the same as a count of 0.
    std::optional<std::int64_t> steps;
};

// Field 3 holds the cycles and field 5 the activity type. A step count needs both to be valid and
// the activity to be walking (6) or running (1), since the same cycles stand for something else in
// other activities.
TEST(MonitoringMessage, StepsOnlyWhileTheActivityCountsSteps)
{
    using enum BaseType;
    const MonitoringCase cases[] = {
        {"walking", {one(3, Uint32, 1234), one(5, Enum, 6)}, 1234},
        {"running", {one(3, Uint32, 1234), one(5, Enum, 1)}, 1234},
        {"cycling", {one(3, Uint32, 1234), one(5, Enum, 2)}, std::nullopt},
        {"swimming", {one(3, Uint32, 1234), one(5, Enum, 5)}, std::nullopt},
        {"generic activity", {one(3, Uint32, 1234), one(5, Enum, 0)}, std::nullopt},
        {"invalid activity", {one(3, Uint32, 1234), one(5, Enum, 255)}, std::nullopt},
        {"no activity type", {one(3, Uint32, 1234)}, std::nullopt},
        {"no cycles", {one(5, Enum, 6)}, std::nullopt},
        {"invalid cycles", {one(3, Uint32, 0xFFFFFFFF), one(5, Enum, 6)}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto message = MonitoringMessage::from(record(55, c.entries));
        ASSERT_TRUE(message.has_value());
        // Compares optionals, so a getter that answered 0 for cycling would fail against
        // std::nullopt.
        EXPECT_EQ(message->steps(), c.steps);
    }
}

TEST(MonitoringMessage, GettersReadTheirFields)
{
    using enum BaseType;
    // The raw values are picked so that a missing scale shows: distance 12345 / 100 = 123.45,
    // active time 3600000 / 1000 = 3600 s, and intensity 35 / 10 = 3.5.
    const auto message = MonitoringMessage::from(record(55,
                                                        {
                                                            one(253, Uint32, 1000000000),
                                                            one(1, Uint16, 2100),
                                                            one(2, Uint32, 12345),
                                                            one(4, Uint32, 3600000),
                                                            one(7, Enum, 3),
                                                            one(19, Uint16, 450),
                                                            one(27, Uint8, 0),
                                                            one(28, Uint8, 35),
                                                            one(33, Uint16, 21),
                                                            one(34, Uint16, 9),
                                                        }));
    ASSERT_TRUE(message.has_value());
    // Gives 1631065600000. The LL suffix keeps the product in 64 bits; it would overflow a 32-bit
    // int.
    EXPECT_EQ(message->timestamp(), 1000000000LL * 1000 + 631065600000LL);
    EXPECT_EQ(message->calories(), 2100);
    // With value_or(0) a missing value shows up as a failed comparison against 0, and the test
    // goes on to the other getters.
    EXPECT_DOUBLE_EQ(message->distance().value_or(0), 123.45);
    EXPECT_DOUBLE_EQ(message->activeTime().value_or(0), 3600.0);
    EXPECT_EQ(message->activityLevel(), 3);
    EXPECT_EQ(message->activeCalories(), 450);
    // Zero is a stored, valid value for this Uint8 field and must come back as 0, not as an empty
    // optional. The invalid marker is 255, tried below.
    EXPECT_EQ(message->heartRate(), 0);
    EXPECT_DOUBLE_EQ(message->intensity().value_or(0), 3.5);
    EXPECT_EQ(message->moderateActivityMinutes(), 21);
    EXPECT_EQ(message->vigorousActivityMinutes(), 9);

    // Invalid or absent values read as nothing; a compact time is not a timestamp.
    const auto sparse = MonitoringMessage::from(
        record(55, {one(27, Uint8, 255), one(1, Uint16, 65535), one(26, Uint16, 4000)}));
    ASSERT_TRUE(sparse.has_value());
    EXPECT_EQ(sparse->heartRate(), std::nullopt);
    EXPECT_EQ(sparse->calories(), std::nullopt);
    // The record holds only the 16-bit compact time in field 26. That is not enough for a full
    // date, so the getter must not build one from it.
    EXPECT_EQ(sparse->timestamp(), std::nullopt);
    EXPECT_EQ(sparse->distance(), std::nullopt);
    EXPECT_EQ(sparse->integerValue(26), 4000);

    // The conversion goes by message number: monitoring_info (103) is a different message from
    // monitoring (55), close as the names are, and gives an empty optional.
    EXPECT_FALSE(MonitoringMessage::from(record(103, {})).has_value());
}

// The recordings that carry these messages decode them into their classes: every field the
// profile lists comes with the base type and size the file declares, and reads a value or an
// invalid slot, never an error.
TEST(ProfileMessagesMZ, RecordedFilesDecodeTheirProfileFields)
{
    const char *const paths[] = {
        "python-fitparse/MonitoringFile.fit",
        "python-fitparse/WeightScaleMultiUser.fit",
        "python-fitparse/20170518-191602-1740899583.fit",
        "python-fitparse/garmin-fenix-5-run.fit",
        "python-fitparse/2019-02-17-062644-ELEMNT-297E-195-0.fit",
        "muktihari-fit/HrmPluginTestActivity.fit",
        "muktihari-fit/triathlon_summary_first.fit",
    };
    // Every recording is required before the first is decoded, so a missing one comes to light
    // before the checks begin.
    for (const char *path : paths)
        TAVROLO_REQUIRE_FIXTURE(QString::fromUtf8(path));
    std::set<std::uint16_t> covered;
    for (const auto &shape : kShapes) {
        covered.insert(shape.globalNumber);
    }
    // Counts decoded messages per global number across all the recordings together; no single file
    // has to hold every kind.
    std::map<std::uint16_t, int> seen;
    // Gathered over all files and checked after the loop, because at least one sample with steps
    // is expected overall, not in each file.
    std::vector<MonitoringMessage> monitoring;
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        const Bytes bytes = tavrolo::testing::readFileByteVector(
            tavrolo::testing::fixturePath(QString::fromUtf8(path)));
        ASSERT_FALSE(bytes.empty());
        // One byte sequence may hold several FIT files back to back, so the result is a list even
        // when a recording has just one.
        const auto files = FitFile::fromChainedBytes(bytes);
        ASSERT_TRUE(files.isSuccess()) << files.error().toString();
        for (const DataMessage *message : testing::dataMessagesAmong(*files, covered)) {
            SCOPED_TRACE(message->name());
            ++seen[message->globalId()];
            EXPECT_FALSE(message->isGeneric());
            // The count follows the profile however few fields the recording's definition
            // declares.
            EXPECT_EQ(message->fieldCount(), message->profile()->fields.size());
            for (const auto &entry : message->definitionMessage()->fieldDefinitions()) {
                const auto field = message->getField(entry.fieldNumber);
                // A recording may declare field numbers that the profile does not list. They give
                // no field, so there is nothing to compare.
                if (!field) {
                    continue;
                }
                SCOPED_TRACE(field->name());
                // Stricter than the decoder, which accepts an Enum declared for a Uint8 field. In
                // these recordings the declared types are expected to agree with the profile.
                EXPECT_EQ(entry.baseType, field->type());
                EXPECT_EQ(field->size(), entry.size);
                // Invalid slots count too: an array with unfilled places still yields one entry
                // per slot.
                EXPECT_EQ(field->getValues().size(), field->length());
            }
            // Acts as the filter: messages other than monitoring give an empty optional and are
            // passed over.
            if (auto sample = MonitoringMessage::from(*message)) {
                monitoring.push_back(std::move(*sample));
            }
        }
    }
    for (const std::uint16_t expected : {3, 7, 9, 12, 30, 55, 103, 216, 312, 313}) {
        // For a number that did not occur, operator[] inserts a count of 0, so the check fails and
        // names it.
        EXPECT_GT(seen[expected], 0) << expected;
    }

    // The monitoring file counts steps only for walking and running samples, all at times of
    // its own day.
    ASSERT_FALSE(monitoring.empty());
    int withSteps = 0;
    for (const auto &sample : monitoring) {
        // An empty optional when the sample has no activity type. It then equals neither 1 nor 6,
        // so steps reported without an activity would fail the check below.
        const auto activity = sample.integerValue(5);
        if (sample.steps()) {
            ++withSteps;
            EXPECT_TRUE(activity == 1 || activity == 6);
            EXPECT_GE(*sample.steps(), 0);
        }
        // Samples that carry only a compact time have no timestamp and are left out of the date
        // check.
        if (const auto time = sample.timestamp()) {
            // The bound also catches a lost epoch shift: raw 1000000000 would read as
            // 1000000000000 without it, which is below the limit, and as 1631065600000 with it.
            EXPECT_GT(*time, 1262304000000LL); // after 2010
        }
    }
    // The step checks in the loop run only for samples that have steps, so without this they could
    // pass by not running at all.
    EXPECT_GT(withSteps, 0);
}

} // namespace
} // namespace tavrolo::fit
