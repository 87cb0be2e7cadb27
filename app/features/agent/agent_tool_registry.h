#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <optional>

namespace tavrolo::agent {

using agent_chat::ToolHandler;
using agent_chat::ToolMap;
using agent_chat::ToolOverrides;

inline const QString createOrUpdateDashboardWidgetTool =
    QStringLiteral("create_or_update_dashboard_widget");

/// The agent's tool registry, registered by the agent when it lands.
class AgentToolRegistry
{
public:
    virtual ~AgentToolRegistry() = default;

    /// The handler registered under name, or none.
    [[nodiscard]] virtual std::optional<ToolHandler> getTool(const QString &name) const = 0;
};

/// The registered handler of name; none when there is no registry or no such tool.
[[nodiscard]] std::optional<ToolHandler> findAgentTool(runtime::ServiceRegistry &registry,
                                                       const QString &name);

} // namespace tavrolo::agent
