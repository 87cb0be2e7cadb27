/*
 * Narrows a message to a lap when its number is 19 and it is not generic.
 */
#include "fit/messages/lap_message.h"

namespace tavrolo::fit {

std::optional<LapMessage> LapMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return LapMessage(message);
}

} // namespace tavrolo::fit
