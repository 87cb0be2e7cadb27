#pragma once

#include "runtime/runtime_fwd.h"

namespace tavrolo::sleep_ui {

/// Installs the ways to a night: the nights a dashboard's sleep table opens, the recent-sleep
/// card, the date menu's "Open <provider> sleep" entries and the command palette's sleep hits
/// (the command entry point "sleepDetails"). The night pages read through the registered
/// sleep services.
void registerSleepPages(runtime::ServiceRegistry &registry);

} // namespace tavrolo::sleep_ui
