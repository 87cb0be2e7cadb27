#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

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

/// An error that knows what the chat should say about it.
class AgentStructuredError
{
public:
    virtual ~AgentStructuredError() = default;
    [[nodiscard]] virtual QString eventMessage() const = 0;
    [[nodiscard]] virtual nlohmann::ordered_json eventData() const = 0;
};

} // namespace tavrolo::agent_core
