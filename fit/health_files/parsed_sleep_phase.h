#pragma once

#include <QString>

namespace tavrolo::health_files {

/// Declared order is the stored index (0 to 3).
enum class ParsedSleepPhase { Rem, Deep, Light, Awake };

/// "rem", "deep", "light" or "awake".
[[nodiscard]] QString parsedSleepPhaseName(ParsedSleepPhase phase);

/// "ParsedSleepPhase.rem".
[[nodiscard]] QString toString(ParsedSleepPhase phase);

} // namespace tavrolo::health_files
