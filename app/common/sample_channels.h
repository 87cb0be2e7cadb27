#pragma once

#include <array>
#include <cstddef>
#include <tuple>

namespace tavrolo::common {

/// The sample channels a training session records, in the order the table below lists them.
enum class SampleChannel {
    Hr,
    Altitude,
    Position,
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

/// The SQL types the sample store gives channel columns.
enum class SampleSqlType { UTinyInt, USmallInt, Integer, Real, Double };

struct SampleChannelColumn
{
    const char *name = nullptr;
    SampleSqlType type = SampleSqlType::Real;
};

/// One channel: its name and its stored column(s) in the sample store (a position is stored as
/// latitude and longitude).
struct SampleChannelDefinition
{
    SampleChannel channel;
    const char16_t *name;
    SampleChannelColumn column;
    SampleChannelColumn secondColumn{};
};

namespace detail {

/// A row of the channel table: the channel's definition and `series(lap)`, the channel's series in
/// the lap model (or any struct with the same series members).
template<typename Series>
struct SampleChannelEntry
{
    SampleChannelDefinition definition;
    Series series;
};

template<typename Series>
constexpr SampleChannelEntry<Series> entry(SampleChannelDefinition definition, Series series)
{
    return {definition, series};
}

/// The one table of sample channels, in enumeration order. The store's columns follow in this
/// order; a new channel also needs its series in the lap model and its column in a migration.
constexpr auto sampleChannelTable()
{
    using C = SampleChannel;
    using T = SampleSqlType;
    return std::tuple{
        entry(
            {C::Hr, u"hr", {"hr", T::UTinyInt}}, [](auto &lap) -> auto & { return lap.hrSamples; }),
        entry(
            {C::Altitude, u"altitude", {"altitude", T::Real}},
            [](auto &lap) -> auto & { return lap.altitudeSamples; }),
        entry(
            {C::Position, u"position", {"latitude", T::Double}, {"longitude", T::Double}},
            [](auto &lap) -> auto & { return lap.positionSamples; }),
        entry(
            {C::Distance, u"distance", {"distance", T::Real}},
            [](auto &lap) -> auto & { return lap.distanceSamples; }),
        entry(
            {C::Speed, u"speed", {"speed", T::Real}},
            [](auto &lap) -> auto & { return lap.speedSamples; }),
        entry(
            {C::Steps, u"steps", {"steps", T::Integer}},
            [](auto &lap) -> auto & { return lap.stepSamples; }),
        entry(
            {C::ActiveEnergy, u"activeEnergy", {"active_energy", T::Real}},
            [](auto &lap) -> auto & { return lap.activeEnergySamples; }),
        entry(
            {C::Cadence, u"cadence", {"cadence", T::USmallInt}},
            [](auto &lap) -> auto & { return lap.cadenceSamples; }),
        entry(
            {C::Power, u"power", {"power", T::USmallInt}},
            [](auto &lap) -> auto & { return lap.powerSamples; }),
        entry(
            {C::EffortScore, u"effortScore", {"effort_score", T::Real}},
            [](auto &lap) -> auto & { return lap.effortScoreSamples; }),
        entry(
            {C::EstimatedEffortScore, u"estimatedEffortScore", {"estimated_effort_score", T::Real}},
            [](auto &lap) -> auto & { return lap.estimatedEffortScoreSamples; }),
        entry(
            {C::PhysicalEffort, u"physicalEffort", {"physical_effort", T::Real}},
            [](auto &lap) -> auto & { return lap.physicalEffortSamples; }),
        entry(
            {C::RunningStrideLength, u"runningStrideLength", {"running_stride_length", T::Real}},
            [](auto &lap) -> auto & { return lap.runningStrideLengthSamples; }),
        entry(
            {C::RunningGroundContactTime,
             u"runningGroundContactTime",
             {"running_ground_contact_time", T::Real}},
            [](auto &lap) -> auto & { return lap.runningGroundContactTimeSamples; }),
        entry(
            {C::RunningVerticalOscillation,
             u"runningVerticalOscillation",
             {"running_vertical_oscillation", T::Real}},
            [](auto &lap) -> auto & { return lap.runningVerticalOscillationSamples; }),
        entry(
            {C::StanceTimeBalance, u"stanceTimeBalance", {"stance_time_balance", T::Real}},
            [](auto &lap) -> auto & { return lap.stanceTimeBalanceSamples; }),
        entry(
            {C::LeftRightBalance, u"leftRightBalance", {"left_right_balance", T::Real}},
            [](auto &lap) -> auto & { return lap.leftRightBalanceSamples; }),
        entry(
            {C::LeftTorqueEffectiveness,
             u"leftTorqueEffectiveness",
             {"left_torque_effectiveness", T::Real}},
            [](auto &lap) -> auto & { return lap.leftTorqueEffectivenessSamples; }),
        entry(
            {C::RightTorqueEffectiveness,
             u"rightTorqueEffectiveness",
             {"right_torque_effectiveness", T::Real}},
            [](auto &lap) -> auto & { return lap.rightTorqueEffectivenessSamples; }),
        entry(
            {C::LeftPedalSmoothness, u"leftPedalSmoothness", {"left_pedal_smoothness", T::Real}},
            [](auto &lap) -> auto & { return lap.leftPedalSmoothnessSamples; }),
        entry(
            {C::RightPedalSmoothness, u"rightPedalSmoothness", {"right_pedal_smoothness", T::Real}},
            [](auto &lap) -> auto & { return lap.rightPedalSmoothnessSamples; }),
    };
}

} // namespace detail

/// The descriptions of all channels, indexed by SampleChannel.
inline constexpr auto sampleChannels = std::apply(
    [](const auto &...entries) {
        return std::array<SampleChannelDefinition, sizeof...(entries)>{entries.definition...};
    },
    detail::sampleChannelTable());

/// Calls fn(definition, series) for each channel in table order, `series` being `lap`'s series of
/// the channel (`lap` is the lap model or any struct with its series members).
template<typename Lap, typename Fn>
constexpr void forEachSampleChannelSeries(Lap &lap, Fn &&fn)
{
    std::apply([&](const auto &...entries) { (fn(entries.definition, entries.series(lap)), ...); },
               detail::sampleChannelTable());
}

inline constexpr std::size_t sampleChannelCount = sampleChannels.size();

[[nodiscard]] constexpr const SampleChannelDefinition &sampleChannelSpec(SampleChannel channel)
{
    return sampleChannels[static_cast<std::size_t>(channel)];
}

[[nodiscard]] constexpr bool hasSecondColumn(const SampleChannelDefinition &definition)
{
    return definition.secondColumn.name != nullptr;
}

/// The number of stored columns all channels fill together.
inline constexpr std::size_t storedSampleColumnCount = [] {
    std::size_t count = 0;
    for (const SampleChannelDefinition &definition : sampleChannels) {
        count += hasSecondColumn(definition) ? 2 : 1;
    }
    return count;
}();

/// The stored columns of all channels, in table order.
inline constexpr std::array<SampleChannelColumn, storedSampleColumnCount> storedSampleColumns = [] {
    std::array<SampleChannelColumn, storedSampleColumnCount> columns{};
    std::size_t next = 0;
    for (const SampleChannelDefinition &definition : sampleChannels) {
        columns[next++] = definition.column;
        if (hasSecondColumn(definition)) {
            columns[next++] = definition.secondColumn;
        }
    }
    return columns;
}();

/// The index in storedSampleColumns of the channel's (first) column.
[[nodiscard]] constexpr std::size_t firstStoredColumn(SampleChannel channel)
{
    std::size_t index = 0;
    for (const SampleChannelDefinition &definition : sampleChannels) {
        if (definition.channel == channel) {
            return index;
        }
        index += hasSecondColumn(definition) ? 2 : 1;
    }
    return index;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < sampleChannelCount; ++i) {
            if (static_cast<std::size_t>(sampleChannels[i].channel) != i) {
                return false;
            }
        }
        return true;
    }(),
    "sampleChannels lists each channel at the index of its enumerator");

} // namespace tavrolo::common
