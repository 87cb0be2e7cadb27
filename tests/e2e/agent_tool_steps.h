#pragma once

// Steps of the journeys that call the assistant's registered tools as a model's call does.
#include "features/agent/tool_executor.h"

#include <QDate>

#include <optional>

namespace tavrolo::e2e {

/// Runs the registered tool `name` with the arguments as the chat runs a model's call (no turn
/// and no approval asked); a failure when no tool executor is registered.
agent::AgentToolResult callRegisteredTool(const char *name, agent::ToolMap arguments);

/// A 20-minute tempo run made through "create_training_template" and, once `schedule` is called,
/// planned through "schedule_training_session"; both deleted through the tools when it ends, so
/// the journeys after meet neither.
class ToolMadeTempo final
{
public:
    explicit ToolMadeTempo(const QString &title);
    ~ToolMadeTempo();
    ToolMadeTempo(const ToolMadeTempo &) = delete;
    ToolMadeTempo &operator=(const ToolMadeTempo &) = delete;

    /// The template's creation, as the tool answered it.
    [[nodiscard]] const agent::AgentToolResult &created() const { return m_created; }

    /// Plans the template at 07:00 on `day`; the tool's answer.
    agent::AgentToolResult schedule(QDate day);

    /// The planned session's id, while one is planned.
    [[nodiscard]] const std::optional<agent::ToolMap> &sessionId() const { return m_sessionId; }

    /// The journey deleted the planned session itself.
    void forgetSession() { m_sessionId.reset(); }

private:
    agent::AgentToolResult m_created;
    std::optional<agent::ToolMap> m_sessionId;
};

} // namespace tavrolo::e2e
