#pragma once

#include "runtime/runtime_fwd.h"

class QWidget;

namespace tavrolo::settings_ui {

/// Installs the settings' restore offer over the window: the phone flow below the mobile
/// width, the desktop dialog above it, both over the registered cloud drive's backups (none
/// registered: a drive without backups).
void installRestoreBackupOffer(runtime::ServiceRegistry &registry, QWidget *window);

} // namespace tavrolo::settings_ui
