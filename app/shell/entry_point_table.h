#pragma once

#include "runtime/runtime_fwd.h"

namespace tavrolo::shell {

/// Registers every screen the command palette, the top bar, the sidebar and the add sheet open
/// by entry point, one row per screen whose implementation this application has. A tag without
/// a row stays unregistered, and the controls that run it are not offered.
void registerCommandEntryPoints(runtime::ServiceRegistry &registry);

} // namespace tavrolo::shell
