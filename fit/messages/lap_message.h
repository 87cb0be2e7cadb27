/*
 * Gives named, typed access to the fields of a lap message. Each accessor passes a fixed field
 * number to the base class and stores nothing itself, so a wrong number would silently read
 * another field. An absent or invalid field comes back as nothing, not as zero.
 */
#pragma once

#include "fit/data_message.h"

#include <optional>
#include <string>

namespace tavrolo::fit {

/// "lap" (19): the summary of one lap. Times in Unix milliseconds, durations in seconds, distances
/// in metres, speeds in m/s.
class LapMessage final : public DataMessage
{
public:
    // The message number, a separate numbering from the fields: field 19 below is average power.
    static constexpr std::uint16_t kGlobalId = 19;

    [[nodiscard]] static std::optional<LapMessage> from(const DataMessage &message);

    [[nodiscard]] std::optional<std::int64_t> startTime() const { return integerValue(2); }

    // Elapsed time, distance and speeds are read as doubles to keep their fractions.
    [[nodiscard]] std::optional<double> totalElapsedTime() const { return doubleValue(7); }

    [[nodiscard]] std::optional<double> totalDistance() const { return doubleValue(9); }

    [[nodiscard]] std::optional<std::int64_t> totalCalories() const { return integerValue(11); }

    [[nodiscard]] std::optional<double> avgSpeed() const { return doubleValue(13); }

    [[nodiscard]] std::optional<double> maxSpeed() const { return doubleValue(14); }

    [[nodiscard]] std::optional<std::int64_t> avgHeartRate() const { return integerValue(15); }

    [[nodiscard]] std::optional<std::int64_t> maxHeartRate() const { return integerValue(16); }

    [[nodiscard]] std::optional<std::int64_t> avgCadence() const { return integerValue(17); }

    [[nodiscard]] std::optional<std::int64_t> maxCadence() const { return integerValue(18); }

    [[nodiscard]] std::optional<std::int64_t> avgPower() const { return integerValue(19); }

    [[nodiscard]] std::optional<std::int64_t> maxPower() const { return integerValue(20); }

    [[nodiscard]] std::optional<std::int64_t> totalAscent() const { return integerValue(21); }

    [[nodiscard]] std::optional<std::int64_t> totalDescent() const { return integerValue(22); }

    // The trigger as a plain number, not mapped to an enum here.
    [[nodiscard]] std::optional<std::int64_t> lapTrigger() const { return integerValue(24); }

    [[nodiscard]] std::optional<std::int64_t> sport() const { return integerValue(25); }

    [[nodiscard]] std::optional<std::int64_t> normalizedPower() const { return integerValue(33); }

    // A field of its own, apart from avgSpeed() (13). Neither accessor falls back to the other, so
    // a caller wanting whichever is present must try both.
    [[nodiscard]] std::optional<double> enhancedAvgSpeed() const { return doubleValue(110); }

    [[nodiscard]] std::optional<double> enhancedMaxSpeed() const { return doubleValue(111); }

private:
    // Private, so that from() has checked the number before a lap exists.
    explicit LapMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
