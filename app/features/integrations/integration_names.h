#pragma once

#include <QString>

#include <vector>

namespace tavrolo::integrations {

/// "polar", "oura", "garmin", "intervals", the application's own "tavrolo" and the file import
/// ("file"), in this order.
[[nodiscard]] std::vector<QString> getIntegrationNames();

} // namespace tavrolo::integrations
