#include "features/agent/agent.h"

#include "runtime/service_registry.h"

namespace tavrolo::agent {

bool isAgentAvailable(runtime::ServiceRegistry &registry)
{
    return registry.isRegistered<Agent>();
}

} // namespace tavrolo::agent
