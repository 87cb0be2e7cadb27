#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::training {

enum class SpeedUnit { Meters, Miles };

/// Picks the coefficients of the heart-rate training impulse.
enum class AthleteGender { Male, Female, Other };

/// A heart-rate zone in beats per minute; the bounds are inclusive where sessions are read.
struct HeartRateZone
{
    /// The key of the zone-time maps.
    QString name;
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;
    /// 32-bit ARGB.
    std::uint32_t color = 0;

    bool operator==(const HeartRateZone &) const = default;
};

/// A pace zone in minutes per kilometre (or per mile when the speed unit is miles).
struct PaceZone
{
    QString name;
    double lowerBound = 0.0;
    double upperBound = 0.0;
    /// 32-bit ARGB.
    std::uint32_t color = 0;

    bool operator==(const PaceZone &) const = default;
};

/// A power zone as a percentage of the FTP.
struct PowerZone
{
    QString name;
    double lowerBound = 0.0;
    double upperBound = 0.0;
    /// 32-bit ARGB.
    std::uint32_t color = 0;

    bool operator==(const PowerZone &) const = default;
};

/// What the session readers use of the athlete's settings.
struct AthleteSettings
{
    std::vector<HeartRateZone> heartRateZones;
    std::vector<PaceZone> paceZones;
    std::vector<PowerZone> powerZones;
    std::int64_t ftp = 250;
    /// Beats per minute.
    std::int64_t maxHeartRate = 180;
    /// Threshold pace in whole seconds per kilometre; none when not set.
    std::optional<std::int64_t> ftpa;
    /// Beats per minute.
    std::optional<std::int64_t> restingHeartRate;
    /// Lactate threshold heart rate, beats per minute.
    std::optional<std::int64_t> lthr;
    /// Millilitres per kilogram per minute.
    std::optional<double> vo2max;
    AthleteGender gender = AthleteGender::Male;
    SpeedUnit speedUnit = SpeedUnit::Meters;

    /// Used when nothing is stored: no zones, an FTP of 250 W, a maximum heart rate of 180,
    /// male, metric units.
    [[nodiscard]] static AthleteSettings defaultSettings() { return {}; }

    [[nodiscard]] bool usesMiles() const { return speedUnit == SpeedUnit::Miles; }

    bool operator==(const AthleteSettings &) const = default;
};

/// The store of the athlete's settings, registered in the service registry.
class AbstractAthleteSettingsRepository
{
public:
    virtual ~AbstractAthleteSettingsRepository() = default;

    virtual QCoro::Task<AthleteSettings> loadAthleteSettings() = 0;
};

} // namespace tavrolo::training
