/*
 * Keeps dashboards in a plain vector behind the abstract repository, so tests can seed the rows,
 * run controllers over them and inspect the vector afterwards. The flags and delays are read when
 * a call runs, which lets a test switch failures on and off halfway through. Rows are keyed by id,
 * and names may repeat. A helper registers the one object under its abstract type and builds the
 * four use cases over it.
 */
#pragma once

#include "features/dashboard/dashboard_repository.h"
#include "features/dashboard/dashboard_use_cases.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <QMap>

#include <algorithm>
#include <stdexcept>

namespace tavrolo::home::testing {

/// Dashboards in memory; loads, lookups and saves can be made to fail, and lookups of a name
/// can be made to take a while on the shared clock.
class FakeDashboardRepository final : public dashboard::AbstractDashboardRepository
{
public:
    std::vector<dashboard::Dashboard> rows;
    bool failLoads = false;
    bool failSaves = false;
    QMap<QString, std::chrono::milliseconds> lookupDelays;

    QCoro::Task<std::vector<dashboard::Dashboard>> loadDashboards() override
    {
        if (failLoads)
            throw std::runtime_error("disk gone");
        // Sorting a copy keeps the insertion order of rows, so tests can index it. Names differing
        // only in case tie, and the stable sort leaves ties as stored: Run, run, Run come back in
        // that order.
        auto sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
            return a.name.toLower() < b.name.toLower();
        });
        co_return sorted;
    }

    QCoro::Task<void> saveDashboards(std::vector<dashboard::Dashboard> dashboards) override
    {
        for (auto &each : dashboards)
            co_await saveSingleDashboard(each);
    }

    QCoro::Task<void> saveSingleDashboard(dashboard::Dashboard dashboard) override
    {
        if (failSaves)
            throw std::runtime_error("disk full");
        const auto found = std::find_if(
            rows.begin(), rows.end(), [&](const auto &row) { return row.id == dashboard.id; });
        // A known id is overwritten in place and keeps its index; a new id is appended.
        if (found == rows.end())
            rows.push_back(dashboard);
        else
            *found = dashboard;
        co_return;
    }

    QCoro::Task<bool> deleteDashboard(QString id) override
    {
        const auto before = rows.size();
        std::erase_if(rows, [&id](const auto &row) { return row.id == id; });
        co_return rows.size() != before;
    }

    QCoro::Task<void> replaceDashboard(QString oldId, dashboard::Dashboard replacement) override
    {
        (void)co_await deleteDashboard(oldId);
        // The old row is already erased here, so a replacement with the same id is appended and
        // ends up last.
        co_await saveSingleDashboard(replacement);
    }

    QCoro::Task<std::optional<dashboard::Dashboard>> getDashboardByName(QString name) override
    {
        const auto delay = lookupDelays.value(name, std::chrono::milliseconds(0));
        co_await runtime::Clock::shared()->sleep(delay);
        // The search starts after the sleep, so it sees rows saved meanwhile. Names must match
        // exactly, case included.
        for (const auto &row : rows) {
            if (row.name == name)
                co_return row;
        }
        co_return std::nullopt;
    }
};

/// The repository in the registry with the dashboard use cases over it, as start-up registers
/// them, without a remote store.
inline void putDashboardUseCases(runtime::ServiceRegistry &registry,
                                 const std::shared_ptr<FakeDashboardRepository> &repository)
{
    const auto policy = std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr);
    registry.put<dashboard::AbstractDashboardRepository>(repository);
    registry.put(
        std::make_shared<dashboard::SyncDashboardsUseCase>(repository, repository, policy));
    registry.put(std::make_shared<dashboard::SaveDashboardUseCase>(repository, repository, policy));
    registry.put(
        std::make_shared<dashboard::UpdateDashboardUseCase>(repository, repository, policy));
    registry.put(
        std::make_shared<dashboard::DeleteDashboardUseCase>(repository, repository, policy));
}

} // namespace tavrolo::home::testing
