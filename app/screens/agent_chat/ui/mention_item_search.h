#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/agent_chat/ui/mention_suggestion_source.h"

namespace tavrolo::agent_chat {

/// The item search of mentions over the registered database, tags included; none when no
/// database is registered.
[[nodiscard]] MentionItemSearch registeredMentionItemSearch(runtime::ServiceRegistry &registry);

} // namespace tavrolo::agent_chat
