#pragma once

#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/rendered_widget_actions.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tavrolo::agent_chat {

class AgentChatService;
class AgentChatSessionStore;

/// A handle on a session's holder for views that only read or drive it.
struct AgentChatSessionHandle
{
    std::shared_ptr<AgentChatStateNotifier> notifier;

    [[nodiscard]] const AgentChatState &state() const { return notifier->state(); }
};

/// The chat scope: held as a child of a chat's root widget, it hands the chat's session, its
/// service and its widget-action settings to every widget below that root. Views that redraw
/// on a change connect to `notifier()->changed`.
class AgentChatProvider final : public QObject
{
    Q_OBJECT
public:
    AgentChatProvider(std::shared_ptr<AgentChatStateNotifier> notifier,
                      QString sessionKey,
                      std::shared_ptr<AgentChatService> chatService,
                      RenderedWidgetActionsConfig widgetActionsConfig,
                      QObject *root);

    [[nodiscard]] const std::shared_ptr<AgentChatStateNotifier> &notifier() const
    {
        return m_notifier;
    }

    [[nodiscard]] const QString &sessionKey() const { return m_sessionKey; }

    [[nodiscard]] const std::shared_ptr<AgentChatService> &chatService() const
    {
        return m_chatService;
    }

    [[nodiscard]] const RenderedWidgetActionsConfig &widgetActionsConfig() const
    {
        return m_widgetActionsConfig;
    }

    [[nodiscard]] const AgentChatState &state() const { return m_notifier->state(); }

    /// The nearest scope at or above `context` (the object itself or a direct child of it or
    /// of one of its parents), or null.
    [[nodiscard]] static AgentChatProvider *maybeOf(const QObject *context);
    /// The same; throws std::logic_error outside any scope.
    [[nodiscard]] static AgentChatProvider &of(const QObject *context);
    /// The nearest scope's session, else the primary session of `sessions`, else none.
    [[nodiscard]] static std::optional<AgentChatSessionHandle>
    tryResolve(const QObject *context, const AgentChatSessionStore *sessions);
    [[nodiscard]] static std::optional<RenderedWidgetActionsConfig>
    widgetActionsConfigOf(const QObject *context);

private:
    std::shared_ptr<AgentChatStateNotifier> m_notifier;
    QString m_sessionKey;
    std::shared_ptr<AgentChatService> m_chatService;
    RenderedWidgetActionsConfig m_widgetActionsConfig;
};

} // namespace tavrolo::agent_chat
