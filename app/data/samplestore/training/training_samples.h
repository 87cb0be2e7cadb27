#pragma once

#include "common/date_time.h"
#include "common/sample_channels.h"
#include "data/samplestore/column_spec.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace tavrolo::samplestore {

/// A value column of "training_samples": its index in the stored order, which follows the
/// sample channel table (a position fills latitude and longitude).
enum class TrainingColumn : std::size_t {};

inline constexpr std::size_t trainingColumnCount = common::storedSampleColumnCount;

[[nodiscard]] constexpr TrainingColumn trainingColumn(common::SampleChannel channel)
{
    return static_cast<TrainingColumn>(common::firstStoredColumn(channel));
}

/// The second column of a channel stored in two (a position's longitude).
[[nodiscard]] constexpr TrainingColumn secondTrainingColumn(common::SampleChannel channel)
{
    return static_cast<TrainingColumn>(common::firstStoredColumn(channel) + 1);
}

[[nodiscard]] constexpr ColumnKind columnKind(common::SampleSqlType type)
{
    switch (type) {
    case common::SampleSqlType::UTinyInt:
        return ColumnKind::UTinyInt;
    case common::SampleSqlType::USmallInt:
        return ColumnKind::USmallInt;
    case common::SampleSqlType::Integer:
        return ColumnKind::Integer;
    case common::SampleSqlType::Double:
        return ColumnKind::Double;
    case common::SampleSqlType::Real:
        break;
    }
    return ColumnKind::Real;
}

/// Name and type of each TrainingColumn, indexed by it. ("rr_interval" is never written.)
inline constexpr std::array<ColumnSpec, trainingColumnCount> trainingColumnSpecs = [] {
    std::array<ColumnSpec, trainingColumnCount> specs{};
    for (std::size_t i = 0; i < trainingColumnCount; ++i) {
        specs[i] = {common::storedSampleColumns[i].name,
                    columnKind(common::storedSampleColumns[i].type)};
    }
    return specs;
}();

struct TimedValue
{
    common::DateTime time;
    double value = 0;
};

/// The time-keyed samples of one lap, one series per stored column. The session model fills
/// it from the lap's sample maps (a position fills latitude and longitude together).
class LapSamples final
{
public:
    void add(TrainingColumn column, const common::DateTime &time, double value)
    {
        m_series[static_cast<std::size_t>(column)].push_back({time, value});
    }

    /// Adds to a channel of one column.
    void add(common::SampleChannel channel, const common::DateTime &time, double value)
    {
        add(trainingColumn(channel), time, value);
    }

    void addPosition(const common::DateTime &time, double latitude, double longitude)
    {
        add(trainingColumn(common::SampleChannel::Position), time, latitude);
        add(secondTrainingColumn(common::SampleChannel::Position), time, longitude);
    }

    [[nodiscard]] const std::vector<TimedValue> &series(TrainingColumn column) const
    {
        return m_series[static_cast<std::size_t>(column)];
    }

private:
    std::array<std::vector<TimedValue>, trainingColumnCount> m_series;
};

/// How the values of a SampleColumnView are held.
enum class SampleValueType { Int64, Double };

/// One column's samples read where their owner holds them: the times (µs since the epoch) and,
/// beside them, the values `stride` bytes apart (a field of a struct per sample, say).
struct SampleColumnView
{
    std::span<const std::int64_t> times;
    const std::byte *values = nullptr;
    std::size_t stride = 0;
    SampleValueType type = SampleValueType::Double;

    [[nodiscard]] std::size_t size() const { return times.size(); }

    [[nodiscard]] bool empty() const { return times.empty(); }

    [[nodiscard]] double valueAt(std::size_t index) const
    {
        const std::byte *at = values + index * stride;
        if (type == SampleValueType::Int64) {
            std::int64_t value = 0;
            std::memcpy(&value, at, sizeof value);
            return static_cast<double>(value);
        }
        double value = 0;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
};

/// A lap's columns, indexed by TrainingColumn; a column without samples is empty.
using LapSampleColumns = std::array<SampleColumnView, trainingColumnCount>;

/// What the writer stores of a training session: its relational id and its laps, the laps of
/// every sub-session in order.
struct TrainingSessionSamples
{
    QString sessionId;
    std::vector<LapSamples> laps;
};

} // namespace tavrolo::samplestore
