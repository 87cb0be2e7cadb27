#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace tavrolo::health_files {

/// The recording device of a parsed health file; "Unknown" where the file has no value.
struct ParsedDevice
{
    QString manufacturer;
    QString product;
    QString serialNumber;
    /// "watch", "bike_computer", ... or "unknown".
    QString deviceType;

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// "ParsedDevice(manufacturer, product, serialNumber)".
    [[nodiscard]] QString toString() const;

    bool operator==(const ParsedDevice &) const = default;
};

} // namespace tavrolo::health_files
