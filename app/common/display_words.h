#pragma once

#include <QString>

namespace tavrolo::common {

/// A name as stored (a sport, a kind of night) as a user reads it: "_" as blanks, the first
/// letter in upper case and the rest in lower case ("cycling" → "Cycling", "pool swim" →
/// "Pool swim", "e_biking" → "E biking", "Trail Running" → "Trail running").
[[nodiscard]] QString displayWords(const QString &stored);

} // namespace tavrolo::common
