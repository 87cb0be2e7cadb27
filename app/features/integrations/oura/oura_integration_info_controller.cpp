#include "features/integrations/oura/oura_integration_info_controller.h"

namespace tavrolo::oura_integration {

integrations::AvailableIntegration OuraIntegrationInfoController::integration() const
{
    return *integrations::catalogueEntry(QStringLiteral("oura"));
}

void registerOuraIntegrationInfoController(runtime::ServiceRegistry &registry)
{
    const auto controller = std::make_shared<OuraIntegrationInfoController>(
        integrations::IntegrationInfoController::Options{.registry = &registry});
    registry.put(controller);
    registry.put<integrations::IntegrationInfoController>(controller, QStringLiteral("oura"));
}

} // namespace tavrolo::oura_integration
