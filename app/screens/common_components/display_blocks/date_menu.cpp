/*
 * Builds the context menu of one date from functions kept in a DateMenuEntries record in the
 * service registry. The install functions fill one slot each, and an empty slot means that its
 * entry is left out. getTavroloContextMenuItemsDefault loads the day's records for the installed
 * entries and passes them to dateMenuItems, which reads the slots again and makes the items. Each
 * action owns copies of its function and data, so it still works after the lists and the slots
 * have changed.
 */
#include "screens/common_components/display_blocks/date_menu.h"

#include "common_components/datetime/date_format_helper.h"
#include "l10n/l10n.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/owned_slots.h"
#include "ui_kit/kit/menu/menu_anchor.h"

#include <QPointer>

namespace tavrolo::display_blocks {
namespace {

using health_services::DailyActivitySummary;
using health_services::SleepNight;

constexpr kit::Icon calendarIcon{0xE063};
constexpr kit::Icon activityIcon{0xE038};
constexpr kit::Icon sleepIcon{0xE2C1};
constexpr kit::Icon tagIcon{0xE17F};
constexpr kit::Icon plusIcon{0xE13D};

// Gives the registry's own record for writing; the readers below take a copy through
// ownedSlotsOrEmpty instead.
DateMenuEntries &entriesOf(runtime::ServiceRegistry &registry)
{
    return runtime::ownedSlots<DateMenuEntries>(registry);
}

QString pickText(const QString &english, const QString &finnish)
{
    return l10n::L10n::pick(english, finnish);
}

/// Opens the page made by `make` titled `title`.
template<typename Record>
std::function<void()>
pageOpener(std::function<QWidget *(const Record &)> make, Record record, QString title)
{
    // The closure owns the record because the vector it came from may be gone when the entry is
    // pressed. The page is made on the press, so an entry that is not chosen builds none.
    return [make = std::move(make), record = std::move(record), title = std::move(title)] {
        navigation::TavroloNavigator::to(make(record), title);
    };
}

/// Opens the date's dialog on the menu's widget, or on its window once that has gone.
std::function<void()> dialogOpener(DateDialog open, QWidget *context, common::DateTime date)
{
    // Holding the bare context pointer could leave it dangling by the time of the press. When the
    // anchor finds no widget at all, the press does nothing.
    return [open = std::move(open), anchor = kit::MenuAnchor(context), date] {
        if (QWidget *at = anchor.widget())
            open(at, date);
    };
}

} // namespace

// Replaces any view already in the slot. A menu built earlier keeps the function it copied, so the
// change shows from the next call of dateMenuItems.
void installActivityDetailsEntry(runtime::ServiceRegistry &registry, ActivityDetailsView view)
{
    entriesOf(registry).activityDetails = std::move(view);
}

void installSleepDetailsEntry(runtime::ServiceRegistry &registry, SleepDetailsView view)
{
    entriesOf(registry).sleepDetails = std::move(view);
}

void installAssignTagEntry(runtime::ServiceRegistry &registry, DateDialog open)
{
    entriesOf(registry).assignTag = std::move(open);
}

void installManualInputEntry(runtime::ServiceRegistry &registry, DateDialog open)
{
    entriesOf(registry).manualInput = std::move(open);
}

void removeDateMenuEntry(runtime::ServiceRegistry &registry, DateMenuEntry entry)
{
    DateMenuEntries &views = entriesOf(registry);
    // There is no default case, so compilers that warn about unhandled enumerators can point here
    // when DateMenuEntry grows.
    switch (entry) {
    case DateMenuEntry::activityDetails:
        views.activityDetails = {};
        return;
    case DateMenuEntry::sleepDetails:
        views.sleepDetails = {};
        return;
    case DateMenuEntry::assignTag:
        views.assignTag = {};
        return;
    case DateMenuEntry::manualInput:
        views.manualInput = {};
        return;
    }
}

bool isDateMenuEntryInstalled(runtime::ServiceRegistry &registry, DateMenuEntry entry)
{
    // Asking changes nothing in the registry: this is a copy, and a std::function converts to true
    // only while it holds a target.
    const DateMenuEntries views = runtime::ownedSlotsOrEmpty<DateMenuEntries>(registry);
    switch (entry) {
    case DateMenuEntry::activityDetails:
        return static_cast<bool>(views.activityDetails);
    case DateMenuEntry::sleepDetails:
        return static_cast<bool>(views.sleepDetails);
    case DateMenuEntry::assignTag:
        return static_cast<bool>(views.assignTag);
    case DateMenuEntry::manualInput:
        return static_cast<bool>(views.manualInput);
    }
    // Reached only by a value outside the enumerators, which counts as not installed.
    return false;
}

std::vector<kit::TavroloMenuItem> dateMenuItems(runtime::ServiceRegistry &registry,
                                                QWidget *context,
                                                common::DateTime date,
                                                const std::vector<DailyActivitySummary> &summaries,
                                                const std::vector<SleepNight> &nights)
{
    const auto format = [](const common::DateTime &value) {
        return datetime::DateFormatHelper::formatDate(value);
    };
    // One copy serves the whole build, so the tests and the actions below see the same set of
    // entries.
    const DateMenuEntries views = runtime::ownedSlotsOrEmpty<DateMenuEntries>(registry);
    std::vector<kit::TavroloMenuItem> items;
    // The heading goes in first and unconditionally, which is why a size of 1 at the end means
    // that nothing can be acted on.
    items.push_back({.icon = calendarIcon, .label = format(date), .enabled = false});
    if (views.activityDetails) {
        // Two summaries for the day give two entries, told apart by their integration: "A" reads
        // "Open A activity" or "Avaa A -aktiivisuus". The page title takes the summary's own date,
        // not the menu's.
        for (const DailyActivitySummary &summary : summaries)
            items.push_back({.icon = activityIcon,
                             .label = pickText(QStringLiteral("Open ") + summary.integration
                                                   + QStringLiteral(" activity"),
                                               QStringLiteral("Avaa ") + summary.integration
                                                   + QStringLiteral(" -aktiivisuus")),
                             .action = pageOpener(views.activityDetails,
                                                  summary,
                                                  pickText(QStringLiteral("Activity "),
                                                           QStringLiteral("Aktiivisuus "))
                                                      + format(summary.date))});
    }
    if (views.sleepDetails) {
        // Works as for the summaries, with the provider's label in the entry and the night's own
        // date in the title.
        for (const SleepNight &night : nights)
            items.push_back(
                {.icon = sleepIcon,
                 .label = pickText(
                     QStringLiteral("Open ") + night.providerLabel + QStringLiteral(" sleep"),
                     QStringLiteral("Avaa ") + night.providerLabel + QStringLiteral(" -uni")),
                 .action = pageOpener(views.sleepDetails,
                                      night,
                                      pickText(QStringLiteral("Sleep "), QStringLiteral("Uni "))
                                          + format(night.date))});
    }
    // This entry and the next need no loaded records, so they also appear on a day without data.
    if (views.assignTag)
        items.push_back(
            {.icon = tagIcon,
             .label = pickText(QStringLiteral("Assign tag"), QStringLiteral("Määritä tunniste")),
             .action = dialogOpener(views.assignTag, context, date)});
    if (views.manualInput)
        items.push_back(
            {.icon = plusIcon,
             .label = pickText(QStringLiteral("Custom metric manual input"),
                               QStringLiteral("Mukautetun mittarin manuaalinen syöttö")),
             .action = dialogOpener(views.manualInput, context, date)});
    // The heading alone acts on nothing: no menu.
    if (items.size() == 1)
        items.clear();
    // Two summaries, one night and both dialogs give 1 + 2 + 1 + 2 = 6 items.
    return items;
}

// The registry is held by reference across the waits, so it has to outlive the task.
QCoro::Task<std::vector<kit::TavroloMenuItem>> getTavroloContextMenuItemsDefault(
    common::DateTime date, QWidget *context, runtime::ServiceRegistry &registry)
{
    // The context can be deleted while the task is suspended; a raw pointer would not show that.
    const QPointer<QWidget> guard(context);
    std::vector<DailyActivitySummary> summaries;
    std::vector<SleepNight> nights;
    // Only what an installed entry opens is loaded.
    if (auto activity = registry.tryFind<health_services::DailyActivitySummaries>();
        activity && isDateMenuEntryInstalled(registry, DateMenuEntry::activityDetails))
        summaries = co_await activity->getDailyActivitySummaryForDate(date);
    // Starts only after the activity load has finished. The date is both ends of the range, so a
    // single day is asked for.
    if (auto sleep = registry.tryFind<health_services::SleepDataAccess>();
        sleep && isDateMenuEntryInstalled(registry, DateMenuEntry::sleepDetails))
        nights = co_await sleep->getSleepForRange(date, date, true);
    // Tested after both waits, since either of them may outlast the widget.
    if (!guard)
        co_return {};
    // The slots are read again here: an entry removed during the waits is left out, and an
    // activity or sleep entry installed meanwhile finds an empty list and adds nothing.
    co_return dateMenuItems(registry, guard, date, summaries, nights);
}

} // namespace tavrolo::display_blocks
