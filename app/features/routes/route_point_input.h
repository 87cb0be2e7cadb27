#pragma once

#include <optional>

namespace tavrolo::routes {

/// A route point while it is drawn, imported, exported, routed or copied.
struct RoutePointInput
{
    double latitude = 0.0;
    double longitude = 0.0;
    /// Metres.
    std::optional<double> elevation{};

    bool operator==(const RoutePointInput &) const = default;
};

} // namespace tavrolo::routes
