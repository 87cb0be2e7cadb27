#pragma once

#include "common/app_restart_return_to.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace tavrolo::shell {

using common::AppRestartReturnTo;

/// The local HTTP API server as the restart sees it; unset members mean no server runs.
struct HttpApiServerControl
{
    std::function<bool()> isRunning;
    std::function<QCoro::Task<void>()> stop;
};

/// Restarts the application inside the same process and window after its data files were
/// replaced: closes every service that holds a file, connection, worker or server, empties the
/// service registry but for the four services the entry made, and rebuilds the view tree,
/// which runs the start-up again.
class AppRestartCoordinator final
{
public:
    explicit AppRestartCoordinator(HttpApiServerControl httpApiServer = {});

    /// Restarts the tree that holds `context`; nothing happens when no RestartWidget holds it.
    /// Completes when the rebuild has been triggered.
    QCoro::Task<void> softRestart(QWidget *context,
                                  AppRestartReturnTo returnTo = AppRestartReturnTo::None);

private:
    QCoro::Task<void> stopHttpApiServer();
    QCoro::Task<void> closeStores(runtime::ServiceRegistry &registry);

    HttpApiServerControl m_httpApiServer;
};

} // namespace tavrolo::shell
