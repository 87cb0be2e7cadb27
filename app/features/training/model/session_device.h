#pragma once

#include "features/training/model/device.h"
#include "features/training/model/map_read_failure.h"

#include <QString>
#include <QStringView>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace tavrolo::training {

/// What a device did in a session. Stored by a text of its own ("power_meter"), not its name.
enum class SessionDeviceRole {
    Recording,
    PowerMeter,
    HrMonitor,
    CadenceSensor,
    SpeedSensor,
    Trainer,
    Other,
};

/// The stored text: "recording", "power_meter", "hr_monitor", …
[[nodiscard]] QString storedText(SessionDeviceRole role);
/// The role whose stored text is exactly `text` (case-sensitive); `Other` when none is.
[[nodiscard]] SessionDeviceRole sessionDeviceRoleFromString(QStringView text);
/// `text` when it is no role's stored text (a role of a newer build); none otherwise.
[[nodiscard]] std::optional<QString> unknownRoleText(const QString &text);
/// "SessionDeviceRole.powerMeter".
[[nodiscard]] QString toString(SessionDeviceRole role);

struct SessionDeviceFields
{
    QString sessionId{};
    /// Id of the device's stored row; 0 until the device is stored.
    std::int64_t deviceId = 0;
    SessionDeviceRole role = SessionDeviceRole::Other;
    Device device{};
    /// The device name as the source reported it.
    std::optional<QString> sourceDeviceName{};
    /// The serial number as the source reported it.
    std::optional<QString> sourceDeviceSerial{};
    /// The stored text of a role this build does not know (the role reads as `Other`), kept
    /// so that it is stored back as it was.
    std::optional<QString> unknownRoleText{};
};

/// One device used in a session, in a role.
class SessionDevice final
{
public:
    SessionDevice(QString sessionId,
                  std::int64_t deviceId,
                  SessionDeviceRole role,
                  Device device,
                  std::optional<QString> sourceDeviceName,
                  std::optional<QString> sourceDeviceSerial);

    explicit SessionDevice(SessionDeviceFields fields)
        : m_fields(std::move(fields))
    {}

    static MapResult<SessionDevice> fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] std::string toJson() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const SessionDevice &other) const;

    [[nodiscard]] const SessionDeviceFields &fields() const { return m_fields; }

    [[nodiscard]] const QString &sessionId() const { return m_fields.sessionId; }

    [[nodiscard]] std::int64_t deviceId() const { return m_fields.deviceId; }

    [[nodiscard]] SessionDeviceRole role() const { return m_fields.role; }

    /// The role's stored text: the unknown text it was read with while its role is `Other`,
    /// else `storedText(role())`.
    [[nodiscard]] QString storedRoleText() const;

    [[nodiscard]] const Device &device() const { return m_fields.device; }

    [[nodiscard]] const std::optional<QString> &sourceDeviceName() const
    {
        return m_fields.sourceDeviceName;
    }

    [[nodiscard]] const std::optional<QString> &sourceDeviceSerial() const
    {
        return m_fields.sourceDeviceSerial;
    }

private:
    SessionDeviceFields m_fields;
};

std::size_t qHash(const SessionDevice &sessionDevice, std::size_t seed = 0);

} // namespace tavrolo::training
