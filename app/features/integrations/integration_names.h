#pragma once

#include <QString>

#include <vector>

namespace tavrolo::integrations {

/// "polar", "oura", "garmin", "intervals" and the application's own "tavrolo", in this order.
[[nodiscard]] std::vector<QString> getIntegrationNames();

/// The integration's name as the integrations catalogue shows it; the name itself until the
/// catalogue gives it another.
[[nodiscard]] QString getIntegrationDisplayName(const QString &name);

} // namespace tavrolo::integrations
