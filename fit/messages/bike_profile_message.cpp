/*
 * Gives a bike-profile view of a message, holding its own copy, if the number matches and the
 * message is not generic.
 */
#include "fit/messages/bike_profile_message.h"

namespace tavrolo::fit {

std::optional<BikeProfileMessage> BikeProfileMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return BikeProfileMessage(message);
}

} // namespace tavrolo::fit
