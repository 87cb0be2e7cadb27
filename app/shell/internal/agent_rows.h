#pragma once

#include "runtime/runtime_fwd.h"

namespace tavrolo::shell::internal {

/// The assistant's tools: the one registry with every tool of the tool table under its name,
/// registered under its own type, as the AgentToolRegistry and as the AgentToolExecutor, and
/// the tool progress channel.
void registerAgentTools(runtime::ServiceRegistry &registry);

/// The assistant over the registered tools: the holder of its provider, then the assistant
/// itself on the not-ready provider, handed to the wiring that installs the configured one.
void startAssistant(runtime::ServiceRegistry &registry);

} // namespace tavrolo::shell::internal
