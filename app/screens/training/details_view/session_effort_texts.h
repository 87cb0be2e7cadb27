#pragma once

#include <QString>

#include <cstdint>

namespace tavrolo::training {
class TrainingSession;
}

// The training-load section's pure choices: score kind, recovery advice and change texts.
namespace tavrolo::training_details_view {

/// Which samples the effort score came from, first match wins: power, pace, heart rate.
enum class EffortKind { Power, Pace, HeartRate, Score };

struct EffortKindInfo
{
    QString text;
    std::uint32_t color; // ARGB
};

[[nodiscard]] EffortKind effortKindFor(bool hasPower, bool hasPace, bool hasHeartRate);
/// Looks at every lap of every sub-session.
[[nodiscard]] EffortKind effortKindOf(const training::TrainingSession &session);
[[nodiscard]] EffortKindInfo effortKindInfo(EffortKind kind);

enum class AdviceIcon { Warning, Information, Check };

struct RecoveryAdvice
{
    QString text;
    std::uint32_t color; // ARGB
    AdviceIcon icon;
};

/// Advice from the session's total effort and the TSB after it (0 when unknown).
[[nodiscard]] RecoveryAdvice recoveryAdviceFor(double totalEffort, double afterTsb);

/// After minus before with one decimal, "+" when it rose: "+0.2", "-1.5", "0.0".
[[nodiscard]] QString impactChangeText(double before, double after);

} // namespace tavrolo::training_details_view
