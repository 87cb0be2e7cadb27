#pragma once

#include "common/date_time.h"
#include "features/training/model/training_session.h"
#include "screens/training/map/intensity_source.h"
#include "ui_kit/maps/geo_point.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::training_map {

/// The lap series the marker label reads.
enum class MarkerSeries { heartRate, power, speed, pace, cadence, altitude, distance };

/// The series that backs an intensity source; none for `none`.
[[nodiscard]] std::optional<MarkerSeries> markerSeriesOf(IntensitySource source);

/// "07:05" under an hour, "1:02:09" from one on; a negative duration reads as 0.
[[nodiscard]] QString formatMarkerElapsed(common::Microseconds elapsed);
/// "12.34 km".
[[nodiscard]] QString formatMarkerDistance(double meters);
/// "Alt 123 m".
[[nodiscard]] QString formatMarkerAltitude(double meters);
/// "HR 150 bpm", "Power 250 W", "Speed 36.0 km/h", "Pace 5:30/km", "Cad 90 rpm"; "" for none.
[[nodiscard]] QString formatMarkerIntensity(IntensitySource source, double value);
/// "5:30/km" from seconds per kilometre; the seconds are rounded before they are split, so
/// 359.6 reads "6:00/km".
[[nodiscard]] QString formatPace(double secondsPerKilometre);

/// The value of the sample nearest `time` over all laps (the first of equally near ones);
/// none when every lap's series is empty.
[[nodiscard]] std::optional<double> nearestSampleInSession(const training::TrainingSession &session,
                                                           MarkerSeries series,
                                                           const common::DateTime &time);

/// The position at most 5 s from `time` (the last met of equally near ones), walking every
/// position sample; what the indexed search must agree with.
[[nodiscard]] std::optional<maps::GeoPoint>
nearestPositionByWalk(const training::TrainingSession &session, const common::DateTime &time);

/// One series' samples sorted by time, keeping the order they were met in.
class TimeSortedSamples final
{
public:
    struct Entry
    {
        std::int64_t micros = 0;
        std::size_t order = 0;
        double value = 0.0;
    };

    void add(std::int64_t micros, double value);
    /// Sorts once after the last add.
    void finish();

    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }

    /// The entry nearest `micros`, only within `reach` when given; of equally near entries the
    /// first met, or the last met with `preferLast`.
    [[nodiscard]] const Entry *
    nearest(std::int64_t micros, std::optional<std::int64_t> reach, bool preferLast) const;

private:
    std::vector<Entry> m_entries;
};

/// What the current-time marker looks up per pointer move, sorted once per session and
/// intensity source so that each move is a few binary searches.
class CurrentTimeMarkerIndex final
{
public:
    CurrentTimeMarkerIndex(const training::TrainingSession &session, IntensitySource source);

    /// The marker's position, or none when no position lies within 5 s.
    [[nodiscard]] std::optional<maps::GeoPoint> position(const common::DateTime &time) const;

    /// The label: elapsed time, then distance, altitude and the intensity value where the
    /// session has them, joined by "  |  ".
    [[nodiscard]] QString label(const common::DateTime &time) const;

private:
    [[nodiscard]] std::optional<double> nearestValue(const TimeSortedSamples &samples,
                                                     const common::DateTime &time) const;

    common::DateTime m_start;
    IntensitySource m_source;
    std::vector<maps::GeoPoint> m_positions;
    TimeSortedSamples m_positionTimes;
    TimeSortedSamples m_distance;
    TimeSortedSamples m_altitude;
    TimeSortedSamples m_intensity;
};

/// The label at `time` (a marker label is never empty: the elapsed time is always there).
[[nodiscard]] QString buildCurrentTimeMarkerLabel(const common::DateTime &time,
                                                  IntensitySource source,
                                                  const training::TrainingSession &session);

/// A marker where a lap ends and the next begins.
struct LapChangeMarker
{
    int lapNumber = 0;
    maps::GeoPoint position;
    QString tooltip;

    bool operator==(const LapChangeMarker &) const = default;
};

/// "Lap n", "Time: 75:05", "Pace: 5:30/km", "HR: 150 bpm", "Distance: 1.00 km", one per line;
/// a figure that is missing or not a number reads "N/A".
[[nodiscard]] QString lapTooltipText(int lapNumber, const training::Lap &lap);

/// One marker at the latest position of every lap but the last; a lap without positions gets
/// none and keeps its number.
[[nodiscard]] std::vector<LapChangeMarker>
lapChangeMarkers(const training::TrainingSession &session);

} // namespace tavrolo::training_map
