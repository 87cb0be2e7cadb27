#pragma once

#include "common/date_time.h"
#include "features/training/model/time_series.h"
#include "features/training/model/zone_map.h"

#include <QString>

#include <cstdint>
#include <optional>

// The read accessors that several parts of a recorded workout share, written once. Each is a
// base of the part (`Part`), which hands out its fields through fields().
namespace tavrolo::training {

/// What a session, each of its sub-sessions and each lap hold alike: identity, span, units,
/// the summary values and the time in heart-rate and pace zones.
template<typename Part>
class SessionPartAccessors
{
public:
    [[nodiscard]] const QString &id() const { return held().id; }

    [[nodiscard]] const QString &type() const { return held().type; }

    [[nodiscard]] common::DateTime startTime() const { return held().startTime; }

    [[nodiscard]] common::DateTime endTime() const { return held().endTime; }

    [[nodiscard]] common::Microseconds duration() const { return held().duration; }

    [[nodiscard]] const QString &distanceUnits() const { return held().distanceUnits; }

    [[nodiscard]] const QString &durationUnits() const { return held().durationUnits; }

    [[nodiscard]] const QString &notes() const { return held().notes; }

    [[nodiscard]] const QString &triggerMethod() const { return held().triggerMethod; }

    [[nodiscard]] std::int64_t caloriesTotal() const { return held().caloriesTotal; }

    [[nodiscard]] double totalDistance() const { return held().totalDistance; }

    [[nodiscard]] double paceAverage() const { return held().paceAverage; }

    [[nodiscard]] double paceMax() const { return held().paceMax; }

    [[nodiscard]] double altitudeAverage() const { return held().altitudeAverage; }

    [[nodiscard]] double altitudeMax() const { return held().altitudeMax; }

    [[nodiscard]] double altitudeMin() const { return held().altitudeMin; }

    [[nodiscard]] double ascentTotal() const { return held().ascentTotal; }

    [[nodiscard]] double descentTotal() const { return held().descentTotal; }

    [[nodiscard]] double cadenceAverage() const { return held().cadenceAverage; }

    [[nodiscard]] double cadenceMax() const { return held().cadenceMax; }

    [[nodiscard]] double speedMax() const { return held().speedMax; }

    [[nodiscard]] double speedAvg() const { return held().speedAvg; }

    [[nodiscard]] double powerAverage() const { return held().powerAverage; }

    [[nodiscard]] double powerMax() const { return held().powerMax; }

    [[nodiscard]] std::optional<double> normalizedPower() const { return held().normalizedPower; }

    [[nodiscard]] std::int64_t stepsTotal() const { return held().stepsTotal; }

    [[nodiscard]] std::int64_t stridesTotal() const { return held().stridesTotal; }

    [[nodiscard]] double strideLengthAverage() const { return held().strideLengthAverage; }

    [[nodiscard]] std::int64_t hrAverage() const { return held().hrAverage; }

    [[nodiscard]] std::int64_t hrMax() const { return held().hrMax; }

    [[nodiscard]] const ZoneMap<common::Microseconds> &hrDurationInZones() const
    {
        return held().hrDurationInZones;
    }

    [[nodiscard]] const ZoneMap<common::Microseconds> &paceDurationInZones() const
    {
        return held().paceDurationInZones;
    }

private:
    [[nodiscard]] const auto &held() const { return static_cast<const Part &>(*this).fields(); }
};

/// What a session and each of its sub-sessions hold alike beyond that: the training effects,
/// VO2max and the shares of the pace zones.
template<typename Part>
class TrainingEffectAccessors
{
public:
    [[nodiscard]] double aerobicTrainingEffect() const { return held().aerobicTrainingEffect; }

    [[nodiscard]] double anaerobicTrainingEffect() const { return held().anaerobicTrainingEffect; }

    [[nodiscard]] std::optional<double> vo2Max() const { return held().vo2Max; }

    [[nodiscard]] const ZoneMap<double> &pacePercentageInZones() const
    {
        return held().pacePercentageInZones;
    }

private:
    [[nodiscard]] const auto &held() const { return static_cast<const Part &>(*this).fields(); }
};

/// The nine sample series that a lap and a session's stored sample data hold alike.
template<typename Part>
class SampleSeriesAccessors
{
public:
    [[nodiscard]] const IntSeries &hrSamples() const { return held().hrSamples; }

    [[nodiscard]] const RealSeries &altitudeSamples() const { return held().altitudeSamples; }

    [[nodiscard]] const PositionSeries &positionSamples() const { return held().positionSamples; }

    [[nodiscard]] const RealSeries &distanceSamples() const { return held().distanceSamples; }

    [[nodiscard]] const RealSeries &speedSamples() const { return held().speedSamples; }

    [[nodiscard]] const IntSeries &stepSamples() const { return held().stepSamples; }

    [[nodiscard]] const RealSeries &activeEnergySamples() const
    {
        return held().activeEnergySamples;
    }

    [[nodiscard]] const RealSeries &cadenceSamples() const { return held().cadenceSamples; }

    [[nodiscard]] const RealSeries &powerSamples() const { return held().powerSamples; }

private:
    [[nodiscard]] const auto &held() const { return static_cast<const Part &>(*this).fields(); }
};

} // namespace tavrolo::training
