// The entry's steps before the application object: the arguments, a second instance's forwarding
// of a link and the instance lock of its home. A process that ends there ends with the status
// the application gives; one that would start prints its entry arguments as a JSON array and
// ends with 3, or, with TAVROLO_PROBE_HOLD_MS set, first holds the lock that long (a running
// instance, for another probe to meet).
#include "platform/instance_link.h"
#include "platform/instance_lock.h"
#include "shell/app_entry.h"

#include <QThread>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    const QStringList arguments = tavrolo::shell::entryArguments(argc, argv);
    tavrolo::platform::InstanceLock lock;
    const auto outcome =
        tavrolo::shell::claimInstance(tavrolo::shell::entryArgumentBytes(argc, argv),
                                      *tavrolo::platform::createLocalInstanceLink(),
                                      lock,
                                      tavrolo::platform::defaultInstanceLockPath(),
                                      std::chrono::milliseconds(500));
    if (outcome != tavrolo::shell::EntryLinkOutcome::start)
        return tavrolo::shell::entryExitCode(outcome);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString &argument : arguments)
        list.push_back(argument.toStdString());
    std::fputs(list.dump().c_str(), stdout);
    std::fflush(stdout);
    if (const int hold = qEnvironmentVariableIntValue("TAVROLO_PROBE_HOLD_MS"); hold > 0)
        QThread::msleep(static_cast<unsigned long>(hold));
    return 3;
}
