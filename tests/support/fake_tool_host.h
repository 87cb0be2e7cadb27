#pragma once

#include "agent_core/tool_host.h"

namespace tavrolo::testing {

/// The application's tools as names only: the loop never runs them itself.
class FakeToolHost final : public agent_core::LocalAgentToolHost
{
public:
    explicit FakeToolHost(QStringList names = {})
        : m_names(std::move(names))
    {}

    QStringList registeredToolNames() const override { return m_names; }

private:
    QStringList m_names;
};

} // namespace tavrolo::testing
