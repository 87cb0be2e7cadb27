#pragma once

#include "common/date_time.h"
#include "common/session_summary.h"
#include "features/training/model/map_read_failure.h"
#include "features/training/model/session_part_accessors.h"
#include "features/training/model/stored_absence.h"
#include "features/training/model/time_series.h"
#include "features/training/model/zone_map.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrolo::training {

/// Every field of a lap but the four that construction requires, with their defaults.
struct LapOptions : common::PlainSessionSummary
{
    QString subSessionId{};
    QString sessionId{};
    /// Heart rate, beats per minute.
    IntSeries hrSamples{};
    /// Altitude, metres.
    RealSeries altitudeSamples{};
    /// Latitude and longitude in decimal degrees.
    PositionSeries positionSamples{};
    /// Distance since the start of the recording, metres.
    RealSeries distanceSamples{};
    /// Speed, metres per second.
    RealSeries speedSamples{};
    /// Step counts.
    IntSeries stepSamples{};
    RealSeries activeEnergySamples{};
    IntSeries timeSamples{};
    /// Cadence per minute.
    RealSeries cadenceSamples{};
    /// Power, watts.
    RealSeries powerSamples{};
    /// Pace, seconds per kilometre (1000 / speed in m/s).
    RealSeries paceSamples{};
    QString type{};
    QString distanceUnits{};
    QString durationUnits{};
    double paceMax = 0.0;
    double paceMin = 0.0;
    std::optional<double> normalizedPower{};
    ZoneMap<double> hrPercentageInZones{};
    ZoneMap<common::Microseconds> hrDurationInZones{};
    ZoneMap<common::Microseconds> paceDurationInZones{};
    ZoneMap<common::Microseconds> powerDurationInZones{};
    /// Running total of the lap's effort score.
    RealSeries effortScoreSamples{};
    RealSeries estimatedEffortScoreSamples{};
    RealSeries physicalEffortSamples{};
    /// Metres.
    RealSeries runningStrideLengthSamples{};
    /// Milliseconds.
    RealSeries runningGroundContactTimeSamples{};
    /// Millimetres.
    RealSeries runningVerticalOscillationSamples{};
    /// Percent.
    RealSeries stanceTimeBalanceSamples{};
    /// As the source records it.
    RealSeries leftRightBalanceSamples{};
    /// Fraction 0-1 (not percent), as the importers store it.
    RealSeries leftTorqueEffectivenessSamples{};
    /// Fraction 0-1 (not percent), as the importers store it.
    RealSeries rightTorqueEffectivenessSamples{};
    /// Fraction 0-1 (not percent), as the importers store it.
    RealSeries leftPedalSmoothnessSamples{};
    /// Fraction 0-1 (not percent), as the importers store it.
    RealSeries rightPedalSmoothnessSamples{};
    /// The columns that read as NULL from storage.
    StoredAbsence storedAbsence{};
};

/// All 60 fields; what the lap holds.
struct LapFields : LapOptions
{
    QString id{};
    common::DateTime startTime{};
    common::DateTime endTime{};
    common::Microseconds duration{};
};

/// The arguments of copyWith: a given value replaces the field, none keeps it.
struct LapChanges
{
    std::optional<QString> id{};
    std::optional<QString> subSessionId{};
    std::optional<QString> sessionId{};
    std::optional<IntSeries> hrSamples{};
    std::optional<RealSeries> altitudeSamples{};
    std::optional<PositionSeries> positionSamples{};
    std::optional<RealSeries> distanceSamples{};
    std::optional<RealSeries> speedSamples{};
    std::optional<IntSeries> timeSamples{};
    std::optional<RealSeries> cadenceSamples{};
    std::optional<RealSeries> powerSamples{};
    std::optional<RealSeries> paceSamples{};
    std::optional<common::DateTime> startTime{};
    std::optional<common::DateTime> endTime{};
    std::optional<double> cadenceAverage{};
    std::optional<double> totalDistance{};
    std::optional<common::Microseconds> duration{};
    std::optional<double> paceAverage{};
    std::optional<double> paceMax{};
    std::optional<double> paceMin{};
    std::optional<double> altitudeAverage{};
    std::optional<double> altitudeMax{};
    std::optional<double> altitudeMin{};
    std::optional<double> cadenceMax{};
    std::optional<double> speedMax{};
    std::optional<double> speedAvg{};
    std::optional<double> powerAverage{};
    std::optional<double> powerMax{};
    std::optional<std::int64_t> hrAverage{};
    std::optional<std::int64_t> hrMax{};
    std::optional<RealSeries> effortScoreSamples{};
    std::optional<RealSeries> runningStrideLengthSamples{};
    std::optional<RealSeries> runningGroundContactTimeSamples{};
    std::optional<RealSeries> runningVerticalOscillationSamples{};
    std::optional<RealSeries> stanceTimeBalanceSamples{};
    std::optional<RealSeries> leftRightBalanceSamples{};
    std::optional<RealSeries> leftTorqueEffectivenessSamples{};
    std::optional<RealSeries> rightTorqueEffectivenessSamples{};
    std::optional<RealSeries> leftPedalSmoothnessSamples{};
    std::optional<RealSeries> rightPedalSmoothnessSamples{};
};

/// One lap of a sub-session: its span, totals and the time-keyed samples recorded during it.
/// All times of a lap (start, end, sample keys) share one time base set by the producer; the
/// lap never converts them. Immutable: refine it with copyWith.
class Lap final : public SessionPartAccessors<Lap>, public SampleSeriesAccessors<Lap>
{
public:
    Lap(QString id,
        common::DateTime startTime,
        common::DateTime endTime,
        common::Microseconds duration,
        LapOptions options = {});
    explicit Lap(LapFields fields);

    /// Reads the map form; unknown keys are ignored. Times and the duration must be integers;
    /// a missing or null text or number reads as empty or zero.
    static MapResult<Lap> fromMap(const nlohmann::ordered_json &map);
    /// The 58-key map form, also the lap's JSON object.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] std::string toJson() const;
    /// "domainType", "id", then the map form with every key prefixed by "training.". The
    /// argument does not change the result.
    [[nodiscard]] nlohmann::ordered_json toMapDomainPrefixed(const QString &integration) const;

    [[nodiscard]] Lap copyWith(const LapChanges &changes) const;
    [[nodiscard]] QString toString() const;

    /// Value equality over the fields the lap compares (the running and pedalling dynamics,
    /// step and active-energy samples, normalized power and power zones are not compared).
    bool operator==(const Lap &other) const;

    [[nodiscard]] const LapFields &fields() const { return m_fields; }

    [[nodiscard]] const QString &subSessionId() const { return m_fields.subSessionId; }

    [[nodiscard]] const QString &sessionId() const { return m_fields.sessionId; }

    [[nodiscard]] const IntSeries &timeSamples() const { return m_fields.timeSamples; }

    [[nodiscard]] const RealSeries &paceSamples() const { return m_fields.paceSamples; }

    [[nodiscard]] double paceMin() const { return m_fields.paceMin; }

    [[nodiscard]] const ZoneMap<double> &hrPercentageInZones() const
    {
        return m_fields.hrPercentageInZones;
    }

    [[nodiscard]] const ZoneMap<common::Microseconds> &powerDurationInZones() const
    {
        return m_fields.powerDurationInZones;
    }

    [[nodiscard]] const RealSeries &effortScoreSamples() const
    {
        return m_fields.effortScoreSamples;
    }

    [[nodiscard]] const RealSeries &estimatedEffortScoreSamples() const
    {
        return m_fields.estimatedEffortScoreSamples;
    }

    [[nodiscard]] const RealSeries &physicalEffortSamples() const
    {
        return m_fields.physicalEffortSamples;
    }

    [[nodiscard]] const RealSeries &runningStrideLengthSamples() const
    {
        return m_fields.runningStrideLengthSamples;
    }

    [[nodiscard]] const RealSeries &runningGroundContactTimeSamples() const
    {
        return m_fields.runningGroundContactTimeSamples;
    }

    [[nodiscard]] const RealSeries &runningVerticalOscillationSamples() const
    {
        return m_fields.runningVerticalOscillationSamples;
    }

    [[nodiscard]] const RealSeries &stanceTimeBalanceSamples() const
    {
        return m_fields.stanceTimeBalanceSamples;
    }

    [[nodiscard]] const RealSeries &leftRightBalanceSamples() const
    {
        return m_fields.leftRightBalanceSamples;
    }

    [[nodiscard]] const RealSeries &leftTorqueEffectivenessSamples() const
    {
        return m_fields.leftTorqueEffectivenessSamples;
    }

    [[nodiscard]] const RealSeries &rightTorqueEffectivenessSamples() const
    {
        return m_fields.rightTorqueEffectivenessSamples;
    }

    [[nodiscard]] const RealSeries &leftPedalSmoothnessSamples() const
    {
        return m_fields.leftPedalSmoothnessSamples;
    }

    [[nodiscard]] const RealSeries &rightPedalSmoothnessSamples() const
    {
        return m_fields.rightPedalSmoothnessSamples;
    }

private:
    LapFields m_fields;
};

std::size_t qHash(const Lap &value, std::size_t seed = 0);

} // namespace tavrolo::training
