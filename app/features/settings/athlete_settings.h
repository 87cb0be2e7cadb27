#pragma once

#include <cstdint>

namespace tavrolo::settings {

/// Unit of the pace zones: per kilometre or per mile.
enum class SpeedUnit { meters, miles };

/// The athlete's thresholds and profile values that the application shell reads. The zones
/// and the other profile values stay in the stored row, untouched by this type.
struct AthleteSettings
{
    std::int64_t maxHeartRate = 180;
    std::int64_t ftp = 250;
    double weightKg = 70.0;
    SpeedUnit speedUnit = SpeedUnit::meters;
    bool onboardingCompleted = false;

    static AthleteSettings defaultSettings() { return {}; }

    /// Whether these settings show that the athlete has been through the first-run setup:
    /// the flag says so, or a threshold or the unit differs from the defaults.
    [[nodiscard]] bool showsCompletedOnboarding() const
    {
        const AthleteSettings defaults = defaultSettings();
        return onboardingCompleted || maxHeartRate != defaults.maxHeartRate || ftp != defaults.ftp
               || speedUnit != defaults.speedUnit;
    }

    bool operator==(const AthleteSettings &) const = default;
};

} // namespace tavrolo::settings
