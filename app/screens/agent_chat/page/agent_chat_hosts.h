#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <QWidget>

#include <memory>

namespace tavrolo::agent_chat {

/// A host's view of one chat: the chat ends with the view.
class EmbeddedChatView final : public QWidget
{
    Q_OBJECT

public:
    EmbeddedChatView(std::unique_ptr<EmbeddedAgentChat> chat, QWidget *parent = nullptr);
    ~EmbeddedChatView() override;

    [[nodiscard]] EmbeddedAgentChat *chat() const { return m_chat.get(); }

private:
    std::unique_ptr<EmbeddedAgentChat> m_chat;
};

/// The main navigation's chat page; `startNewConversation` for the phone's pushed new chat.
[[nodiscard]] EmbeddedAgentChatOptions mainChatOptions(bool startNewConversation = false);

/// The command palette's chat window: a session of its own per command, keyed by the time.
[[nodiscard]] EmbeddedAgentChatOptions paletteChatOptions(const QString &query,
                                                          qint64 nowMilliseconds);

/// The registered factory's chat in a view of its own; null while no chat can be made.
[[nodiscard]] EmbeddedChatView *makeChatView(EmbeddedAgentChatOptions options,
                                             runtime::ServiceRegistry &registry,
                                             QWidget *parent = nullptr);

} // namespace tavrolo::agent_chat
