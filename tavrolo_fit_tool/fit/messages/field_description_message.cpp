/*
 * Narrows a general DataMessage to a FieldDescriptionMessage, giving nullopt for another global id
 * or a generic message.
 */
#include "tavrolo_fit_tool/fit/messages/field_description_message.h"

namespace tavrolo::fit {

std::optional<FieldDescriptionMessage> FieldDescriptionMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return FieldDescriptionMessage(message);
}

} // namespace tavrolo::fit
