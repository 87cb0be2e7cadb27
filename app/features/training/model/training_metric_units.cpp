/*
 * Turns a session held in miles into metric values level by level: the session's own summary, each
 * sub-session's, and each lap's, where the distance, speed and pace series are scaled too. Parts
 * are rebuilt from edited copies of their fields, so the session passed in keeps its values.
 */
#include "features/training/model/training_metric_units.h"

#include "features/training/model/training_session.h"
#include "features/training/model/training_units.h"

namespace tavrolo::training {

namespace {

// One mile per hour is 1609.344 m in 3600 s, so 10 mph becomes 4.4704 m/s.
constexpr double metersPerSecondPerMph = 0.44704;

const QString mileUnits = QStringLiteral("mi");
const QString kilometreUnits = QStringLiteral("km");

RealSeries scaled(const RealSeries &series, double factor)
{
    if (series.isEmpty()) {
        return series;
    }
    RealSeries::Builder out;
    out.reserve(series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        out.insert(series.timeAt(i), series.valueAt(i) * factor);
    }
    return std::move(out).build();
}

/// Distances, speeds and paces of any of the three levels, which share these fields.
template<typename Fields>
void convertSummary(Fields &f)
{
    f.totalDistance *= metresPerMile;
    f.speedAvg *= metersPerSecondPerMph;
    f.speedMax *= metersPerSecondPerMph;
    // Pace is time per distance, so it is divided where distance is multiplied: 480 s per mile
    // becomes about 298 s per km.
    f.paceAverage /= metresPerMile / 1000.0;
    f.paceMax /= metresPerMile / 1000.0;
    f.distanceUnits = kilometreUnits;
}

Lap convertLap(const Lap &lap)
{
    LapFields f = lap.fields();
    convertSummary(f);
    f.paceMin /= metresPerMile / 1000.0;
    f.distanceSamples = scaled(f.distanceSamples, metresPerMile);
    f.speedSamples = scaled(f.speedSamples, metersPerSecondPerMph);
    f.paceSamples = scaled(f.paceSamples, 1000.0 / metresPerMile);
    return Lap(std::move(f));
}

} // namespace

TrainingSession toMetricUnits(const TrainingSession &session)
{
    // A converted session carries "km", so a second call stops here and nothing is scaled twice.
    if (session.distanceUnits() != mileUnits) {
        return session;
    }
    TrainingSessionFields f = session.fields();
    convertSummary(f);
    for (TrainingSubSession &sub : f.sessions) {
        TrainingSubSessionFields subFields = sub.fields();
        convertSummary(subFields);
        for (Lap &lap : subFields.laps) {
            lap = convertLap(lap);
        }
        sub = TrainingSubSession(std::move(subFields));
    }
    return TrainingSession(std::move(f));
}

} // namespace tavrolo::training
