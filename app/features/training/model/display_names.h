#pragma once

#include <QString>

#include <optional>

namespace tavrolo::training {

class Device;

/// The recording device as a user names it: a product of the FIT profile by its words under
/// its maker ("GarminProduct.fenix5" → "Garmin Fenix 5", "GarminProduct.fr945" → "Garmin
/// Forerunner 945"), a bare product number under its maker ("Garmin device 1901"), a named
/// product as named, the maker alone when the product is not known; none when neither is, and
/// none for a bare product number without its maker.
[[nodiscard]] std::optional<QString> deviceDisplayName(const Device &device);

} // namespace tavrolo::training
