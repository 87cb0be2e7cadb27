#pragma once

#include "fit/data_message.h"

#include <optional>
#include <string>

namespace tavrolo::fit {

/// "workout" (26): a structured workout's sport, name, description and number of steps.
class WorkoutMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 26;

    /// A message for writing: no definition, every field growable and empty.
    [[nodiscard]] static WorkoutMessage create();

    /// The message as a workout, when it is one.
    [[nodiscard]] static std::optional<WorkoutMessage> from(const DataMessage &message);

    /// A FIT sport number.
    FitStatus setSport(std::int64_t value) { return setFieldValue(4, value); }

    FitStatus setNumValidSteps(std::int64_t value) { return setFieldValue(6, value); }

    FitStatus setWorkoutName(const std::string &value) { return setFieldValue(8, value); }

    /// Nothing clears the field, so the written message has no description.
    FitStatus setWorkoutDescription(const std::optional<std::string> &value);

private:
    explicit WorkoutMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
