#include "fit/messages/file_id_message.h"

namespace tavrolo::fit {

FileIdMessage FileIdMessage::create()
{
    // file_id is in the profile and marked writable, so this cannot fail.
    return FileIdMessage(*DataMessage::forWriting(kGlobalId));
}

std::optional<FileIdMessage> FileIdMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return FileIdMessage(message);
}

} // namespace tavrolo::fit
