/*
 * Fills the registry with the services that commands look up and records what is then asked of
 * them. The registry is shared, so whatever a test registers while a CommandServicesFixture lives
 * is dropped when that fixture is destroyed. The recording fakes answer without suspending, so
 * their lists are up to date as soon as a call has been made. Time moves only when a test advances
 * the fixture's manual clock.
 */
#pragma once

#include "features/dashboard/dashboard_use_cases.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/integration_services.h"
#include "navigation/command_entry_points.h"
#include "navigation/dashboard_dialogs.h"
#include "navigation/main_navigation_controller.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/dashboard/ui/dashboard_delete_dialog.h"
#include "screens/dashboard/ui/dashboard_rename_dialog.h"
#include "support/event_turns.h"
#include "tests/features/home/fake_dashboard_repository.h"

#include <QSet>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::navigation::testing {

/// A home page controller over stored dashboards of the given names, loaded, and a main
/// navigation controller, both in the registry; the shared clock is a manual one.
class CommandServicesFixture
{
public:
    explicit CommandServicesFixture(std::vector<QString> dashboards = {})
    {
        runtime::Clock::setShared(clock);
        for (std::size_t i = 0; i < dashboards.size(); ++i) {
            dashboard::Dashboard row;
            row.name = dashboards[i];
            // Ids follow the position, not the name, so two dashboards both named "A" stay apart
            // as id-0 and id-1.
            row.id = QStringLiteral("id-%1").arg(i);
            repository->rows.push_back(row);
        }
        auto &registry = runtime::ServiceRegistry::instance();
        home::testing::putDashboardUseCases(registry, repository);
        // Built after the rows are stored and the use cases registered, so that a load it starts
        // finds both.
        home = std::make_shared<home::HomePageController>(registry, clock);
        registry.put(home);
        navigation = std::make_shared<MainNavigationController>(registry, clock);
        registry.put(navigation);
        registry.put(std::make_shared<DashboardDialogs>(
            DashboardDialogs{.rename = &dashboard::DashboardRenameDialog::show,
                             .confirmDelete = &dashboard::DashboardDeleteDialog::show}));
        // Loading runs in coroutines that need several event turns. This is a fixed number of
        // turns, not a wait for a condition.
        for (int i = 0; i < 20; ++i)
            tavrolo::testing::settleEvents();
    }

    ~CommandServicesFixture()
    {
        // The registry is emptied while the members are still alive. They go afterwards in reverse
        // order: the controllers first, then the repository and the clock they were built on.
        runtime::ServiceRegistry::instance().deleteAll();
        runtime::Clock::setShared(nullptr);
    }

    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<home::testing::FakeDashboardRepository> repository =
        std::make_shared<home::testing::FakeDashboardRepository>();
    std::shared_ptr<home::HomePageController> home;
    std::shared_ptr<MainNavigationController> navigation;
};

/// Connection checks that answer from a set of names and record the syncs asked for.
class FakeIntegrationConnections final : public integrations::IntegrationConnections
{
public:
    explicit FakeIntegrationConnections(QSet<QString> connected)
        : connected(std::move(connected))
    {}

    // The name must match exactly, case included. A question is recorded whatever its answer.
    QCoro::Task<bool> isIntegrationActive(integrations::Integration integration) override
    {
        checks.push_back(integration.name);
        co_return connected.contains(integration.name);
    }

    // The order is that of a QSet, which is unspecified, so callers must not rely on it.
    QCoro::Task<std::vector<integrations::Integration>> getActiveIntegrations() override
    {
        std::vector<integrations::Integration> active;
        for (const QString &name : connected)
            active.push_back({name});
        co_return active;
    }

    QCoro::Task<void> syncOAuthAndLocalIntegrations(std::vector<integrations::Integration> list,
                                                    integrations::SyncRange range) override
    {
        // Keeps how many integrations were asked for, not which ones.
        syncs.push_back({list.size(), range});
        co_return;
    }

    QSet<QString> connected;
    std::vector<QString> checks;
    std::vector<std::pair<std::size_t, integrations::SyncRange>> syncs;
};

inline QStringList commandNames(const std::vector<CommandRef> &commands)
{
    QStringList names;
    for (const CommandRef &command : commands)
        names << command->name;
    return names;
}

/// Registers an entry point that records the arguments of each call.
inline std::shared_ptr<std::vector<QStringList>> recordEntryPoint(const char *tag)
{
    // Shared between the caller and the entry point, so the calls stay readable after the registry
    // lets the entry point go.
    auto calls = std::make_shared<std::vector<QStringList>>();
    runtime::ServiceRegistry::instance().put(
        std::make_shared<CommandEntryPoint>(
            CommandEntryPoint{[calls](QWidget *, QStringList arguments) -> QCoro::Task<void> {
                calls->push_back(arguments);
                co_return;
            }}),
        QString::fromLatin1(tag));
    return calls;
}

} // namespace tavrolo::navigation::testing
