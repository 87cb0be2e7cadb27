#pragma once

#include "runtime/service_registry.h"

namespace tavrolo::navigation {

/// The two actions the keyboard reaches from anywhere: the command palette and the dashboard
/// refresh. Holds nothing; registered lazily under its own type.
class GlobalMenuActionCoordinator final
{
public:
    explicit GlobalMenuActionCoordinator(runtime::ServiceRegistry &registry);

    [[nodiscard]] static std::shared_ptr<GlobalMenuActionCoordinator> to();

    /// The main navigation controller's dashboard refresh; nothing without one.
    void refreshDashboard();
    /// The palette over the root navigator's context, without further commands; nothing
    /// without a context.
    void openCommandPalette();

private:
    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::navigation
