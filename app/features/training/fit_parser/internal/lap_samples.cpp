/*
 * Fills a copy of a lap from its records. One pass over the member records feeds a builder for
 * each series, the built series go into the lap's fields, and the derived figures follow. That
 * order matters: pace is computed from the finished speed series, and the altitude, pace and heart
 * rate statistics read series set before them.
 */
#include "features/training/fit_parser/internal/lap_samples.h"

#include "features/training/model/biomechanics_units.h"
#include "features/training/model/number_list.h"

#include <array>
#include <cmath>
#include <optional>

namespace tavrolo::fit_parser {

using training::LapOptions;
using training::RealSeries;

namespace {

// A real-valued series filled from one record field; `replacement` (the enhanced field) wins
// when the record has it, and the value is divided by `divisor` (mm to m). The pedalling
// fields stay in the percent the profile gives them, as the lap model holds them.
struct RealSampleField
{
    // Field numbers of the record message; a replacement of -1 means there is no enhanced field to
    // try.
    int field = 0;
    int replacement = -1;
    double divisor = 1.0;
    // Names the target series as a member pointer, so that one loop can fill them all.
    RealSeries LapOptions::*series = nullptr;
};

constexpr int kLeftRightBalance = 30;

// The row index also selects the builder in withSamples. The array size must match the number of
// rows, as a spare row would hold a null member pointer. Stride length is the one divided: 1250
// becomes 1.25.
constexpr std::array<RealSampleField, 14> kRealSampleFields{{
    {7, -1, 1.0, &LapOptions::powerSamples},
    {2, 78, 1.0, &LapOptions::altitudeSamples},
    {5, -1, 1.0, &LapOptions::distanceSamples},
    {6, 73, 1.0, &LapOptions::speedSamples},
    {4, -1, 1.0, &LapOptions::cadenceSamples},
    {39, -1, 1.0, &LapOptions::runningVerticalOscillationSamples},
    {41, -1, 1.0, &LapOptions::runningGroundContactTimeSamples},
    {85, -1, 1000.0, &LapOptions::runningStrideLengthSamples},
    {84, -1, 1.0, &LapOptions::stanceTimeBalanceSamples},
    {kLeftRightBalance, -1, 1.0, &LapOptions::leftRightBalanceSamples},
    {43, -1, 1.0, &LapOptions::leftTorqueEffectivenessSamples},
    {44, -1, 1.0, &LapOptions::rightTorqueEffectivenessSamples},
    {45, -1, 1.0, &LapOptions::leftPedalSmoothnessSamples},
    {46, -1, 1.0, &LapOptions::rightPedalSmoothnessSamples},
}};

constexpr int kHeartRate = 3;
constexpr int kLatitude = 0;
constexpr int kLongitude = 1;

// Falls back to the plain field when the enhanced one has no value, and gives none when both are
// missing, so the series gets no entry for that record. The balance loses any fraction before its
// bits are interpreted.
std::optional<double> realValue(const fit::DataMessage &message, const RealSampleField &sample)
{
    std::optional<double> value;
    if (sample.replacement >= 0) {
        value = message.doubleValue(sample.replacement);
    }
    if (!value) {
        value = message.doubleValue(sample.field);
    }
    if (value) {
        *value /= sample.divisor;
        if (sample.field == kLeftRightBalance) {
            // The high bit says the share is the right pedal's; the percent is the rest.
            *value = training::balancePercentOfField(static_cast<std::int64_t>(*value));
        }
    }
    return value;
}

// Moments with a speed of zero or less get no pace, so this series can be shorter than the speed
// series and must not be paired with it by index.
RealSeries paceFrom(const RealSeries &speeds)
{
    RealSeries::Builder pace;
    pace.reserve(speeds.size());
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        if (speeds.valueAt(i) > 0.0) {
            pace.insert(speeds.timeAt(i), training::calculatePaceFromSpeed(speeds.valueAt(i)));
        }
    }
    return std::move(pace).build();
}

} // namespace

// The indices in members are used unchecked, so they must lie within records, and the message
// pointers must still be valid. The given lap is not changed.
training::Lap withSamples(const training::Lap &lap,
                          std::span<const RecordView> records,
                          std::span<const std::size_t> members)
{
    std::array<RealSeries::Builder, kRealSampleFields.size()> reals;
    training::IntSeries::Builder heartRates;
    training::PositionSeries::Builder positions;
    for (const std::size_t index : members) {
        const fit::DataMessage &message = *records[index].message;
        const std::int64_t micros = records[index].micros;
        // The record's own heart rate wins over the merged one.
        auto heartRate = message.integerValue(kHeartRate);
        if (!heartRate) {
            heartRate = records[index].mergedHeartRate;
        }
        if (heartRate) {
            heartRates.insert(micros, true, *heartRate);
        }
        const auto latitude = message.doubleValue(kLatitude);
        const auto longitude = message.doubleValue(kLongitude);
        // A position needs both coordinates; half of one is dropped.
        if (latitude && longitude) {
            positions.insert(micros, true, training::Coordinate{*latitude, *longitude});
        }
        for (std::size_t i = 0; i < kRealSampleFields.size(); ++i) {
            if (const auto value = realValue(message, kRealSampleFields[i])) {
                reals[i].insert(micros, true, *value);
            }
        }
    }

    // Starts from the lap's existing fields, so whatever is not set below keeps the value from the
    // lap message. The series are replaced, even by empty ones.
    training::LapFields fields = lap.fields();
    fields.hrSamples = std::move(heartRates).build();
    fields.positionSamples = std::move(positions).build();
    for (std::size_t i = 0; i < kRealSampleFields.size(); ++i) {
        fields.*(kRealSampleFields[i].series) = std::move(reals[i]).build();
    }
    fields.paceSamples = paceFrom(fields.speedSamples);

    const auto altitudes = fields.altitudeSamples.values();
    // Without altitude samples the three figures are 0.0, the value that withLaps in the session
    // assembly takes as missing for a sub-session.
    const bool hasAltitude = !altitudes.empty();
    fields.altitudeAverage = hasAltitude ? training::getAverageForNumberList(altitudes) : 0.0;
    fields.altitudeMax = hasAltitude ? training::getMaxForNumberList(altitudes) : 0.0;
    fields.altitudeMin = hasAltitude ? training::getMinForNumberList(altitudes) : 0.0;
    // Average and maximum pace come from the lap's summary speeds, while the minimum comes from
    // the samples, so they need not agree exactly with the pace series.
    fields.paceAverage = training::calculatePaceFromSpeed(fields.speedAvg);
    fields.paceMax = training::calculatePaceFromSpeed(fields.speedMax);
    fields.paceMin = training::getMinForNumberList(fields.paceSamples.values());
    // A lap message without heart rate (or the lap made for a session without laps) takes it
    // from its records, as the sub-session and the stored read do.
    const auto recorded = fields.hrSamples.values();
    // Zero counts as no heart rate. The average is cut, not rounded: samples of 150 and 151
    // average 150.5 and give 150. The maximum is replaced along with it.
    if (fields.hrAverage == 0 && !recorded.empty()) {
        fields.hrAverage =
            static_cast<std::int64_t>(std::trunc(training::getAverageForNumberList(recorded)));
        fields.hrMax = training::getMaxForNumberList(recorded);
    }
    return training::Lap(std::move(fields));
}

} // namespace tavrolo::fit_parser
