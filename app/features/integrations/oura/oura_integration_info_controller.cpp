/*
 * Supplies Oura's catalogue entry to the integration page and registers the page's controller,
 * which is made on demand when the registry does not hold one yet.
 */
#include "features/integrations/oura/oura_integration_info_controller.h"

namespace tavrolo::oura_integration {

integrations::AvailableIntegration OuraIntegrationInfoController::integration() const
{
    // The result is dereferenced directly, so the catalogue must hold an "oura" entry.
    return *integrations::catalogueEntry(QStringLiteral("oura"));
}

void registerOuraIntegrationInfoController(runtime::ServiceRegistry &registry)
{
    const auto controller = std::make_shared<OuraIntegrationInfoController>(registry);
    registry.put(controller);
    registry.put<integrations::IntegrationInfoController>(controller, QStringLiteral("oura"));
}

std::shared_ptr<OuraIntegrationInfoController>
ouraIntegrationInfoController(runtime::ServiceRegistry &registry)
{
    if (!registry.tryFind<OuraIntegrationInfoController>())
        registerOuraIntegrationInfoController(registry);
    return registry.find<OuraIntegrationInfoController>();
}

} // namespace tavrolo::oura_integration
