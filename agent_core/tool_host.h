#pragma once

#include <QString>
#include <QStringList>

namespace tavrolo::agent_core {

/// Which tools the application can execute; the application runs them, never the loop.
class LocalAgentToolHost
{
public:
    virtual ~LocalAgentToolHost() = default;
    [[nodiscard]] virtual QStringList registeredToolNames() const = 0;

    [[nodiscard]] virtual bool isToolRegistered(const QString &name) const
    {
        return registeredToolNames().contains(name);
    }
};

} // namespace tavrolo::agent_core
