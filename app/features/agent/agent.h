#pragma once

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::agent {

/// The assistant's facade: the one object the chats talk to the assistant through. The
/// assistant's start-up registers it under its type; until then no AI surface is shown.
class Agent
{
public:
    virtual ~Agent() = default;

    /// Stops the running turn.
    virtual void cancel() = 0;
    /// Drops the per-chat tool overrides.
    virtual void clearToolOverrides() = 0;
};

/// Whether the assistant is there: every AI surface asks this when it is built, and is left
/// out while it answers false.
[[nodiscard]] bool isAgentAvailable(runtime::ServiceRegistry &registry);

} // namespace tavrolo::agent
