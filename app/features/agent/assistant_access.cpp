/*
 * Decides what a chat surface shows from three inputs: the build's sign-in server, the sign-in
 * state and the AI settings. The registry overload gathers them and passes them to the other
 * overload, which holds the decision and touches no service. The follower connects to the two
 * notifiers behind these inputs, so a surface knows when to ask again.
 */
#include "features/agent/assistant_access.h"

#include "authentication/auth_notifier.h"
#include "config/tavrolo_config.h"
#include "features/settings/local_agent_settings.h"
#include "features/settings/settings_notifier.h"
#include "runtime/service_registry.h"

namespace tavrolo::agent {

AssistantAccess
assistantAccess(bool signInServerConfigured, bool signedIn, const settings::LocalAgentSettings &ai)
{
    if (signedIn)
        return AssistantAccess::chat;
    // Tested before the settings: a signed-out user with an own model server still gets signIn
    // when a sign-in server is configured.
    if (signInServerConfigured)
        return AssistantAccess::signIn;
    return settings::usesOwnModelServer(ai) ? AssistantAccess::chat : AssistantAccess::setUpModel;
}

AssistantAccess assistantAccess(runtime::ServiceRegistry &registry)
{
    const auto auth = registry.tryFind<authentication::AuthNotifier>();
    const bool signedIn = auth && auth->userRecord().has_value();
    const auto settings = registry.tryFind<settings::SettingsNotifier>();
    const settings::LocalAgentSettings ai =
        settings ? settings->settings().localAgent() : settings::LocalAgentSettings{};
    return assistantAccess(config::isSignInServerConfigured(), signedIn, ai);
}

void followAssistantAccess(runtime::ServiceRegistry &registry,
                           QObject *context,
                           std::function<void()> onChange)
{
    // A notifier that is not registered at the time of this call is skipped and not connected
    // later.
    if (const auto auth = registry.tryFind<authentication::AuthNotifier>())
        QObject::connect(auth.get(), &authentication::AuthNotifier::changed, context, onChange);
    if (const auto settings = registry.tryFind<settings::SettingsNotifier>())
        QObject::connect(settings.get(), &settings::SettingsNotifier::changed, context, onChange);
}

} // namespace tavrolo::agent
