#include "common/system_time_zone.h"
#include "platform/instance_link.h"
#include "runtime/service_registry.h"
#include "shell/app_entry.h"
#include "shell/guarded_application.h"
#include "shell/main_window.h"

int main(int argc, char **argv)
{
    tavrolo::common::pinSystemTimeZone();
    // A second instance started with a link hands it to the first one and ends here, before
    // any application object exists; so does one whose link the first one cannot take.
    const QStringList arguments = tavrolo::shell::entryArguments(argc, argv);
    if (tavrolo::shell::forwardDeepLinkToRunningInstance(
            tavrolo::shell::entryArgumentBytes(argc, argv),
            *tavrolo::platform::createLocalInstanceLink())
        != tavrolo::shell::EntryLinkOutcome::start)
        return 0;

    tavrolo::shell::GuardedApplication app(argc, argv);
    tavrolo::shell::prepareApplication();

    auto window = tavrolo::shell::startApplication(arguments);
    window->show();
    const int code = QApplication::exec();
    tavrolo::runtime::ServiceRegistry::instance().deleteAll();
    return code;
}
