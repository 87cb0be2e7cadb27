#pragma once

#include "data/database/database_fwd.h"
#include "features/routes/route_plan.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::training {
class UuidGenerator;
}

namespace tavrolo::routes {

/// Where route plans are kept. Every operation first waits for the one-time import of the
/// legacy plans and fails with its error or the database's.
class RoutePlanRepository
{
public:
    virtual ~RoutePlanRepository() = default;

    /// Latest start date first, then by id.
    [[nodiscard]] virtual QCoro::Task<std::vector<RoutePlan>> getPlansForRoute(QString routeId) = 0;
    /// Every plan, in the same order.
    [[nodiscard]] virtual QCoro::Task<std::vector<RoutePlan>> getAllPlans() = 0;
    /// Stores the plan (a new id for an empty one; stamps its times) and returns what was stored.
    [[nodiscard]] virtual QCoro::Task<RoutePlan> savePlan(RoutePlan plan) = 0;
    [[nodiscard]] virtual QCoro::Task<void> deletePlan(QString id) = 0;
};

/// The preference that held the plans before the table did.
inline constexpr const char *legacyRoutePlansKey = "tavrolo.route_plans.v1";

/// The plans in the table "route_plans"; imports the legacy preference once.
class SqliteRoutePlanRepository final : public RoutePlanRepository
{
public:
    SqliteRoutePlanRepository(std::shared_ptr<database::TavroloDatabase> database,
                              std::shared_ptr<platform::PreferencesStore> preferences,
                              std::shared_ptr<training::UuidGenerator> uuid = {});
    ~SqliteRoutePlanRepository() override;

    [[nodiscard]] QCoro::Task<std::vector<RoutePlan>> getPlansForRoute(QString routeId) override;
    [[nodiscard]] QCoro::Task<std::vector<RoutePlan>> getAllPlans() override;
    [[nodiscard]] QCoro::Task<RoutePlan> savePlan(RoutePlan plan) override;
    [[nodiscard]] QCoro::Task<void> deletePlan(QString id) override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

/// Registers RoutePlanRepository as a SqliteRoutePlanRepository over the registered database
/// and preferences, created at its first lookup.
void registerRoutePlanRepository(runtime::ServiceRegistry &registry);

} // namespace tavrolo::routes
