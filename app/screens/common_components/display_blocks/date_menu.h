#pragma once

#include "common/date_time.h"
#include "features/health_services/health_services.h"
#include "runtime/runtime_fwd.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QWidget;

namespace tavrolo::display_blocks {

/// The date menu's entries. Each is installed, and removed, by the subsystem that owns what it
/// opens; the menu lists only the installed ones, and nobody's install touches another's.
enum class DateMenuEntry {
    /// "Open <integration> activity", one per summary of the day.
    activityDetails,
    /// "Open <provider> sleep", one per night of the day.
    sleepDetails,
    /// "Assign tag".
    assignTag,
    /// "Custom metric manual input".
    manualInput,
};

/// The page an activity or sleep entry opens.
using ActivityDetailsView = std::function<QWidget *(const health_services::DailyActivitySummary &)>;
using SleepDetailsView = std::function<QWidget *(const health_services::SleepNight &)>;
/// The dialog an entry of the date opens.
using DateDialog = std::function<void(QWidget *context, common::DateTime date)>;

/// The installed entries, one slot per owner: a service of the registry that the menu reads.
struct DateMenuEntries
{
    ActivityDetailsView activityDetails{};
    SleepDetailsView sleepDetails{};
    DateDialog assignTag{};
    DateDialog manualInput{};
};

/// Installs one owner's entry in the registry's entries; an empty function removes it.
void installActivityDetailsEntry(runtime::ServiceRegistry &registry, ActivityDetailsView view);
void installSleepDetailsEntry(runtime::ServiceRegistry &registry, SleepDetailsView view);
void installAssignTagEntry(runtime::ServiceRegistry &registry, DateDialog open);
void installManualInputEntry(runtime::ServiceRegistry &registry, DateDialog open);

/// Removes one owner's entry; the others stay.
void removeDateMenuEntry(runtime::ServiceRegistry &registry, DateMenuEntry entry);

[[nodiscard]] bool isDateMenuEntryInstalled(runtime::ServiceRegistry &registry,
                                            DateMenuEntry entry);

/// The entries of a day's menu: the date as a disabled heading, one entry per activity summary
/// and per night, then "Assign tag" and "Custom metric manual input", each only while its
/// owner has installed it in the registry. Without any installed entry to act on, none at all
/// (no menu).
[[nodiscard]] std::vector<kit::TavroloMenuItem>
dateMenuItems(runtime::ServiceRegistry &registry,
              QWidget *context,
              common::DateTime date,
              const std::vector<health_services::DailyActivitySummary> &summaries,
              const std::vector<health_services::SleepNight> &nights);

/// Loads the day's summaries and long nights through the registry's services (none without
/// them, or without the entry that opens them) and builds the entries; an empty list when the
/// context is gone by then.
QCoro::Task<std::vector<kit::TavroloMenuItem>> getTavroloContextMenuItemsDefault(
    common::DateTime date, QWidget *context, runtime::ServiceRegistry &registry);

} // namespace tavrolo::display_blocks
