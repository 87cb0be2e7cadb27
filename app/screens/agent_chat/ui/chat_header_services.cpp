/*
 * Collects the history, the sessions and the platform services that the chat header works with
 * into one value.
 */
#include "screens/agent_chat/ui/chat_header_services.h"

#include "config/tavrolo_config.h"
#include "features/agent_chat/agent_chat_session_store.h"
#include "features/agent_chat/chat_history_provider.h"
#include "platform/clipboard.h"
#include "platform/url_launcher.h"
#include "runtime/service_registry.h"

namespace tavrolo::agent_chat {

AgentChatHeaderServices AgentChatHeaderServices::registered(runtime::ServiceRegistry &registry)
{
    // Both registry lookups are tryFind, so a result may be null; ChatHistoryDropdown tests
    // history for null before it opens its popup or dialog.
    return {.history = registry.tryFind<ChatHistoryProvider>(),
            .sessions = registry.tryFind<AgentChatSessionStore>(),
            .clipboard = platform::clipboard(),
            .urlLauncher = platform::urlLauncher(),
            .privacyPolicyUrl =
                config::TavroloConfig::production().websiteUrl + QStringLiteral("/privacy-policy")};
}

} // namespace tavrolo::agent_chat
