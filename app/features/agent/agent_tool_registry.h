#pragma once

#include "tavrolo_ui_library/widget_spec/model_read_error.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <optional>

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::agent {

/// A tool's arguments and its result map.
using ToolMap = nlohmann::ordered_json;
using ToolHandler = std::function<QCoro::Task<ToolMap>(ToolMap arguments)>;
/// Handlers a chat runs instead of the registered tools of the same names.
using ToolOverrides = std::map<QString, ToolHandler>;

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
