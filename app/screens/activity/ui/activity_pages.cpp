/*
 * Opens the activity details of a day from three places: a direct builder, the date menu and a
 * command entry point. Each of them ends in a new ActivityDetailsWithQuery. The builder and the
 * menu callback return the widget to their caller, while the command path navigates to it itself.
 */
#include "screens/activity/ui/activity_pages.h"

#include "common/date_time.h"
#include "navigation/command_entry_points.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "screens/activity/ui/activity_details_with_query.h"
#include "screens/common_components/display_blocks/date_menu.h"

namespace tavrolo::activity_ui {

namespace {
// A search hit names the day as ISO text (its calendar day as written), its provider and the
// window's title.
QCoro::Task<void> openActivityEntry(runtime::ServiceRegistry *registry, QStringList arguments)
{
    // Ten characters hold the date part, so "2024-03-05T23:30:00Z" gives 5 March with no time zone
    // conversion. Missing arguments or other text give an invalid date, and nothing opens.
    const QDate day = arguments.isEmpty()
                          ? QDate()
                          : QDate::fromString(arguments.constFirst().left(10), Qt::ISODate);
    if (!day.isValid())
        co_return;
    std::optional<QString> integration;
    // An empty provider counts as none given, so the load is not limited to one provider.
    if (arguments.size() > 1 && !arguments.at(1).isEmpty())
        integration = arguments.at(1);
    const QString title = arguments.size() > 2 ? arguments.at(2) : QStringLiteral("Activity");
    navigation::TavroloNavigator::to(
        new ActivityDetailsWithQuery(
            common::DateTime::local(day.year(), day.month(), day.day()), integration, *registry),
        title);
}
} // namespace

QWidget *activityDetailsForDay(QDate day, runtime::ServiceRegistry &registry)
{
    return new ActivityDetailsWithQuery(
        common::DateTime::local(day.year(), day.month(), day.day()), std::nullopt, registry);
}

void registerActivityPages(runtime::ServiceRegistry &registry)
{
    // Both callbacks copy this pointer and run after this function has returned, so the registry
    // has to outlive them.
    runtime::ServiceRegistry *services = &registry;
    display_blocks::installActivityDetailsEntry(
        registry, [services](const health_services::DailyActivitySummary &summary) -> QWidget * {
            return new ActivityDetailsWithQuery(summary.date, summary.integration, *services);
        });
    registry.put(std::make_shared<navigation::CommandEntryPoint>(
                     navigation::CommandEntryPoint{[services](QWidget *, QStringList arguments) {
                         return openActivityEntry(services, std::move(arguments));
                     }}),
                 QString::fromLatin1(navigation::entry_points::activityDetails));
}

} // namespace tavrolo::activity_ui
