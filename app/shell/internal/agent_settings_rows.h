#pragma once

namespace tavrolo::shell::internal {

struct RegistrationScope;

/// The on-device model files and the AI provider settings' controller, both made at their first
/// lookup; the provider form makes a controller of its own.
void registerAgentSettings(RegistrationScope &scope);

} // namespace tavrolo::shell::internal
