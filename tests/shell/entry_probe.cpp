// The entry's steps before the application object: the arguments, and a second instance's
// forwarding of a link. A process that forwarded, or whose link was refused, ends with 0 as the
// application does; one that would start normally prints its entry arguments as a JSON array
// and ends with 3.
#include "platform/instance_link.h"
#include "shell/app_entry.h"

#include <nlohmann/json.hpp>

#include <cstdio>

int main(int argc, char **argv)
{
    const QStringList arguments = tavrolo::shell::entryArguments(argc, argv);
    if (tavrolo::shell::forwardDeepLinkToRunningInstance(
            tavrolo::shell::entryArgumentBytes(argc, argv),
            *tavrolo::platform::createLocalInstanceLink())
        != tavrolo::shell::EntryLinkOutcome::start)
        return 0;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString &argument : arguments)
        list.push_back(argument.toStdString());
    std::fputs(list.dump().c_str(), stdout);
    return 3;
}
