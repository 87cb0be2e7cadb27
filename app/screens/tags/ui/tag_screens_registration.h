#pragma once

#include "runtime/runtime_fwd.h"

namespace tavrolo::tags_ui {

/// Registers the assign dialog for the screens that look it up, the palette's tag manager,
/// and installs the table row menu's tag dialog and similar-sessions entries and the date
/// menu's "Assign tag".
void registerTagScreens(runtime::ServiceRegistry &registry);

} // namespace tavrolo::tags_ui
