#pragma once

#include "navigation/command.h"
#include "runtime/service_registry.h"

#include <vector>

class QWidget;

namespace tavrolo::navigation {

/// The application's global commands: dashboard management, the integration refreshes, one
/// "Open dashboard" per dashboard, the import of activity files, the metric, tag and race
/// result dialogs and the settings. A command whose screen is absent (its entry point, the
/// integrations' sync function) is left out. Holds nothing; registered lazily under its own
/// type.
class GlobalCommandService final
{
public:
    explicit GlobalCommandService(runtime::ServiceRegistry &registry);

    [[nodiscard]] static std::shared_ptr<GlobalCommandService> to();

    /// A snapshot of the moment: the editing flag, the dashboards and the window width of the
    /// context. Throws the registry's lookup error without a home page controller or a main
    /// navigation controller.
    [[nodiscard]] std::vector<CommandRef> getGlobalCommands(QWidget *context) const;

private:
    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::navigation
