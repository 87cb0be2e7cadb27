#include "shell/app_entry.h"

#include "config/tavrolo_config.h"
#include "logging/log_manager.h"
#include "shell/guarded_application.h"
#include "shell/main_window.h"
#include "shell/restart_widget.h"
#include "shell/tavrolo_app.h"
#include "shell/window_arguments.h"

namespace tavrolo::shell {

std::unique_ptr<MainWindow> startApplication(const QStringList &arguments)
{
    const WindowArguments window = parseWindowArguments(arguments);
    (void)config::TavroloConfig::production();
    logging::LogManager::instance().initialize(window.isSecondaryWindow);
    installUncaughtErrorLogging();
    logging::getLogger().info(QStringLiteral("TavroloApp: starting ")
                              + (window.isSecondaryWindow ? QStringLiteral("secondary window")
                                                          : QStringLiteral("main window")));

    auto *root = new RestartWidget([window](QWidget *parent) -> QWidget * {
        return new TavroloApp(window.windowId, window.windowArgs, parent);
    });
    return std::make_unique<MainWindow>(root);
}

} // namespace tavrolo::shell
