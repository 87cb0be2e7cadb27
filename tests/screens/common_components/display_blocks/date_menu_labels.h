#pragma once

#include "common/date_time.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/date_menu.h"
#include "support/await_task.h"

#include <QStringList>
#include <QWidget>

namespace tavrolo::testing {

/// The labels of the entries the registry's date menu of the day offers, opened over a window of
/// its own.
inline QStringList dateMenuLabels(const common::DateTime &day, runtime::ServiceRegistry &registry)
{
    QWidget context;
    const auto items =
        awaitTask(display_blocks::getTavroloContextMenuItemsDefault(day, &context, registry));
    QStringList labels;
    for (const auto &item : items)
        labels << item.label;
    return labels;
}

} // namespace tavrolo::testing
