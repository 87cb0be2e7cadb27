#pragma once

#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"

#include <QStringList>

namespace tavrolo::testing {

/// Closes every in-app detail window of the registered window manager, hidden ones included, as
/// their close buttons do: how many it closed (none without a window manager).
inline qsizetype closeAllDetailWindows()
{
    const auto windows =
        runtime::ServiceRegistry::instance().tryFind<navigation::TavroloWindowManagerController>();
    if (!windows)
        return 0;
    QStringList ids;
    for (const auto &window : windows->windows()())
        ids << window.id;
    for (const QString &id : ids)
        windows->removeDetailViewWindowById(id);
    return ids.size();
}

} // namespace tavrolo::testing
