#include "fit/messages/workout_message.h"

namespace tavrolo::fit {

WorkoutMessage WorkoutMessage::create()
{
    // workout is in the profile and marked writable, so this cannot fail.
    return WorkoutMessage(*DataMessage::forWriting(kGlobalId));
}

std::optional<WorkoutMessage> WorkoutMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return WorkoutMessage(message);
}

FitStatus WorkoutMessage::setWorkoutDescription(const std::optional<std::string> &value)
{
    return setFieldValue(17, value ? FieldValue{*value} : FieldValue{});
}

} // namespace tavrolo::fit
