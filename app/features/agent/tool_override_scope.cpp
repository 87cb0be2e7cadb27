/*
 * Keeps one set of tool overrides per owner, in order of installation, and answers lookups from
 * the newest.
 */
#include "features/agent/tool_override_scope.h"

#include <algorithm>

namespace tavrolo::agent {

void OwnerScopedToolOverrides::install(const QString &owner, ToolOverrides overrides)
{
    // Clearing first keeps one entry per owner and moves a reinstalling owner to the end, the
    // newest place.
    clear(owner);
    m_owners.emplace_back(owner, std::move(overrides));
}

void OwnerScopedToolOverrides::clear(const QString &owner)
{
    std::erase_if(m_owners, [&](const auto &entry) { return entry.first == owner; });
}

std::optional<ToolHandler> OwnerScopedToolOverrides::find(const QString &name) const
{
    // Walks backwards: with A then B installed, B's handler wins, and A's answers again once B is
    // cleared.
    for (auto entry = m_owners.rbegin(); entry != m_owners.rend(); ++entry) {
        if (const auto handler = entry->second.find(name); handler != entry->second.end())
            return handler->second;
    }
    return std::nullopt;
}

bool OwnerScopedToolOverrides::hasOwner(const QString &owner) const
{
    return std::ranges::any_of(m_owners, [&](const auto &entry) { return entry.first == owner; });
}

} // namespace tavrolo::agent
