#pragma once

namespace tavrolo::common {

/// Where the user is taken after a soft restart.
enum class AppRestartReturnTo { None, SettingsBackup };

} // namespace tavrolo::common
