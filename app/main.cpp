#include "common/system_time_zone.h"
#include "runtime/service_registry.h"
#include "shell/app_entry.h"
#include "shell/guarded_application.h"
#include "shell/main_window.h"

int main(int argc, char **argv)
{
    tavrolo::common::pinSystemTimeZone();
    tavrolo::shell::GuardedApplication app(argc, argv);
    tavrolo::shell::prepareApplication();

    auto window = tavrolo::shell::startApplication(QApplication::arguments());
    window->show();
    const int code = QApplication::exec();
    tavrolo::runtime::ServiceRegistry::instance().deleteAll();
    return code;
}
