#pragma once

#include "runtime/runtime_fwd.h"

namespace tavrolo::training_details_view {

/// Registers the details page and the load-by-id page as the views the session openers show,
/// and the trim view's windows as the registry's SessionTrimViewOpener.
void installSessionDetailsOpeners(runtime::ServiceRegistry &registry);

} // namespace tavrolo::training_details_view
