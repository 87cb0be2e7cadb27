#pragma once

#include "common/date_time.h"
#include "features/training/model/session_part_accessors.h"
#include "features/training/model/time_series.h"

namespace tavrolo::training {

/// The nine sample series of one stored session as the sample store returns them.
struct TrainingSamplesDataFields
{
    IntSeries hrSamples{};
    RealSeries altitudeSamples{};
    PositionSeries positionSamples{};
    RealSeries distanceSamples{};
    RealSeries speedSamples{};
    IntSeries stepSamples{};
    RealSeries activeEnergySamples{};
    RealSeries cadenceSamples{};
    RealSeries powerSamples{};
};

/// Immutable: keeps the series it is given; cutting builds new ones.
class TrainingSamplesData final : public SampleSeriesAccessors<TrainingSamplesData>
{
public:
    TrainingSamplesData() = default;

    explicit TrainingSamplesData(TrainingSamplesDataFields fields)
        : m_fields(std::move(fields))
    {}

    /// Every series cut to the entries whose instant lies in [start, end], both ends
    /// inclusive, compared by instant only (a UTC bound cuts local keys and vice versa).
    [[nodiscard]] TrainingSamplesData filterByTimeRange(const common::DateTime &start,
                                                        const common::DateTime &end) const;

    /// True when all nine series are empty.
    [[nodiscard]] bool isEmpty() const;

    [[nodiscard]] const TrainingSamplesDataFields &fields() const { return m_fields; }

private:
    TrainingSamplesDataFields m_fields;
};

/// The entries of one series whose instant lies in [start, end], in their order.
template<typename V>
[[nodiscard]] TimeSeries<V> filterSeriesByTimeRange(const TimeSeries<V> &series,
                                                    const common::DateTime &start,
                                                    const common::DateTime &end)
{
    const std::int64_t from = start.microsecondsSinceEpoch();
    const std::int64_t to = end.microsecondsSinceEpoch();
    if (series.isEmpty() || from > to) {
        return {};
    }
    const auto micros = series.micros();
    std::size_t first = 0;
    std::size_t last = micros.size();
    if (series.isAscending()) {
        first = static_cast<std::size_t>(std::lower_bound(micros.begin(), micros.end(), from)
                                         - micros.begin());
        last = static_cast<std::size_t>(std::upper_bound(micros.begin(), micros.end(), to)
                                        - micros.begin());
        if (first == 0 && last == micros.size()) {
            return series;
        }
    }
    typename TimeSeries<V>::Builder builder;
    for (std::size_t i = first; i < last; ++i) {
        if (micros[i] >= from && micros[i] <= to) {
            builder.insert(series.timeAt(i), series.valueAt(i));
        }
    }
    return std::move(builder).build();
}

} // namespace tavrolo::training
