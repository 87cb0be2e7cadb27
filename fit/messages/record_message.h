/*
 * Gives named, typed access to the fields of one activity sample. The accessors only pair a field
 * number with integerValue or doubleValue from the base class, and hold no state. A field that is
 * absent or invalid gives nothing, so callers must test each value before using it.
 */
#pragma once

#include "fit/data_message.h"

#include <optional>
#include <string>

namespace tavrolo::fit {

/// "record" (20): one sample of an activity. Positions in degrees, altitudes in metres.
class RecordMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 20;

    [[nodiscard]] static std::optional<RecordMessage> from(const DataMessage &message);

    // Unix milliseconds; field 253 holds the timestamp in the monitoring and hr messages too.
    [[nodiscard]] std::optional<std::int64_t> timestamp() const { return integerValue(253); }

    [[nodiscard]] std::optional<double> positionLat() const { return doubleValue(0); }

    [[nodiscard]] std::optional<double> positionLong() const { return doubleValue(1); }

    // Independent of enhancedAltitude() (78): when only one of the two fields is present, the
    // other accessor still gives nothing.
    [[nodiscard]] std::optional<double> altitude() const { return doubleValue(2); }

    [[nodiscard]] std::optional<std::int64_t> heartRate() const { return integerValue(3); }

    [[nodiscard]] std::optional<std::int64_t> cadence() const { return integerValue(4); }

    [[nodiscard]] std::optional<double> distance() const { return doubleValue(5); }

    // Likewise no fallback to enhancedSpeed() (73).
    [[nodiscard]] std::optional<double> speed() const { return doubleValue(6); }

    [[nodiscard]] std::optional<std::int64_t> power() const { return integerValue(7); }

    // Handed on as one integer; splitting it into left and right is left to the caller.
    [[nodiscard]] std::optional<std::int64_t> leftRightBalance() const { return integerValue(30); }

    [[nodiscard]] std::optional<double> verticalOscillation() const { return doubleValue(39); }

    [[nodiscard]] std::optional<double> stanceTime() const { return doubleValue(41); }

    // Left and right are separate fields, so one side can be present without the other.
    [[nodiscard]] std::optional<double> leftTorqueEffectiveness() const { return doubleValue(43); }

    [[nodiscard]] std::optional<double> rightTorqueEffectiveness() const { return doubleValue(44); }

    [[nodiscard]] std::optional<double> leftPedalSmoothness() const { return doubleValue(45); }

    [[nodiscard]] std::optional<double> rightPedalSmoothness() const { return doubleValue(46); }

    [[nodiscard]] std::optional<double> enhancedSpeed() const { return doubleValue(73); }

    [[nodiscard]] std::optional<double> enhancedAltitude() const { return doubleValue(78); }

    [[nodiscard]] std::optional<double> stanceTimeBalance() const { return doubleValue(84); }

    [[nodiscard]] std::optional<double> stepLength() const { return doubleValue(85); }

private:
    // Reached only through from(), which has checked the number by then.
    explicit RecordMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
