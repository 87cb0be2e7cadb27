#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace tavrolo::agent_core {

/// An error that knows what the chat should say about it.
class AgentStructuredError
{
public:
    virtual ~AgentStructuredError() = default;
    [[nodiscard]] virtual QString eventMessage() const = 0;
    [[nodiscard]] virtual nlohmann::ordered_json eventData() const = 0;
};

/// A failure whose own message is fit for the chat (a provider not ready, a stream that ended
/// early); the turn reports it with {"source": "local_agent_loop"}.
class AgentStateError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace tavrolo::agent_core
