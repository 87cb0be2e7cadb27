/*
 * Puts the ways to open a night into the service registry: two source objects, a function for the
 * date menu and a named command entry. They keep a pointer or reference to the registry and pass
 * it to the widgets they make later, so the registry must outlive them. The stored nights are read
 * before their widget is offered, while the menu and the command pass just an id and an optional
 * integration to a view with a query.
 */
#include "screens/sleep/ui/sleep_pages.h"

#include "features/sleep/sleep_queries.h"
#include "features/sleep/sleep_services.h"
#include "navigation/command_entry_points.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/date_menu.h"
#include "screens/home/dashboard_widget/entity_widget_contents.h"
#include "screens/home/dashboard_widget/widget_data_point_opener.h"
#include "screens/sleep/ui/sleep_card.h"
#include "screens/sleep/ui/sleep_details.h"

namespace tavrolo::sleep_ui {

namespace {

class StoredNights final : public home::SleepDetailsSource
{
public:
    explicit StoredNights(runtime::ServiceRegistry &registry)
        : m_registry(registry)
    {}

    QCoro::Task<std::optional<Night>> loadNight(QString id) override
    {
        return load(&m_registry, std::move(id));
    }

private:
    // Holds no reference to this source: the registry may drop it while the read runs.
    static QCoro::Task<std::optional<Night>> load(runtime::ServiceRegistry *registry, QString id)
    {
        // The id was taken by value and lives in the coroutine's frame, so it stays valid while
        // the read is suspended.
        const auto services = registry->find<sleep::SleepServices>();
        const std::optional<sleep::Sleep> night = co_await sleep::getSleepById(*services, id);
        if (!night)
            co_return std::nullopt;
        // The widget is not built yet: each call of details makes a new one, without a parent,
        // from the captured night. The registry must still be alive at that call.
        co_return Night{.date = (*night)->date, .details = [registry, night = *night] {
                            return static_cast<QWidget *>(new SleepDetails(night, *registry));
                        }};
    }

    runtime::ServiceRegistry &m_registry;
};

class LastNightCard final : public home::RecentSleepCardSource
{
public:
    explicit LastNightCard(runtime::ServiceRegistry &registry)
        : m_registry(registry)
    {}

    QWidget *buildRecentSleepCard() override { return new SleepCardWithFuture(m_registry); }

private:
    runtime::ServiceRegistry &m_registry;
};

// A search hit names the night's id, its provider and the window's title.
QCoro::Task<void> openSleepEntry(runtime::ServiceRegistry *registry, QStringList arguments)
{
    // Without an id there is nothing to open. The other arguments are optional: ["n1"] opens n1
    // with no integration under the title "Sleep", and ["n1", "", "Night"] opens it with no
    // integration under "Night".
    if (arguments.isEmpty() || arguments.constFirst().isEmpty())
        co_return;
    std::optional<QString> integration;
    if (arguments.size() > 1 && !arguments.at(1).isEmpty())
        integration = arguments.at(1);
    const QString title = arguments.size() > 2 ? arguments.at(2) : QStringLiteral("Sleep");
    navigation::TavroloNavigator::to(
        new SleepDetailsViewWithQuery(arguments.constFirst(), integration, *registry), title);
}

} // namespace

void registerSleepPages(runtime::ServiceRegistry &registry)
{
    // The lambdas below run after this function has returned, so they capture this pointer by
    // value.
    runtime::ServiceRegistry *services = &registry;
    registry.put<home::SleepDetailsSource>(std::make_shared<StoredNights>(registry));
    registry.put<home::RecentSleepCardSource>(std::make_shared<LastNightCard>(registry));
    display_blocks::installSleepDetailsEntry(
        registry, [services](const health_services::SleepNight &night) -> QWidget * {
            std::optional<QString> integration;
            // An empty name becomes "no integration", as in openSleepEntry().
            if (!night.integration.isEmpty())
                integration = night.integration;
            return new SleepDetailsViewWithQuery(night.id, integration, *services);
        });
    registry.put(std::make_shared<navigation::CommandEntryPoint>(
                     navigation::CommandEntryPoint{[services](QWidget *, QStringList arguments) {
                         return openSleepEntry(services, std::move(arguments));
                     }}),
                 QString::fromLatin1(navigation::entry_points::sleepDetails));
}

} // namespace tavrolo::sleep_ui
