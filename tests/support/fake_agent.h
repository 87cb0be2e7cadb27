#pragma once

#include "features/agent/agent.h"
#include "runtime/service_registry.h"

#include <memory>

namespace tavrolo::testing {

/// An assistant that is only there: what the AI surfaces need to be shown.
class FakeAgent final : public agent::Agent
{
public:
    void cancel() override {}

    void clearToolOverrides() override {}
};

/// Registers a fake assistant in the registry (once).
inline void registerFakeAgent(runtime::ServiceRegistry &registry)
{
    if (!registry.isRegistered<agent::Agent>())
        registry.put<agent::Agent>(std::make_shared<FakeAgent>());
}

} // namespace tavrolo::testing
