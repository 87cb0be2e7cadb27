#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"
#include "screens/agent_chat/page/agent_chat_page.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace tavrolo::agent_chat {

class AgentChatService;
class AgentChatSessionStore;
class AgentChatStateNotifier;

/// The one way the application shows an assistant chat: binds the chat to the session of its
/// key, gives it a chat service of its own, opens or creates its conversation and shows the
/// chat page under the chat scope. A chat closed and opened again with the same key finds its
/// conversations where it left them, as long as the session lives.
class AgentChatApp final : public EmbeddedAgentChat
{
public:
    /// Throws when no agent or no session store is registered. The page reads the registry's
    /// sign-in state and clock unless `pageServices` are given.
    AgentChatApp(EmbeddedAgentChatOptions options,
                 runtime::ServiceRegistry &registry,
                 QWidget *parent,
                 std::optional<AgentChatPageServices> pageServices = std::nullopt);
    /// Disposes the service; an unkept session is cleared.
    ~AgentChatApp() override;
    AgentChatApp(const AgentChatApp &) = delete;
    AgentChatApp &operator=(const AgentChatApp &) = delete;

    QWidget *widget() override { return m_root; }

    void setAttachments(std::vector<WidgetAttachment> attachments) override;
    void setToolOverrides(ToolOverrides overrides) override;
    void startNewConversation() override;

    [[nodiscard]] AgentChatPage *page() const { return m_page; }

    [[nodiscard]] const std::shared_ptr<AgentChatService> &service() const { return m_service; }

    [[nodiscard]] const std::shared_ptr<AgentChatStateNotifier> &notifier() const
    {
        return m_notifier;
    }

private:
    void createConversation();
    void dispose();

    EmbeddedAgentChatOptions m_options;
    std::shared_ptr<AgentChatSessionStore> m_sessions;
    std::shared_ptr<AgentChatStateNotifier> m_notifier;
    std::shared_ptr<AgentChatService> m_service;
    QPointer<QWidget> m_root;
    QPointer<AgentChatPage> m_page;
    QMetaObject::Connection m_rootGone;
    bool m_disposed = false;
};

/// The factory of chats registered for the application's hosts.
[[nodiscard]] EmbeddedAgentChatFactory agentChatAppFactory(runtime::ServiceRegistry &registry);

} // namespace tavrolo::agent_chat
