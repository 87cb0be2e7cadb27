/*
 * Checks how a device, and the link that ties it to a session in some role, are written to and
 * read from their JSON map form, and how they compare, hash and print. The cases start from one of
 * two devices: storedDevice() below, which has an id, a serial number and a manufacturer id, or
 * importedDevice() from the shared test data, which has none of the three. A typical case builds a
 * value, turns it into a map with toMap(), changes one key and hands the map to fromMap(), whose
 * result holds either the value or a failure. The cases share no state, so their order does not
 * matter.
 */
#include "features/training/model/session_device.h"
#include "model_test_data.h"

#include <gtest/gtest.h>

namespace tavrolo::training {
namespace {

using namespace testdata;

// Sets the three values that importedDevice() leaves out. The map cases need a valid device to
// break one key at a time, and the equality case needs the manufacturer id.
Device storedDevice()
{
    DeviceFields fields;
    fields.id = 7;
    fields.serialNumber = QStringLiteral("3954112");
    fields.manufacturerId = QStringLiteral("m-1");
    fields.manufacturer = QStringLiteral("garmin");
    fields.product = QStringLiteral("hrm_pro");
    fields.deviceType = QStringLiteral("heart_rate");
    return Device(std::move(fields));
}

TEST(SessionDeviceRoleTest, ReadsOnlyExactStoredTexts)
{
    // The last three rows are near misses: camel case, upper case and an empty text do not fail
    // but give Other, the same result as the real text "other". A result of Other therefore does
    // not tell whether the text was known.
    const std::pair<const char *, SessionDeviceRole> cases[] = {
        {"recording", SessionDeviceRole::Recording},
        {"power_meter", SessionDeviceRole::PowerMeter},
        {"hr_monitor", SessionDeviceRole::HrMonitor},
        {"cadence_sensor", SessionDeviceRole::CadenceSensor},
        {"speed_sensor", SessionDeviceRole::SpeedSensor},
        {"trainer", SessionDeviceRole::Trainer},
        {"other", SessionDeviceRole::Other},
        {"powerMeter", SessionDeviceRole::Other},
        {"POWER_METER", SessionDeviceRole::Other},
        {"", SessionDeviceRole::Other},
    };
    for (const auto &[text, role] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(sessionDeviceRoleFromString(QString::fromUtf8(text)), role);
    }
    // A role has two texts. toString() is for printing and carries the type name, while
    // storedText() is the snake case form that goes into the map and can be read back.
    EXPECT_EQ(toString(SessionDeviceRole::PowerMeter),
              QStringLiteral("SessionDeviceRole.powerMeter"));
    EXPECT_EQ(storedText(SessionDeviceRole::HrMonitor), QStringLiteral("hr_monitor"));
}

TEST(SessionDeviceTest, EveryRoleSurvivesTheMapForm)
{
    // C++ cannot walk the values of an enum, so the roles are listed by hand and a new role is
    // covered only once it is added here.
    for (const auto role : {SessionDeviceRole::Recording,
                            SessionDeviceRole::PowerMeter,
                            SessionDeviceRole::HrMonitor,
                            SessionDeviceRole::CadenceSensor,
                            SessionDeviceRole::SpeedSensor,
                            SessionDeviceRole::Trainer,
                            SessionDeviceRole::Other}) {
        SCOPED_TRACE(toString(role).toStdString());
        const SessionDevice device(QStringLiteral("s"), 7, role, storedDevice(), {}, {});
        const auto read = SessionDevice::fromMap(device.toMap());
        ASSERT_TRUE(read.isSuccess());
        EXPECT_EQ(read->role(), role);
        EXPECT_EQ(*read, device);
    }
}

TEST(SessionDeviceTest, AbsentSourceNameAndSerialAreWrittenAsNull)
{
    // The device has no id of its own, so the link carries device id 0 while the nested device map
    // has a null id.
    const SessionDevice device(
        QStringLiteral("s"), 0, SessionDeviceRole::Recording, importedDevice(), {}, {});
    const Json map = device.toMap();

    // Json is an ordered map whose comparison takes key order into account, so this fixes the
    // order of the six keys as well as their values. Missing texts are written as null, not left
    // out.
    EXPECT_EQ(map,
              (Json{{"session_id", "s"},
                    {"device_id", 0},
                    {"device_role", "recording"},
                    {"device", importedDevice().toMap()},
                    {"source_device_name", nullptr},
                    {"source_device_serial", nullptr}}));
    const auto read = SessionDevice::fromMap(map);
    ASSERT_TRUE(read.isSuccess());
    EXPECT_FALSE(read->sourceDeviceName().has_value());
    EXPECT_FALSE(read->sourceDeviceSerial().has_value());
}

// A role of a newer build reads as Other and is written back as it was, until the role is
// changed.
TEST(SessionDeviceTest, UnknownRoleTextReadsAsOtherAndIsKept)
{
    Json map =
        SessionDevice(QStringLiteral("s"), 1, SessionDeviceRole::Trainer, storedDevice(), {}, {})
            .toMap();
    // Only the role text is replaced, so whatever the reader does differently comes from that text
    // alone.
    map["device_role"] = "smart_bike";

    const auto read = SessionDevice::fromMap(map);
    ASSERT_TRUE(read.isSuccess());
    EXPECT_EQ(read->role(), SessionDeviceRole::Other);
    EXPECT_EQ(read->storedRoleText(), QStringLiteral("smart_bike"));
    EXPECT_EQ(read->toMap(), map);
    // Both sides have the role Other, so it is the kept text that must make them unequal. Without
    // it in the comparison, two links that write different maps would count as the same.
    EXPECT_NE(
        *read,
        SessionDevice(QStringLiteral("s"), 1, SessionDeviceRole::Other, storedDevice(), {}, {}));

    // Only the role is changed, and the caller does not clear the kept text. The new role must
    // still win, or the link would go on writing smart_bike.
    SessionDeviceFields changed = read->fields();
    changed.role = SessionDeviceRole::PowerMeter;
    EXPECT_EQ(SessionDevice(changed).storedRoleText(), QStringLiteral("power_meter"));
    // "other" is itself a known text, so there is nothing to keep for it.
    EXPECT_EQ(unknownRoleText(QStringLiteral("other")), std::nullopt);
}

TEST(SessionDeviceTest, RequiredKeysMustHaveTheirKind)
{
    const Json good =
        SessionDevice(QStringLiteral("s"), 1, SessionDeviceRole::Trainer, storedDevice(), {}, {})
            .toMap();
    // The kind of a number counts, not just its value: 1.0 is refused for device_id although it
    // equals 1. The source device name may be null, but a number is refused. The device with only
    // an id fails because its name fields are missing.
    const std::pair<const char *, Json> cases[] = {
        {"session_id", nullptr},
        {"device_id", "1"},
        {"device_id", 1.0},
        {"device_role", 3},
        {"device", nullptr},
        {"device", Json::array()},
        {"device", Json{{"id", 1}}},
        {"source_device_name", 5},
    };
    for (const auto &[key, value] : cases) {
        SCOPED_TRACE(std::string(key) + " = " + value.dump());
        // Each row changes a fresh copy, so a failure can come only from the one key under test.
        Json map = good;
        map[key] = value;
        EXPECT_FALSE(SessionDevice::fromMap(map).isSuccess());
    }
}

TEST(SessionDeviceTest, TextFormShowsNullForMissingValues)
{
    const SessionDevice device(QStringLiteral("s"),
                               0,
                               SessionDeviceRole::PowerMeter,
                               importedDevice(),
                               {},
                               QStringLiteral("42"));

    EXPECT_EQ(device.toString(),
              QStringLiteral("SessionDevice(sessionId: s, deviceId: 0, role: "
                             "SessionDeviceRole.powerMeter, device: Device(id: null, serialNumber: "
                             "null, manufacturer: garmin, product: edge_530, deviceType: "
                             "cycling_computer), sourceDeviceName: null, sourceDeviceSerial: 42)"));
}

TEST(DeviceTest, DeviceWithoutIdOrSerialReadsBackFromItsOwnMap)
{
    const Device device = importedDevice();
    const Json map = device.toMap();

    // An id and a serial number that are not set stay in the map as null and read back as empty,
    // unlike the name fields, for which null is a failure.
    EXPECT_EQ(map,
              (Json{{"id", nullptr},
                    {"serial_number", nullptr},
                    {"manufacturer", "garmin"},
                    {"product", "edge_530"},
                    {"device_type", "cycling_computer"}}));
    const auto read = Device::fromMap(map);
    ASSERT_TRUE(read.isSuccess());
    EXPECT_EQ(*read, device);
    EXPECT_FALSE(read->id().has_value());
}

TEST(DeviceTest, NameFieldsAreRequiredText)
{
    for (const char *key : {"manufacturer", "product", "device_type"}) {
        SCOPED_TRACE(key);
        Json map = storedDevice().toMap();
        map[key] = nullptr;
        EXPECT_FALSE(Device::fromMap(map).isSuccess());
        // The same map is used twice: first with the key set to null, then with the key gone. Both
        // must fail.
        map.erase(key);
        EXPECT_FALSE(Device::fromMap(map).isSuccess());
    }
    // The id may be null, but when it is there a text such as "7" is not converted to a number.
    Json textId = storedDevice().toMap();
    textId["id"] = "7";
    EXPECT_FALSE(Device::fromMap(textId).isSuccess());
}

TEST(DeviceTest, ManufacturerIdStaysOutOfEqualityAndMapForm)
{
    const Device device = storedDevice();
    DeviceFields otherFields = device.fields();
    otherFields.manufacturerId = QStringLiteral("m-2");
    const Device other(otherFields);

    EXPECT_EQ(device, other);
    // Hash and equality have to leave out the same field. If only equality ignored the
    // manufacturer id, two equal devices could land in different buckets of a hash container.
    EXPECT_EQ(qHash(device), qHash(other));
    // The map form does not carry the manufacturer id, so writing a device and reading it back
    // loses it.
    EXPECT_FALSE(Device::fromMap(device.toMap())->manufacturerId().has_value());
    EXPECT_EQ(device.toString(),
              QStringLiteral("Device(id: 7, serialNumber: 3954112, manufacturer: garmin, product: "
                             "hrm_pro, deviceType: heart_rate)"));
}

TEST(DeviceTest, CopyWithSetsIdButNeverClearsIt)
{
    const Device fresh = importedDevice();
    const Device stored = fresh.copyWith(42);

    EXPECT_EQ(stored.id(), 42);
    EXPECT_EQ(stored.manufacturer(), fresh.manufacturer());
    EXPECT_EQ(stored.product(), fresh.product());
    EXPECT_EQ(stored.deviceType(), fresh.deviceType());
    EXPECT_EQ(stored.copyWith(), stored);
    // An empty optional means "not given", the same as passing nothing, so the id stays 42 and
    // copyWith() offers no way to remove it.
    EXPECT_EQ(stored.copyWith(std::nullopt).id(), 42);
    // Checked by itself because equality ignores the manufacturer id and would not notice that a
    // copy had lost it.
    EXPECT_EQ(storedDevice().copyWith().manufacturerId(), storedDevice().manufacturerId());
}

} // namespace
} // namespace tavrolo::training
