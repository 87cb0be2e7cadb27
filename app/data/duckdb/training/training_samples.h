#pragma once

#include "common/date_time.h"
#include "data/duckdb/column_spec.h"

#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace tavrolo::samplestore {

/// The value columns of "training_samples", in stored order.
enum class TrainingColumn {
    Hr,
    Altitude,
    Latitude,
    Longitude,
    Distance,
    Speed,
    Steps,
    ActiveEnergy,
    Cadence,
    Power,
    EffortScore,
    EstimatedEffortScore,
    PhysicalEffort,
    RunningStrideLength,
    RunningGroundContactTime,
    RunningVerticalOscillation,
    StanceTimeBalance,
    LeftRightBalance,
    LeftTorqueEffectiveness,
    RightTorqueEffectiveness,
    LeftPedalSmoothness,
    RightPedalSmoothness,
};

inline constexpr std::size_t trainingColumnCount = 22;

/// Name and type of each TrainingColumn, indexed by the enum. ("rr_interval" is never written.)
inline constexpr std::array<ColumnSpec, trainingColumnCount> trainingColumnSpecs = {{
    {"hr", ColumnKind::UTinyInt},
    {"altitude", ColumnKind::Real},
    {"latitude", ColumnKind::Double},
    {"longitude", ColumnKind::Double},
    {"distance", ColumnKind::Real},
    {"speed", ColumnKind::Real},
    {"steps", ColumnKind::Integer},
    {"active_energy", ColumnKind::Real},
    {"cadence", ColumnKind::USmallInt},
    {"power", ColumnKind::USmallInt},
    {"effort_score", ColumnKind::Real},
    {"estimated_effort_score", ColumnKind::Real},
    {"physical_effort", ColumnKind::Real},
    {"running_stride_length", ColumnKind::Real},
    {"running_ground_contact_time", ColumnKind::Real},
    {"running_vertical_oscillation", ColumnKind::Real},
    {"stance_time_balance", ColumnKind::Real},
    {"left_right_balance", ColumnKind::Real},
    {"left_torque_effectiveness", ColumnKind::Real},
    {"right_torque_effectiveness", ColumnKind::Real},
    {"left_pedal_smoothness", ColumnKind::Real},
    {"right_pedal_smoothness", ColumnKind::Real},
}};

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

    void addPosition(const common::DateTime &time, double latitude, double longitude)
    {
        add(TrainingColumn::Latitude, time, latitude);
        add(TrainingColumn::Longitude, time, longitude);
    }

    [[nodiscard]] const std::vector<TimedValue> &series(TrainingColumn column) const
    {
        return m_series[static_cast<std::size_t>(column)];
    }

private:
    std::array<std::vector<TimedValue>, trainingColumnCount> m_series;
};

/// What the writer stores of a training session: its relational id and its laps, the laps of
/// every sub-session in order.
struct TrainingSessionSamples
{
    QString sessionId;
    std::vector<LapSamples> laps;
};

} // namespace tavrolo::samplestore
