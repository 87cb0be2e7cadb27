#pragma once

#include "common/date_time.h"
#include "features/health_services/health_services.h"
#include "tavrolo_ui_library/kit/menu/tavrolo_menu_item.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QWidget;

namespace tavrolo::display_blocks {

/// The views and dialogs the date menu's entries open; installed by the subsystems that own
/// them. An entry whose view is not installed logs that and opens nothing.
struct DateMenuViews
{
    std::function<QWidget *(const health_services::DailyActivitySummary &)> activityDetails{};
    std::function<QWidget *(const health_services::SleepNight &)> sleepDetails{};
    std::function<void(QWidget *context, common::DateTime date)> assignTag{};
    std::function<void(QWidget *context, common::DateTime date)> manualInput{};
};

/// Replaces the installed views; empty functions uninstall them.
void installDateMenuViews(DateMenuViews views);

/// The entries of a day's menu: the date as a disabled heading, one entry per activity summary
/// and per night, then "Assign tag" and "Custom metric manual input".
[[nodiscard]] std::vector<kit::TavroloMenuItem>
dateMenuItems(QWidget *context,
              common::DateTime date,
              const std::vector<health_services::DailyActivitySummary> &summaries,
              const std::vector<health_services::SleepNight> &nights);

/// Loads the day's summaries and long nights through the registered services (none without
/// them) and builds the entries; an empty list when the context is gone by then.
QCoro::Task<std::vector<kit::TavroloMenuItem>>
getTavroloContextMenuItemsDefault(common::DateTime date, QWidget *context);

} // namespace tavrolo::display_blocks
