#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/settings/ui/agent_settings_form.h"

class QWidget;

namespace tavrolo::settings_ui {

/// Whether the AI provider form can be built: the settings state and the key store are there.
[[nodiscard]] bool isProviderFormAvailable(runtime::ServiceRegistry &registry);

/// The AI provider form embedded in the AI settings pages; null where it cannot be built, and the
/// pages then show no provider block.
[[nodiscard]] AgentSettingsForm *makeEmbeddedProviderForm(runtime::ServiceRegistry &registry,
                                                          AgentSettingsFormLayout layout);

} // namespace tavrolo::settings_ui
