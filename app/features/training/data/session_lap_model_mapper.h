#pragma once

#include "common/date_time.h"
#include "data/database/training_session_laps_table.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_samples_data.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

namespace tavrolo::training {

/// A stored row lacks a value the model requires (a session's start, end or duration, a
/// lap's start or end).
class NullValueError final : public std::runtime_error
{
public:
    explicit NullValueError(const QString &column);
};

/// The athlete's zones as the read road uses them. The model it builds holds metric values
/// whatever the athlete's units; views convert for display.
struct ReadSettings
{
    std::span<const HeartRateZone> heartRateZones{};
    std::span<const PaceZone> paceZones{};
    /// The pace zones' bounds are minutes per mile (the athlete uses miles).
    bool paceZonesPerMile = false;
};

/// The stored instant moved by the session's UTC offset, keeping its UTC flag.
[[nodiscard]] common::DateTime toLocalSessionTime(const common::DateTime &time,
                                                  std::int64_t offsetSeconds);

/// Every key moved by toLocalSessionTime; an empty series (or offset 0) comes back as is.
template<typename V>
[[nodiscard]] TimeSeries<V> convertSamplesToLocalTime(const TimeSeries<V> &series,
                                                      std::int64_t offsetSeconds)
{
    if (series.isEmpty() || offsetSeconds == 0) {
        return series;
    }
    const std::int64_t shift = offsetSeconds * 1'000'000;
    typename TimeSeries<V>::Builder builder;
    builder.reserve(series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        builder.insert(series.micros()[i] + shift, series.timeAt(i).isUtc(), series.valueAt(i));
    }
    return std::move(builder).build();
}

/// While one lives on a thread, the laps mapped there whose samples all fall outside their span
/// are counted and told in one warning line when it ends (the outermost one, when nested), not
/// one line per lap.
class FilteredLapWarnings final
{
public:
    FilteredLapWarnings();
    ~FilteredLapWarnings();
    FilteredLapWarnings(const FilteredLapWarnings &) = delete;
    FilteredLapWarnings &operator=(const FilteredLapWarnings &) = delete;

    /// Counts the lap in the thread's open tally; false when none is open.
    static bool count(const QString &detail);

private:
    bool m_outermost = false;
    int m_laps = 0;
    QString m_first;
};

/// A lap mapped from its row, plus its speed samples in metres per second, which the
/// sub-session and session derive their values from.
struct MappedLap
{
    Lap lap;
    RealSeries metricSpeedSamples;
};

/// The lap of a stored row: samples cut to its span (UTC, both ends inclusive), pace series,
/// zone times, derived values, then every time moved to local.
/// Throws NullValueError without a start or end time.
[[nodiscard]] Lap fromEntityLap(const database::SessionLap &row,
                                const ReadSettings &settings,
                                const std::optional<TrainingSamplesData> &samples,
                                std::int64_t offsetSeconds);

[[nodiscard]] MappedLap mapLapFromEntity(const database::SessionLap &row,
                                         const ReadSettings &settings,
                                         const std::optional<TrainingSamplesData> &samples,
                                         std::int64_t offsetSeconds);

} // namespace tavrolo::training
