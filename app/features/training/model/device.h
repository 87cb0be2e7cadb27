#pragma once

#include "features/training/model/map_read_failure.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace tavrolo::training {

struct DeviceFields
{
    /// Id of the device's stored row; none until the device is stored.
    std::optional<std::int64_t> id{};
    std::optional<QString> serialNumber{};
    /// Filled only when the device is built from its stored row; outside the map form.
    std::optional<QString> manufacturerId{};
    QString manufacturer{};
    QString product{};
    /// Kind of device as the producer names it, e.g. "power_meter".
    QString deviceType{};
};

/// One recording device or sensor behind a training session.
class Device final
{
public:
    Device() = default;

    explicit Device(DeviceFields fields)
        : m_fields(std::move(fields))
    {}

    /// Reads "id", "serial_number", "manufacturer", "product" and "device_type". A null id or
    /// serial reads as none, so a device that was never stored reads back from its own map.
    static MapResult<Device> fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] std::string toJson() const;

    /// A copy with the given id; no id keeps the current one (a copy cannot clear it).
    [[nodiscard]] Device copyWith(std::optional<std::int64_t> id = std::nullopt) const;

    /// "Device(id: …, serialNumber: …, manufacturer: …, product: …, deviceType: …)".
    [[nodiscard]] QString toString() const;

    /// Compares everything but manufacturerId.
    bool operator==(const Device &other) const;

    [[nodiscard]] const DeviceFields &fields() const { return m_fields; }

    [[nodiscard]] std::optional<std::int64_t> id() const { return m_fields.id; }

    [[nodiscard]] const std::optional<QString> &serialNumber() const
    {
        return m_fields.serialNumber;
    }

    [[nodiscard]] const std::optional<QString> &manufacturerId() const
    {
        return m_fields.manufacturerId;
    }

    [[nodiscard]] const QString &manufacturer() const { return m_fields.manufacturer; }

    [[nodiscard]] const QString &product() const { return m_fields.product; }

    [[nodiscard]] const QString &deviceType() const { return m_fields.deviceType; }

private:
    DeviceFields m_fields;
};

std::size_t qHash(const Device &device, std::size_t seed = 0);

} // namespace tavrolo::training
