#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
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

/// A stored athlete profile or zone that its map form cannot be read from; the message names
/// the key.
class AthleteSettingsFormatError final : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// A heart-rate zone in beats per minute; the bounds are inclusive where sessions are read.
struct HeartRateZone
{
    /// The key of the zone-time maps.
    QString name;
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;
    std::uint32_t color = heartRateZoneColor;

    /// "name" text and both bounds whole numbers, or AthleteSettingsFormatError; "color"
    /// red when absent.
    static HeartRateZone fromMap(const nlohmann::ordered_json &map);
    /// "name", "lowerBound", "upperBound", "color" (ARGB as an integer).
    [[nodiscard]] nlohmann::ordered_json toMap() const;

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

    /// "name" text; a bound any number, 0.0 when absent; "color" blue when absent.
    static PaceZone fromMap(const nlohmann::ordered_json &map);
    /// The bounds always as reals (55 is written 55.0).
    [[nodiscard]] nlohmann::ordered_json toMap() const;

    bool operator==(const PaceZone &) const = default;
};

/// A power zone as a percentage of the FTP.
struct PowerZone
{
    QString name;
    double lowerBound = 0.0;
    double upperBound = 0.0;
    std::uint32_t color = powerZoneColor;

    /// As a pace zone's; "color" orange when absent.
    static PowerZone fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;

    bool operator==(const PowerZone &) const = default;
};

/// Zone lists by a text key (a sport's name in lower case), in the order they were given.
template<typename Zone>
using ZonesByKey = std::vector<std::pair<QString, std::vector<Zone>>>;

[[nodiscard]] std::vector<HeartRateZone> defaultHeartRateZones();
/// The five default pace zones of the unit.
[[nodiscard]] std::vector<PaceZone> defaultPaceZones(SpeedUnit unit);
/// The eight default power zones; the sweet-spot zone stands last and overlaps Z3 and Z4.
[[nodiscard]] std::vector<PowerZone> defaultPowerZones();

/// The athlete's profile: zones, thresholds, body values and the unit of pace, one for the
/// whole application. A default-constructed value holds the defaults. Its map form is the
/// legacy settings file's JSON and the basis of the stored row.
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
    ZonesByKey<HeartRateZone> sessionSpecificHeartRateZones{};
    ZonesByKey<PaceZone> sessionSpecificPaceZones{};
    /// The Garmin zone import keys them by the sport's name in lower case.
    ZonesByKey<PowerZone> sessionSpecificPowerZones{};
    bool onboardingCompleted = false;
    /// The metrics chosen as the acute and the chronic load.
    std::optional<QString> acuteLoadMetric{};
    std::optional<QString> chronicLoadMetric{};
    /// Threshold pace in whole seconds per kilometre.
    std::optional<std::int64_t> ftpa{};
    /// Lactate threshold heart rate, beats per minute.
    std::optional<std::int64_t> lthr{};
    /// Millilitres per kilogram per minute.
    std::optional<double> vo2max{};
    AthleteGender gender = AthleteGender::male;
    std::optional<double> heightCm{};
    /// Beats per minute.
    std::optional<std::int64_t> restingHeartRate{};
    std::optional<std::int64_t> birthYear{};
    // The version stamps of the stored item; the store sets the two times.
    std::optional<QString> fileVersion{};
    std::optional<common::DateTime> updatedAt{};
    std::optional<common::DateTime> createdAt{};

    /// The values a copy replaces; an unset one keeps the current value. For the five
    /// optional thresholds and body values a given empty value clears the field; the load
    /// metrics and the times cannot be cleared this way. The height, the session-specific
    /// heart-rate and pace zones and the file version are always carried over.
    struct Changes
    {
        std::optional<std::vector<HeartRateZone>> heartRateZones{};
        std::optional<std::vector<PaceZone>> paceZones{};
        std::optional<std::vector<PowerZone>> powerZones{};
        std::optional<std::int64_t> maxHeartRate{};
        std::optional<std::int64_t> ftp{};
        std::optional<double> weightKg{};
        std::optional<SpeedUnit> speedUnit{};
        std::optional<ZonesByKey<PowerZone>> sessionSpecificPowerZones{};
        std::optional<bool> onboardingCompleted{};
        std::optional<QString> acuteLoadMetric{};
        std::optional<QString> chronicLoadMetric{};
        std::optional<std::optional<std::int64_t>> ftpa{};
        std::optional<std::optional<std::int64_t>> lthr{};
        std::optional<std::optional<double>> vo2max{};
        std::optional<AthleteGender> gender{};
        std::optional<std::optional<std::int64_t>> restingHeartRate{};
        std::optional<std::optional<std::int64_t>> birthYear{};
        std::optional<common::DateTime> updatedAt{};
        std::optional<common::DateTime> createdAt{};
    };

    [[nodiscard]] static AthleteSettings defaultSettings() { return {}; }

    /// Every key missing or null reads as its value "when absent": no zones at all, 180, 250,
    /// 70.0, meters, male. A value of another type, a unit or gender that names no case, or a
    /// zone that cannot be read throws AthleteSettingsFormatError naming the key.
    static AthleteSettings fromMap(const nlohmann::ordered_json &map);
    /// Twenty keys in the order of the fields, an unset value as null, then the version
    /// stamps that are set.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] AthleteSettings copyWith(const Changes &changes) const;
    [[nodiscard]] std::size_t hash() const;

    [[nodiscard]] bool usesMiles() const { return speedUnit == SpeedUnit::miles; }

    /// Whether these settings show that the athlete has been through the first-run setup:
    /// the flag says so, or a threshold or the unit differs from the defaults.
    [[nodiscard]] bool showsCompletedOnboarding() const
    {
        const AthleteSettings defaults = defaultSettings();
        return onboardingCompleted || maxHeartRate != defaults.maxHeartRate || ftp != defaults.ftp
               || speedUnit != defaults.speedUnit;
    }

    /// By value over every field but the three version stamps; the session-specific zones by
    /// key, whatever their order.
    bool operator==(const AthleteSettings &other) const;
};

[[nodiscard]] QString speedUnitName(SpeedUnit unit);
[[nodiscard]] QString genderName(AthleteGender gender);

} // namespace tavrolo::settings
