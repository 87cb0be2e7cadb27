#pragma once

#include "runtime/runtime_fwd.h"

namespace tavrolo::home {

/// Registers the home page's views the navigation shell shows around the home page: the top
/// bar's dashboard actions. The narrow layout's add-widget and done buttons are not offered.
void installHomePageViews(runtime::ServiceRegistry &registry);

} // namespace tavrolo::home
