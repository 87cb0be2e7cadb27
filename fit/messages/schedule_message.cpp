#include "fit/messages/schedule_message.h"

namespace tavrolo::fit {

ScheduleMessage ScheduleMessage::create()
{
    // schedule is in the profile and marked writable, so this cannot fail.
    return ScheduleMessage(*DataMessage::forWriting(kGlobalId));
}

std::optional<ScheduleMessage> ScheduleMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return ScheduleMessage(message);
}

} // namespace tavrolo::fit
