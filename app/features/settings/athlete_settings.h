#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::settings {

/// Unit of the pace zones: per kilometre or per mile.
enum class SpeedUnit { meters, miles };

/// Picks the coefficients of the heart-rate training impulse.
enum class AthleteGender { male, female, other };

/// The colours the application gives new zones (32-bit ARGB).
inline constexpr std::uint32_t heartRateZoneColor = 0xFFF44336;
inline constexpr std::uint32_t paceZoneColor = 0xFF2196F3;
inline constexpr std::uint32_t powerZoneColor = 0xFFFF9800;

/// A heart-rate zone in beats per minute; the bounds are inclusive where sessions are read.
struct HeartRateZone
{
    /// The key of the zone-time maps.
    QString name;
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;
    std::uint32_t color = heartRateZoneColor;

    bool operator==(const HeartRateZone &) const = default;
};

/// A pace zone in decimal minutes per kilometre (or per mile when the speed unit is miles);
/// the bounds may come in either order.
struct PaceZone
{
    QString name;
    double lowerBound = 0.0;
    double upperBound = 0.0;
    std::uint32_t color = paceZoneColor;

    bool operator==(const PaceZone &) const = default;
};

/// A power zone as a percentage of the FTP.
struct PowerZone
{
    QString name;
    double lowerBound = 0.0;
    double upperBound = 0.0;
    std::uint32_t color = powerZoneColor;

    bool operator==(const PowerZone &) const = default;
};

[[nodiscard]] std::vector<HeartRateZone> defaultHeartRateZones();
/// The five default pace zones of the unit.
[[nodiscard]] std::vector<PaceZone> defaultPaceZones(SpeedUnit unit);
/// The eight default power zones; the sweet-spot zone stands last and overlaps Z3 and Z4.
[[nodiscard]] std::vector<PowerZone> defaultPowerZones();

/// The athlete's profile: zones, thresholds and the unit of pace, one for the whole
/// application. A default-constructed value holds the defaults.
struct AthleteSettings
{
    std::vector<HeartRateZone> heartRateZones = defaultHeartRateZones();
    std::vector<PaceZone> paceZones = defaultPaceZones(SpeedUnit::meters);
    std::vector<PowerZone> powerZones = defaultPowerZones();
    /// Beats per minute.
    std::int64_t maxHeartRate = 180;
    /// Watts.
    std::int64_t ftp = 250;
    double weightKg = 70.0;
    SpeedUnit speedUnit = SpeedUnit::meters;
    bool onboardingCompleted = false;
    /// Threshold pace in whole seconds per kilometre.
    std::optional<std::int64_t> ftpa{};
    /// Lactate threshold heart rate, beats per minute.
    std::optional<std::int64_t> lthr{};
    /// Millilitres per kilogram per minute.
    std::optional<double> vo2max{};
    AthleteGender gender = AthleteGender::male;
    /// Beats per minute.
    std::optional<std::int64_t> restingHeartRate{};

    [[nodiscard]] static AthleteSettings defaultSettings() { return {}; }

    [[nodiscard]] bool usesMiles() const { return speedUnit == SpeedUnit::miles; }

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
