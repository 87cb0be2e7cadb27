#pragma once

#include "features/training/data/session_lap_model_mapper.h"

#include <cstdint>
#include <optional>

// The summary values that sub-sessions and sessions derive from their laps' samples when the
// stored ones are missing.
namespace tavrolo::training::internal {

/// The union of the laps' series (a later lap's value wins at a shared instant), with the
/// speed kept in metres per second for the derivations.
struct SampleUnion
{
    IntSeries::Builder hr;
    RealSeries::Builder altitude;
    RealSeries::Builder cadence;
    RealSeries::Builder power;
    RealSeries::Builder pace;
    RealSeries::Builder metricSpeed;

    void add(const MappedLap &mapped);

    template<typename V>
    static void addSeries(typename TimeSeries<V>::Builder &builder, const TimeSeries<V> &series)
    {
        for (std::size_t i = 0; i < series.size(); ++i) {
            builder.insert(series.micros()[i], series.timeAt(i).isUtc(), series.valueAt(i));
        }
    }
};

struct Series
{
    IntSeries hr;
    RealSeries altitude;
    RealSeries cadence;
    RealSeries power;
    RealSeries pace;
    RealSeries metricSpeed;

    static Series of(SampleUnion &&u);
};

/// The summary values both sub-sessions and sessions derive the same way.
struct Summary
{
    double speedAvg = 0.0;
    double speedMax = 0.0;
    double cadenceAverage = 0.0;
    double cadenceMax = 0.0;
    double powerAverage = 0.0;
    double powerMax = 0.0;
    std::int64_t hrAverage = 0;
    std::int64_t hrMax = 0;
    double altitudeAverage = 0.0;
    double altitudeMax = 0.0;
    double altitudeMin = 0.0;
    double ascentTotal = 0.0;
    double descentTotal = 0.0;
    double paceAverage = 0.0;
    double paceMax = 0.0;
    double totalDistance = 0.0;
};

/// The stored summary columns shared by the session and sub-session rows.
struct StoredSummary
{
    std::optional<double> speedAvg, speedMax, cadenceAverage, cadenceMax, powerAverage, powerMax;
    std::optional<std::int64_t> hrAverage, hrMax;
    std::optional<double> altitudeAverage, altitudeMax, altitudeMin, ascentTotal, descentTotal;
    std::optional<double> paceAverage, totalDistance;

    template<typename Row>
    static StoredSummary of(const Row &r)
    {
        return {r.speedAvg,
                r.speedMax,
                r.cadenceAverage,
                r.cadenceMax,
                r.powerAverage,
                r.powerMax,
                r.hrAverage,
                r.hrMax,
                r.altitudeAverage,
                r.altitudeMax,
                r.altitudeMin,
                r.ascentTotal,
                r.descentTotal,
                r.paceAverage,
                r.totalDistance};
    }
};

enum class Level { SubSession, Session };

/// The summary of a sub-session or session in metric units: stored values, missing ones
/// derived from the samples.
[[nodiscard]] Summary deriveSummary(const StoredSummary &stored, const Series &series, Level level);

template<typename Fields>
void applySummary(const Summary &s, Fields &f)
{
    f.speedAvg = s.speedAvg;
    f.speedMax = s.speedMax;
    f.cadenceAverage = s.cadenceAverage;
    f.cadenceMax = s.cadenceMax;
    f.powerAverage = s.powerAverage;
    f.powerMax = s.powerMax;
    f.hrAverage = s.hrAverage;
    f.hrMax = s.hrMax;
    f.altitudeAverage = s.altitudeAverage;
    f.altitudeMax = s.altitudeMax;
    f.altitudeMin = s.altitudeMin;
    f.ascentTotal = s.ascentTotal;
    f.descentTotal = s.descentTotal;
    f.paceAverage = s.paceAverage;
    f.paceMax = s.paceMax;
    f.totalDistance = s.totalDistance;
}

} // namespace tavrolo::training::internal
