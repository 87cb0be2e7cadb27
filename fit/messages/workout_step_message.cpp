/*
 * Creates or narrows workout-step messages and reads their numeric fields as whole numbers.
 */
#include "fit/messages/workout_step_message.h"

#include <cmath>

namespace tavrolo::fit {

WorkoutStepMessage WorkoutStepMessage::create()
{
    // workout_step is in the profile and marked writable, so this cannot fail.
    return WorkoutStepMessage(*DataMessage::forWriting(kGlobalId));
}

std::optional<WorkoutStepMessage> WorkoutStepMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return WorkoutStepMessage(message);
}

std::optional<std::int64_t> WorkoutStepMessage::roundedValue(int id) const
{
    const FieldValue value = fieldValue(id);
    // Integers return here untouched, without a detour through double that could lose digits of
    // large values.
    if (const auto integer = asInteger(value)) {
        return integer;
    }
    const auto real = asDouble(value);
    // llround has no defined result for NaN or infinity, so these give nothing.
    if (!real || !std::isfinite(*real)) {
        return std::nullopt;
    }
    // Halves round away from zero: 2.5 gives 3.
    return std::llround(*real);
}

} // namespace tavrolo::fit
