/*
 * Narrows a message to a session by its number, refusing generic ones; the result is a copy.
 */
#include "fit/messages/session_message.h"

namespace tavrolo::fit {

std::optional<SessionMessage> SessionMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return SessionMessage(message);
}

} // namespace tavrolo::fit
