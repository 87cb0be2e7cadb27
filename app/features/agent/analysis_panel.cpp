/*
 * Gates the analysis panel on two conditions and hands its making to the factory found in the
 * registry, so a screen gets the factory's widget or null.
 */
#include "features/agent/analysis_panel.h"

#include "features/agent/agent.h"
#include "runtime/service_registry.h"

namespace tavrolo::agent {

bool isAnalysisPanelAvailable(runtime::ServiceRegistry &registry)
{
    if (!isAgentAvailable(registry))
        return false;
    const auto factory = registry.tryFind<AiAnalysisPanelFactory>();
    return factory && factory->create;
}

QWidget *buildAnalysisPanel(runtime::ServiceRegistry &registry,
                            AnalysisPanelOptions options,
                            QWidget *parent)
{
    if (!isAnalysisPanelAvailable(registry))
        return nullptr;
    // The test above has just found the factory with a filled create, so neither is tested again.
    return registry.find<AiAnalysisPanelFactory>()->create(std::move(options), parent);
}

} // namespace tavrolo::agent
