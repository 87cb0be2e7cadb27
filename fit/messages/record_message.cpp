/*
 * Narrows a message to a record when its number is 20 and it is not generic.
 */
#include "fit/messages/record_message.h"

namespace tavrolo::fit {

std::optional<RecordMessage> RecordMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return RecordMessage(message);
}

} // namespace tavrolo::fit
