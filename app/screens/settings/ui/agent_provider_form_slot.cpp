/*
 * Decides whether the provider form can be built from a service registry, and builds it in the
 * requested layout. Both registrations are needed; with either one absent the factory returns null
 * before it collects any services.
 */
#include "screens/settings/ui/agent_provider_form_slot.h"

#include "features/settings/settings_notifier.h"
#include "platform/secure_store.h"
#include "runtime/service_registry.h"

namespace tavrolo::settings_ui {

bool isProviderFormAvailable(runtime::ServiceRegistry &registry)
{
    return registry.isRegistered<settings::SettingsNotifier>()
           && registry.isRegistered<platform::SecureStore>();
}

AgentSettingsForm *makeEmbeddedProviderForm(runtime::ServiceRegistry &registry,
                                            AgentSettingsFormLayout layout)
{
    if (!isProviderFormAvailable(registry))
        return nullptr;
    // The form is made without a parent here, so the caller must put it into a layout or widget
    // tree that takes ownership.
    return new AgentSettingsForm(
        {.embedded = true, .layout = layout, .services = agentSettingsServicesFrom(registry)});
}

} // namespace tavrolo::settings_ui
