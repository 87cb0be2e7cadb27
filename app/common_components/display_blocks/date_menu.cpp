/*
 * Builds a day's menu and ties its entries to views that other subsystems install at run time. The
 * coroutine loads the day's records, and dateMenuItems turns them into items whose actions open a
 * page or a dialog. The installed views are one shared object without a lock, so install them,
 * build menus and run actions on the same thread. Page entries copy their view function when the
 * menu is built; dialog entries look theirs up when chosen.
 */
#include "common_components/display_blocks/date_menu.h"

#include "common_components/datetime/date_format_helper.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "shell/navigation/tavrolo_navigator.h"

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

// Made at first use, so an installation works however early in the start-up it runs.
DateMenuViews &installedViews()
{
    static DateMenuViews views;
    return views;
}

QString pickText(const QString &english, const QString &finnish)
{
    return l10n::L10n::pick(english, finnish);
}

void logMissing(const char *what)
{
    logging::getLogger().warning(QStringLiteral("No view is installed for ") + QLatin1String(what));
}

/// Opens the page made by `make` titled `title`, or logs that no view is installed.
template<typename Record>
std::function<void()> pageOpener(const std::function<QWidget *(const Record &)> &make,
                                 Record record,
                                 QString title,
                                 const char *what)
{
    // The action owns copies of the function and the record, so it can run long after the vectors
    // the menu was built from are gone. A view installed in the meantime reaches only menus built
    // later.
    return [make, record = std::move(record), title = std::move(title), what] {
        if (!make)
            return logMissing(what);
        // The page widget is made only now, when the entry is chosen; building the menu creates no
        // pages.
        navigation::TavroloNavigator::to(make(record), title);
    };
}

// Takes a pointer to the member instead of the function itself, which puts off the lookup until
// the entry is chosen: a dialog installed after the menu was built still opens.
std::function<void()>
dialogOpener(std::function<void(QWidget *, common::DateTime)> DateMenuViews::*member,
             QWidget *context,
             common::DateTime date,
             const char *what)
{
    // The menu may outlive the widget it was opened from. QPointer turns null when that widget is
    // destroyed, so the check below stops the action before a dangling pointer reaches the dialog.
    return [member, context = QPointer<QWidget>(context), date, what] {
        const auto &open = installedViews().*member;
        if (!open || !context)
            return logMissing(what);
        open(context, date);
    };
}

} // namespace

void installDateMenuViews(DateMenuViews views)
{
    installedViews() = std::move(views);
}

std::vector<kit::TavroloMenuItem> dateMenuItems(QWidget *context,
                                                common::DateTime date,
                                                const std::vector<DailyActivitySummary> &summaries,
                                                const std::vector<SleepNight> &nights)
{
    const auto format = [](const common::DateTime &value) {
        return datetime::DateFormatHelper::formatDate(value);
    };
    std::vector<kit::TavroloMenuItem> items;
    items.push_back({.icon = calendarIcon, .label = format(date), .enabled = false});
    // Page titles take the date of the record itself, while the heading and the two dialogs use
    // the date the menu was asked for.
    for (const DailyActivitySummary &summary : summaries)
        items.push_back(
            {.icon = activityIcon,
             .label = pickText(
                 QStringLiteral("Open ") + summary.integration + QStringLiteral(" activity"),
                 QStringLiteral("Avaa ") + summary.integration + QStringLiteral(" -aktiivisuus")),
             .action =
                 pageOpener(installedViews().activityDetails,
                            summary,
                            pickText(QStringLiteral("Activity "), QStringLiteral("Aktiivisuus "))
                                + format(summary.date),
                            "activity details")});
    for (const SleepNight &night : nights)
        items.push_back(
            {.icon = sleepIcon,
             .label =
                 pickText(QStringLiteral("Open ") + night.providerLabel + QStringLiteral(" sleep"),
                          QStringLiteral("Avaa ") + night.providerLabel + QStringLiteral(" -uni")),
             .action = pageOpener(installedViews().sleepDetails,
                                  night,
                                  pickText(QStringLiteral("Sleep "), QStringLiteral("Uni "))
                                      + format(night.date),
                                  "sleep details")});
    items.push_back(
        {.icon = tagIcon,
         .label = pickText(QStringLiteral("Assign tag"), QStringLiteral("Määritä tunniste")),
         .action = dialogOpener(&DateMenuViews::assignTag, context, date, "tags")});
    items.push_back(
        {.icon = plusIcon,
         .label = pickText(QStringLiteral("Custom metric manual input"),
                           QStringLiteral("Mukautetun mittarin manuaalinen syöttö")),
         .action = dialogOpener(&DateMenuViews::manualInput, context, date, "manual input")});
    return items;
}

QCoro::Task<std::vector<kit::TavroloMenuItem>>
getTavroloContextMenuItemsDefault(common::DateTime date, QWidget *context)
{
    // The widget may be destroyed while the coroutine is suspended in one of the loads below.
    // After the first co_await use only this guard, never the raw pointer.
    const QPointer<QWidget> guard(context);
    auto &registry = runtime::ServiceRegistry::instance();
    std::vector<DailyActivitySummary> summaries;
    std::vector<SleepNight> nights;
    // The loads run one after the other, and a service that is not registered leaves its list
    // empty, so the menu then has just the heading and the two fixed entries.
    if (auto activity = registry.tryFind<health_services::DailyActivitySummaries>())
        summaries = co_await activity->getDailyActivitySummaryForDate(date);
    // Both ends of the range are the same date, which asks for a single day.
    if (auto sleep = registry.tryFind<health_services::SleepDataAccess>())
        nights = co_await sleep->getSleepForRange(date, date, true);
    if (!guard)
        co_return {};
    co_return dateMenuItems(guard, date, summaries, nights);
}

} // namespace tavrolo::display_blocks
