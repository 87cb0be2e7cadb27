/*
 * Accepts a non-generic message numbered 262 as a dive alarm; others, generic ones included, give
 * nothing.
 */
#include "fit/messages/dive_alarm_message.h"

namespace tavrolo::fit {

std::optional<DiveAlarmMessage> DiveAlarmMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return DiveAlarmMessage(message);
}

} // namespace tavrolo::fit
