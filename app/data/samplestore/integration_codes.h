#pragma once

#include <QString>

namespace tavrolo::samplestore {

/// The sample store keeps an integration as a small code: "polar" 0, "oura" 1, "garmin" 2,
/// "tavrolo" 3, "apple_health" 4, "intervals" 5, any other name 6 (case-sensitive).
[[nodiscard]] int sourceToInt(QStringView name);

/// The name of codes 0 to 5; "unknown" for every other code.
[[nodiscard]] QString intToSource(int code);

} // namespace tavrolo::samplestore
