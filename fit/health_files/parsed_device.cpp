/*
 * Renders a device as a JSON object of four texts and as a short text.
 */
#include "fit/health_files/parsed_device.h"

namespace tavrolo::health_files {

nlohmann::ordered_json ParsedDevice::toJson() const
{
    return {{"manufacturer", manufacturer.toStdString()},
            {"product", product.toStdString()},
            {"serialNumber", serialNumber.toStdString()},
            {"deviceType", deviceType.toStdString()}};
}

QString ParsedDevice::toString() const
{
    // The device type is left out here and appears only in the JSON.
    return u"ParsedDevice(" + manufacturer + u", " + product + u", " + serialNumber + u")";
}

} // namespace tavrolo::health_files
