#pragma once

#include "features/agent_chat/embedded_agent_chat.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::agent {

using agent_chat::ToolHandler;
using agent_chat::ToolOverrides;

/// Tool overrides installed on the agent by their owners (a chat, an editor): an owner
/// replaces and clears only its own, so one screen closing never takes away another's.
class AgentToolOverrideScope
{
public:
    virtual ~AgentToolOverrideScope() = default;

    /// Replaces owner's overrides; they become the newest.
    virtual void install(const QString &owner, ToolOverrides overrides) = 0;
    /// Removes owner's overrides and no one else's.
    virtual void clear(const QString &owner) = 0;
};

/// The overrides of all owners; where two owners override the same tool the newest wins.
class OwnerScopedToolOverrides final : public AgentToolOverrideScope
{
public:
    void install(const QString &owner, ToolOverrides overrides) override;
    void clear(const QString &owner) override;

    /// The handler that answers name now, or none.
    [[nodiscard]] std::optional<ToolHandler> find(const QString &name) const;
    [[nodiscard]] bool hasOwner(const QString &owner) const;

private:
    /// Oldest first.
    std::vector<std::pair<QString, ToolOverrides>> m_owners;
};

} // namespace tavrolo::agent
