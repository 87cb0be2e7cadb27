#pragma once

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::home {

/// Registers the assistant's widget chats the home page shows (`HomeAiChatViews`): the
/// generation chat of a lane section, in the page or as a floating chat, and the copy chat.
void registerHomeAiChatViews(runtime::ServiceRegistry &registry);

} // namespace tavrolo::home
