/*
 * Converts session device records to and from their map form, writes them as JSON and text, and
 * compares and hashes them through a shared field tuple. A role travels as stored text: reading
 * turns it into the enum and, when no table entry matches, also keeps the original text beside the
 * role Other. Writing prefers that kept text, so a role unknown here survives a round trip
 * unchanged.
 */
#include "features/training/model/session_device.h"

#include "features/training/model/internal/map_codec.h"

#include <array>

namespace tavrolo::training {

namespace {

// Ties a role to two spellings: `stored` is used in maps, `name` in toString. Changing `stored`
// makes texts saved under the old spelling read as Other.
struct RoleName
{
    SessionDeviceRole role;
    const char *stored;
    const char *name;
};

// Declaration order: the first match wins when reading a stored text.
constexpr std::array<RoleName, 7> kRoles{{
    {SessionDeviceRole::Recording, "recording", "recording"},
    {SessionDeviceRole::PowerMeter, "power_meter", "powerMeter"},
    {SessionDeviceRole::HrMonitor, "hr_monitor", "hrMonitor"},
    {SessionDeviceRole::CadenceSensor, "cadence_sensor", "cadenceSensor"},
    {SessionDeviceRole::SpeedSensor, "speed_sensor", "speedSensor"},
    {SessionDeviceRole::Trainer, "trainer", "trainer"},
    {SessionDeviceRole::Other, "other", "other"},
}};

const RoleName &roleName(SessionDeviceRole role)
{
    for (const auto &entry : kRoles) {
        if (entry.role == role) {
            return entry;
        }
    }
    // A value outside the table takes the last entry, so Other has to stay at the end.
    return kRoles.back();
}

} // namespace

QString storedText(SessionDeviceRole role)
{
    return QString::fromLatin1(roleName(role).stored);
}

// Matching is exact and case-sensitive: "hr_monitor" gives HrMonitor, "HR_Monitor" gives Other.
SessionDeviceRole sessionDeviceRoleFromString(QStringView text)
{
    for (const auto &entry : kRoles) {
        if (text == QLatin1StringView(entry.stored)) {
            return entry.role;
        }
    }
    return SessionDeviceRole::Other;
}

// Tells a genuine "other" from an unrecognised text, which the enum alone can't: "other" returns
// none, "radar" returns "radar".
std::optional<QString> unknownRoleText(const QString &text)
{
    for (const auto &entry : kRoles) {
        if (text == QLatin1StringView(entry.stored)) {
            return std::nullopt;
        }
    }
    return text;
}

QString toString(SessionDeviceRole role)
{
    return QStringLiteral("SessionDeviceRole.") + QString::fromLatin1(roleName(role).name);
}

namespace internal {

// Must stand before the first use that would instantiate the generic codec for this enum. Reading
// fails only when the text itself cannot be read; an unknown role is not an error.
template<>
struct Codec<SessionDeviceRole>
{
    static Json write(SessionDeviceRole role) { return storedText(role).toStdString(); }

    static MapResult<SessionDeviceRole> read(const Json &value, Numbers numbers)
    {
        auto text = Codec<QString>::read(value, numbers);
        if (!text) {
            return common::Failure{std::move(text).error()};
        }
        return sessionDeviceRoleFromString(*text);
    }
};

} // namespace internal

// Found by argument-dependent lookup from the generic record code.
static QString valueText(SessionDeviceRole role)
{
    return toString(role);
}

static std::size_t hashOf(SessionDeviceRole role)
{
    return static_cast<std::size_t>(role);
}

namespace {

using namespace internal;

// Reading and writing walk this one tuple, so a key renamed here changes both. unknownRoleText has
// no key of its own because it shares "device_role".
const auto kSessionDeviceMapKeys = std::make_tuple(
    mapKey("session_id", &SessionDeviceFields::sessionId, Presence::Required),
    mapKey("device_id", &SessionDeviceFields::deviceId, Presence::Required),
    mapKey("device_role", &SessionDeviceFields::role, Presence::Required),
    mapKey("device", &SessionDeviceFields::device, Presence::Required),
    mapKey("source_device_name", &SessionDeviceFields::sourceDeviceName, Presence::NoneWhenMissing),
    mapKey("source_device_serial",
           &SessionDeviceFields::sourceDeviceSerial,
           Presence::NoneWhenMissing));

// Equality and hashing use the same tuple, which keeps the two consistent; a new field that
// matters to equality belongs here.
const auto kSessionDeviceCompared =
    std::make_tuple(shown("sessionId", &SessionDeviceFields::sessionId),
                    shown("deviceId", &SessionDeviceFields::deviceId),
                    shown("role", &SessionDeviceFields::role),
                    shown("device", &SessionDeviceFields::device),
                    shown("sourceDeviceName", &SessionDeviceFields::sourceDeviceName),
                    shown("sourceDeviceSerial", &SessionDeviceFields::sourceDeviceSerial),
                    hidden(&SessionDeviceFields::unknownRoleText));

} // namespace

// The initialisers follow the declaration order of SessionDeviceFields; unknownRoleText is left
// out and so stays at its default for a device built this way.
SessionDevice::SessionDevice(QString sessionId,
                             std::int64_t deviceId,
                             SessionDeviceRole role,
                             Device device,
                             std::optional<QString> sourceDeviceName,
                             std::optional<QString> sourceDeviceSerial)
    : m_fields{std::move(sessionId),
               deviceId,
               role,
               std::move(device),
               std::move(sourceDeviceName),
               std::move(sourceDeviceSerial)}
{}

MapResult<SessionDevice> SessionDevice::fromMap(const nlohmann::ordered_json &map)
{
    SessionDeviceFields fields;
    if (auto failure = readMap(map, fields, kSessionDeviceMapKeys)) {
        return common::Failure{std::move(*failure)};
    }
    // The role read as text, so an unknown one is kept.
    if (const auto role = map.find("device_role"); role != map.end() && role->is_string()) {
        fields.unknownRoleText = unknownRoleText(QString::fromStdString(role->get<std::string>()));
    }
    return SessionDevice(std::move(fields));
}

nlohmann::ordered_json SessionDevice::toMap() const
{
    nlohmann::ordered_json map = writeMap(m_fields, kSessionDeviceMapKeys);
    // Replaces the "other" that the codec writes for an unknown role; assigning to an existing key
    // keeps its place in the order.
    map["device_role"] = storedRoleText().toStdString();
    return map;
}

QString SessionDevice::storedRoleText() const
{
    // Both conditions count: kept text is ignored when the role is anything but Other.
    if (m_fields.role == SessionDeviceRole::Other && m_fields.unknownRoleText) {
        return *m_fields.unknownRoleText;
    }
    return storedText(m_fields.role);
}

std::string SessionDevice::toJson() const
{
    return toMap().dump();
}

QString SessionDevice::toString() const
{
    return describeFields("SessionDevice", m_fields, kSessionDeviceCompared);
}

bool SessionDevice::operator==(const SessionDevice &other) const
{
    return this == &other || equalFields(m_fields, other.m_fields, kSessionDeviceCompared);
}

std::size_t qHash(const SessionDevice &sessionDevice, std::size_t seed)
{
    return hashFields(sessionDevice.fields(), kSessionDeviceCompared, seed);
}

} // namespace tavrolo::training
