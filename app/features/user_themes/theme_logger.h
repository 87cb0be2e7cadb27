#pragma once

namespace tavrolo::logging {
class Logger;
}

namespace tavrolo::user_themes {

/// The user-theme code's own console logger, made on first use: it prints in development builds
/// only and never writes to the log files.
[[nodiscard]] logging::Logger &themeLogger();

} // namespace tavrolo::user_themes
