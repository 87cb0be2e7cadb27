/*
 * Narrows a message to a goal by its number; a generic message is refused regardless.
 */
#include "fit/messages/goal_message.h"

namespace tavrolo::fit {

std::optional<GoalMessage> GoalMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return GoalMessage(message);
}

} // namespace tavrolo::fit
