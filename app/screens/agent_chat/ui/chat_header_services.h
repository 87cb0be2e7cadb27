#pragma once

#include "features/agent_chat/agent_chat_provider.h"
#include "runtime/runtime_fwd.h"

#include <QString>

#include <memory>
#include <optional>

namespace tavrolo::platform {
class Clipboard;
class UrlLauncher;
} // namespace tavrolo::platform

namespace tavrolo::agent_chat {

class AgentChatSessionStore;
class ChatHistoryProvider;

/// What the chat header and the history lists act on: the stored history, the sessions the
/// open chat is found among, the clipboard, the URL launcher and the privacy page's address.
struct AgentChatHeaderServices
{
    std::shared_ptr<ChatHistoryProvider> history;
    std::shared_ptr<AgentChatSessionStore> sessions;
    std::shared_ptr<platform::Clipboard> clipboard;
    std::shared_ptr<platform::UrlLauncher> urlLauncher;
    QString privacyPolicyUrl;

    /// The registered history and sessions, the platform's clipboard and launcher, and the
    /// build's web origin with "/privacy-policy".
    [[nodiscard]] static AgentChatHeaderServices registered(runtime::ServiceRegistry &registry);

    /// The chat session of the nearest chat scope above the widget, else the primary one.
    [[nodiscard]] std::optional<AgentChatSessionHandle> resolveSession(const QObject *context) const
    {
        return AgentChatProvider::tryResolve(context, sessions.get());
    }
};

} // namespace tavrolo::agent_chat
