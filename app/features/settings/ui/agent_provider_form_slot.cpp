/*
 * Supplies no provider form: the factory ignores its arguments and returns null.
 */
#include "features/settings/ui/agent_provider_form_slot.h"

namespace tavrolo::settings_ui {

QWidget *makeEmbeddedProviderForm(runtime::ServiceRegistry &, ProviderFormLayout)
{
    return nullptr;
}

} // namespace tavrolo::settings_ui
