/*
 * Finds the chat scope that serves a given object by walking up the Qt parent chain, and hands out
 * its session or its widget-action settings. The other static lookups go through maybeOf and
 * differ in what they do when it finds nothing: of throws, tryResolve falls back to the store's
 * primary session, and widgetActionsConfigOf returns none.
 */
#include "features/agent_chat/agent_chat_provider.h"

#include "features/agent_chat/agent_chat_session_store.h"

#include <stdexcept>

namespace tavrolo::agent_chat {

AgentChatProvider::AgentChatProvider(std::shared_ptr<AgentChatStateNotifier> notifier,
                                     QString sessionKey,
                                     std::shared_ptr<AgentChatService> chatService,
                                     RenderedWidgetActionsConfig widgetActionsConfig,
                                     QObject *root)
    : QObject(root)
    , m_notifier(std::move(notifier))
    , m_sessionKey(std::move(sessionKey))
    , m_chatService(std::move(chatService))
    , m_widgetActionsConfig(std::move(widgetActionsConfig))
{}

AgentChatProvider *AgentChatProvider::maybeOf(const QObject *context)
{
    // The scope is a child of the chat's root, not a parent of the widgets it serves, so testing
    // the ancestors alone would miss it. For a button in a panel in the root, the button and the
    // panel yield nothing, then the root's direct children include the scope.
    for (const QObject *object = context; object != nullptr; object = object->parent()) {
        if (auto *scope = qobject_cast<AgentChatProvider *>(const_cast<QObject *>(object)))
            return scope;
        if (auto *scope =
                object->findChild<AgentChatProvider *>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    }
    return nullptr;
}

AgentChatProvider &AgentChatProvider::of(const QObject *context)
{
    AgentChatProvider *scope = maybeOf(context);
    if (scope == nullptr) {
        throw std::logic_error("AgentChatProvider not found in context. Make sure to wrap your "
                               "widget tree with AgentChatProvider.");
    }
    return *scope;
}

std::optional<AgentChatSessionHandle>
AgentChatProvider::tryResolve(const QObject *context, const AgentChatSessionStore *sessions)
{
    if (const AgentChatProvider *scope = maybeOf(context))
        return AgentChatSessionHandle{scope->notifier()};
    if (sessions == nullptr)
        return std::nullopt;
    // In AgentChatSessions this only looks the session up, so resolving does not create one.
    if (auto primary = sessions->primaryNotifier())
        return AgentChatSessionHandle{std::move(primary)};
    return std::nullopt;
}

std::optional<RenderedWidgetActionsConfig>
AgentChatProvider::widgetActionsConfigOf(const QObject *context)
{
    if (const AgentChatProvider *scope = maybeOf(context))
        return scope->widgetActionsConfig();
    return std::nullopt;
}

} // namespace tavrolo::agent_chat
