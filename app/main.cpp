#include "common/system_time_zone.h"
#include "platform/instance_link.h"
#include "platform/instance_lock.h"
#include "shell/app_entry.h"
#include "shell/guarded_application.h"
#include "shell/main_window.h"

#include <chrono>
#include <utility>

int main(int argc, char **argv)
{
    tavrolo::common::pinSystemTimeZone();
    // One instance per home, settled before any application object exists and before any store
    // opens: a later start hands its link, or asks for the window, and ends here; so does one
    // with a link that is malformed or that the running instance cannot take.
    const QStringList arguments = tavrolo::shell::entryArguments(argc, argv);
    const auto outcome =
        tavrolo::shell::claimInstance(tavrolo::shell::entryArgumentBytes(argc, argv),
                                      *tavrolo::platform::createLocalInstanceLink(),
                                      tavrolo::shell::processInstanceLock(),
                                      tavrolo::platform::defaultInstanceLockPath(),
                                      std::chrono::seconds(10));
    if (outcome != tavrolo::shell::EntryLinkOutcome::start)
        return tavrolo::shell::entryExitCode(outcome);

    tavrolo::shell::GuardedApplication app(argc, argv);
    tavrolo::shell::prepareApplication();

    auto window = tavrolo::shell::startApplication(arguments);
    window->show();
    const int code = QApplication::exec();
    tavrolo::shell::shutDownApplication(std::move(window));
    return code;
}
