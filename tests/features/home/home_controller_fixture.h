/*
 * Sets up a home page controller over the in-memory repository, a manual clock and a navigation
 * context that records error messages. Tests seed the repository first and then call start(),
 * because the controller is created at its first lookup and loads at once. After that they drive
 * it, let pending events run with settle() and compare the controller's values with the stored
 * rows. Time passes only when a test advances the clock.
 */
#pragma once

#include "authentication/auth_notifier.h"
#include "authentication/fake_auth_repository.h"
#include "common/navigation_context.h"
#include "fake_dashboard_repository.h"
#include "features/dashboard/dashboard_use_cases.h"
#include "features/home/home_page_controller.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::home::testing {

using dashboard::Dashboard;

// Keeps error messages as "title: message" for comparison; success and info messages are dropped,
// so a test cannot see them here.
class RecordingNavigationContext final : public common::NavigationContext
{
public:
    [[nodiscard]] bool isMounted() const override { return true; }

    [[nodiscard]] double logicalWidth() const override { return width; }

    QCoro::Task<void> showErrorSnackbar(QString title, QString message) override
    {
        shown.push_back(title + QStringLiteral(": ") + message);
        co_return;
    }

    QCoro::Task<void> showSuccessSnackbar(QString, QString) override { co_return; }

    QCoro::Task<void> showInfoSnackbar(QString, QString) override { co_return; }

    QStringList shown;
    // Wide enough for twelve grid columns.
    double width = 1320;
};

inline Dashboard stored(const char *name, const char *id)
{
    Dashboard row;
    row.name = QString::fromUtf8(name);
    row.id = QString::fromUtf8(id);
    return row;
}

class HomePageControllerTest : public ::testing::Test
{
protected:
    HomePageControllerTest()
    {
        // The repository's lookups sleep on the shared clock and the controller gets the same
        // object, so one advance() moves both.
        runtime::Clock::setShared(clock);
        putDashboardUseCases(registry, repository);
        registry.put<common::NavigationContext>(context);
        registry.lazyPut<HomePageController>(
            [this] { return std::make_shared<HomePageController>(registry, clock); });
    }

    ~HomePageControllerTest() override
    {
        // The services go while the shared clock and the members they use still exist.
        registry.deleteAll();
        runtime::Clock::setShared(nullptr);
    }

    // Created at the first lookup, which loads the dashboards.
    HomePageController &start()
    {
        auto &controller = *registry.find<HomePageController>();
        settle();
        return controller;
    }

    void settle()
    {
        // One turn may only resume one step of a chain of coroutines, so several are run.
        for (int i = 0; i < 20; ++i)
            tavrolo::testing::settleEvents();
    }

    std::vector<QString> storedNames() const
    {
        std::vector<QString> names;
        for (const auto &row : repository->rows)
            names.push_back(row.name);
        return names;
    }

    tavrolo::testing::LogCapture log;
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<FakeDashboardRepository> repository =
        std::make_shared<FakeDashboardRepository>();
    std::shared_ptr<RecordingNavigationContext> context =
        std::make_shared<RecordingNavigationContext>();
    // Declared last and so destroyed first, before the repository and context it refers to.
    runtime::ServiceRegistry registry;
};

} // namespace tavrolo::home::testing
