#pragma once

#include "data/samplestore/sleep/sleep_sample_types.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tavrolo::sleep {

using samplestore::SleepPhase;

// Every encoding of a hypnogram phase the sleep data meets, in one place.

/// The index the map forms store: rem 0, deep 1, light 2, awake 3.
[[nodiscard]] int sleepPhaseIndex(SleepPhase phase);
/// The phase of a stored index; none outside 0 to 3.
[[nodiscard]] std::optional<SleepPhase> sleepPhaseFromIndex(std::int64_t index);

/// The phase of a provider's stored code (Garmin and Polar: awake 0, light 1, deep 2, REM 3;
/// Oura's hypnogram digits: 1 deep, 2 light, 3 REM, 4 awake); any other code is awake.
[[nodiscard]] SleepPhase sleepPhaseFromStoredCode(const QString &source, std::int64_t code);
/// The Garmin and Polar code of a phase: awake 0, light 1, deep 2, REM 3.
[[nodiscard]] int polarSleepPhaseCode(SleepPhase phase);

/// A Garmin level name ("light", "deep", "rem", "awake"), lower-cased and trimmed first; none
/// for any other text.
[[nodiscard]] std::optional<SleepPhase> sleepPhaseFromGarminLevel(QStringView level);

/// The level of the multi-night graph: deep 1, light 2, REM 3, awake 4.
[[nodiscard]] int multiNightSleepLevel(SleepPhase phase);

/// "SleepPhase.rem", "SleepPhase.deep", ...
[[nodiscard]] QString sleepPhaseText(SleepPhase phase);
/// The phase of its text form; none for any other text.
[[nodiscard]] std::optional<SleepPhase> sleepPhaseFromText(QStringView text);

} // namespace tavrolo::sleep
