#pragma once

#include "runtime/runtime_fwd.h"

namespace tavrolo::home {

/// Registers the assistant's widget chats the home page shows (`HomeAiChatViews`): the
/// generation chat of a lane section, in the page or as a floating chat, and the copy chat.
/// Registers nothing while the assistant (`agent::Agent`) is not registered.
void registerHomeAiChatViews(runtime::ServiceRegistry &registry);

} // namespace tavrolo::home
