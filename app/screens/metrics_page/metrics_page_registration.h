#pragma once

#include "runtime/runtime_fwd.h"

namespace tavrolo::metrics_page {

/// The saved-views repository and the page's controller, each created at its first lookup;
/// the controller's close hook runs when the registry is cleared.
void registerMetricsPage(runtime::ServiceRegistry &registry);

} // namespace tavrolo::metrics_page
