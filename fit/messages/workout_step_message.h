#pragma once

#include "fit/data_message.h"

#include <optional>
#include <string>

namespace tavrolo::fit {

/// "workout_step" (27): one step of a workout, its duration, target and intensity.
///
/// The duration value, target value and custom targets are scaled by what the duration and
/// target types select when they are set, so set those types first.
class WorkoutStepMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 27;

    /// A message for writing: no definition, every field growable and empty.
    [[nodiscard]] static WorkoutStepMessage create();

    /// The message as a workout step, when it is one.
    [[nodiscard]] static std::optional<WorkoutStepMessage> from(const DataMessage &message);

    [[nodiscard]] std::optional<std::int64_t> messageIndex() const { return integerValue(254); }

    FitStatus setMessageIndex(std::int64_t value) { return setFieldValue(254, value); }

    FitStatus setWorkoutStepName(const std::string &value) { return setFieldValue(0, value); }

    /// A FIT step duration type number.
    FitStatus setDurationType(std::int64_t value) { return setFieldValue(1, value); }

    /// Seconds for a time duration (stored in milliseconds), metres for a distance (stored in
    /// centimetres), as is otherwise.
    FitStatus setDurationValue(std::int64_t value) { return setFieldValue(2, value); }

    /// A FIT step target type number.
    [[nodiscard]] std::optional<std::int64_t> targetType() const { return integerValue(3); }

    FitStatus setTargetType(std::int64_t value) { return setFieldValue(3, value); }

    /// In the units the setter takes; a scaled reading is rounded to a whole number.
    [[nodiscard]] std::optional<std::int64_t> targetValue() const { return roundedValue(4); }

    FitStatus setTargetValue(std::int64_t value) { return setFieldValue(4, value); }

    /// In the units the setter takes (a speed in m/s); a scaled reading is rounded.
    [[nodiscard]] std::optional<std::int64_t> customTargetValueLow() const
    {
        return roundedValue(5);
    }

    FitStatus setCustomTargetValueLow(std::int64_t value) { return setFieldValue(5, value); }

    /// In the units the setter takes (a speed in m/s); a scaled reading is rounded.
    [[nodiscard]] std::optional<std::int64_t> customTargetValueHigh() const
    {
        return roundedValue(6);
    }

    FitStatus setCustomTargetValueHigh(std::int64_t value) { return setFieldValue(6, value); }

    /// A FIT intensity number.
    [[nodiscard]] std::optional<std::int64_t> intensity() const { return integerValue(7); }

    FitStatus setIntensity(std::int64_t value) { return setFieldValue(7, value); }

    FitStatus setNotes(const std::string &value) { return setFieldValue(8, value); }

private:
    explicit WorkoutStepMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}

    [[nodiscard]] std::optional<std::int64_t> roundedValue(int id) const;
};

} // namespace tavrolo::fit
