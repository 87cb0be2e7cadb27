/*
 * Accepts the number 393 alone, so a plain dive alarm (262) is refused although its layout is the
 * same.
 */
#include "fit/messages/dive_apnea_alarm_message.h"

namespace tavrolo::fit {

std::optional<DiveApneaAlarmMessage> DiveApneaAlarmMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return DiveApneaAlarmMessage(message);
}

} // namespace tavrolo::fit
