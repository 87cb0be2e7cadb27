/*
 * Maps, compares, hashes and prints a device through two field tables, so the methods themselves
 * name almost no fields. One table sets the map keys and which of them may be missing; the other
 * sets what counts for equality, hash and text. A new field has to be added to each table it
 * should take part in. The manufacturer id is in neither, so it is lost on a round trip through
 * the map.
 */
#include "features/training/model/device.h"

#include "features/training/model/internal/map_codec.h"

namespace tavrolo::training {

namespace {

using namespace internal;

const auto kDeviceMapKeys =
    std::make_tuple(mapKey("id", &DeviceFields::id, Presence::NoneWhenMissing),
                    mapKey("serial_number", &DeviceFields::serialNumber, Presence::NoneWhenMissing),
                    mapKey("manufacturer", &DeviceFields::manufacturer, Presence::Required),
                    mapKey("product", &DeviceFields::product, Presence::Required),
                    mapKey("device_type", &DeviceFields::deviceType, Presence::Required));

// Equality and qHash share this table, so equal devices hash alike, as QHash and QSet require.
const auto kDeviceCompared = std::make_tuple(shown("id", &DeviceFields::id),
                                             shown("serialNumber", &DeviceFields::serialNumber),
                                             shown("manufacturer", &DeviceFields::manufacturer),
                                             shown("product", &DeviceFields::product),
                                             shown("deviceType", &DeviceFields::deviceType));

} // namespace

MapResult<Device> Device::fromMap(const nlohmann::ordered_json &map)
{
    DeviceFields fields;
    // A failed read returns the failure and drops whatever was already filled in.
    if (auto failure = readMap(map, fields, kDeviceMapKeys)) {
        return common::Failure{std::move(*failure)};
    }
    return Device(std::move(fields));
}

nlohmann::ordered_json Device::toMap() const
{
    return writeMap(m_fields, kDeviceMapKeys);
}

std::string Device::toJson() const
{
    return toMap().dump();
}

Device Device::copyWith(std::optional<std::int64_t> id) const
{
    DeviceFields fields = m_fields;
    if (id) {
        fields.id = id;
    }
    return Device(std::move(fields));
}

QString Device::toString() const
{
    return describeFields("Device", m_fields, kDeviceCompared);
}

bool Device::operator==(const Device &other) const
{
    return this == &other || equalFields(m_fields, other.m_fields, kDeviceCompared);
}

std::size_t qHash(const Device &device, std::size_t seed)
{
    return hashFields(device.fields(), kDeviceCompared, seed);
}

} // namespace tavrolo::training
