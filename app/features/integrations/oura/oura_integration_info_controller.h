#pragma once

#include "features/integrations/integration_info_controller.h"

namespace tavrolo::oura_integration {

/// The Oura page's controller: the frame's connection, manual sync and disconnect for the
/// catalogue's Oura entry. Made at start-up and kept while the application runs.
class OuraIntegrationInfoController final : public integrations::IntegrationInfoController
{
    Q_OBJECT

public:
    using IntegrationInfoController::IntegrationInfoController;

    [[nodiscard]] integrations::AvailableIntegration integration() const override;
};

/// Makes the controller and registers it under its type and under the key "oura".
void registerOuraIntegrationInfoController(runtime::ServiceRegistry &registry);
/// The registered controller; made and registered so at the first call without one.
[[nodiscard]] std::shared_ptr<OuraIntegrationInfoController>
ouraIntegrationInfoController(runtime::ServiceRegistry &registry);

} // namespace tavrolo::oura_integration
