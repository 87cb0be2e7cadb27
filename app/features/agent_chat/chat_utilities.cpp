/*
 * A recursive walk over a JSON value that edits objects, passes through lists and leaves scalars
 * as they are.
 */
#include "features/agent_chat/chat_utilities.h"

#include <string_view>

namespace tavrolo::agent_chat {

void removeSamplePayloadFields(ToolMap &value)
{
    if (value.is_array()) {
        for (ToolMap &element : value)
            removeSamplePayloadFields(element);
        return;
    }
    if (!value.is_object())
        return;
    for (auto entry = value.begin(); entry != value.end();) {
        // A matching entry goes with its whole subtree; erase returns the following entry, so the
        // loop must not step again.
        if (std::string_view(entry.key()).ends_with("_samples")) {
            entry = value.erase(entry);
            continue;
        }
        removeSamplePayloadFields(entry.value());
        ++entry;
    }
}

} // namespace tavrolo::agent_chat
