/*
 * Narrows a message to an HRV value by its number; the result owns a copy.
 */
#include "fit/messages/hrv_value_message.h"

namespace tavrolo::fit {

std::optional<HrvValueMessage> HrvValueMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return HrvValueMessage(message);
}

} // namespace tavrolo::fit
