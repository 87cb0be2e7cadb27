#include "features/user_themes/theme_logger.h"

#include "logging/log_manager.h"
#include "logging/log_outputs.h"

namespace tavrolo::user_themes {

logging::Logger &themeLogger()
{
    static logging::Logger logger(logging::developmentConsoleLevel(),
                                  std::make_shared<logging::ConsoleLogOutput>());
    return logger;
}

} // namespace tavrolo::user_themes
