#include "features/training/model/device.h"

#include "features/training/model/internal/map_codec.h"

namespace tavrolo::training {

namespace {

using namespace internal;

using F = DeviceFields;

const auto kMapKeys =
    std::make_tuple(mapKey("id", &F::id, Presence::NoneWhenMissing),
                    mapKey("serial_number", &F::serialNumber, Presence::NoneWhenMissing),
                    mapKey("manufacturer", &F::manufacturer, Presence::Required),
                    mapKey("product", &F::product, Presence::Required),
                    mapKey("device_type", &F::deviceType, Presence::Required));

const auto kCompared = std::make_tuple(shown("id", &F::id),
                                       shown("serialNumber", &F::serialNumber),
                                       shown("manufacturer", &F::manufacturer),
                                       shown("product", &F::product),
                                       shown("deviceType", &F::deviceType));

} // namespace

MapResult<Device> Device::fromMap(const nlohmann::ordered_json &map)
{
    DeviceFields fields;
    if (auto failure = readMap(map, fields, kMapKeys)) {
        return tl::unexpected(std::move(*failure));
    }
    return Device(std::move(fields));
}

nlohmann::ordered_json Device::toMap() const
{
    return writeMap(m_fields, kMapKeys);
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
    return describeFields("Device", m_fields, kCompared);
}

bool Device::operator==(const Device &other) const
{
    return this == &other || equalFields(m_fields, other.m_fields, kCompared);
}

std::size_t qHash(const Device &device, std::size_t seed)
{
    return hashFields(device.fields(), kCompared, seed);
}

} // namespace tavrolo::training
