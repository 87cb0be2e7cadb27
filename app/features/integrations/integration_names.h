#pragma once

#include <QString>

#include <vector>

namespace tavrolo::integrations {

/// "polar", "oura", "garmin", "intervals" and the application's own "tavrolo", in this order.
[[nodiscard]] std::vector<QString> getIntegrationNames();

} // namespace tavrolo::integrations
