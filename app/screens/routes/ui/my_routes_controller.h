#pragma once

#include "data/database/database_fwd.h"
#include "data/database/saved_routes_table.h"
#include "features/training/model/time_series.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::routes {

/// The state behind the saved-routes list: the routes newest first, their match counts and the
/// selected route with its points for the preview map.
class MyRoutesController final : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    using SampleStoreLookup = std::function<std::shared_ptr<samplestore::AbstractDuckDbService>()>;

    /// `sampleStore` finds the store at each points read; by default in the service registry.
    explicit MyRoutesController(std::shared_ptr<database::TavroloDatabase> database,
                                SampleStoreLookup sampleStore = {},
                                QObject *parent = nullptr);

    /// Starts the first load.
    void onInit() override;

    /// Reloads routes and counts and selects the newest route. Never throws: a failure ends
    /// up in errorMessage().
    QCoro::Task<void> loadRoutes();
    /// Shows the route's points, read once per load. Throws the sample store's error.
    QCoro::Task<void> selectRoute(QString routeId);

    [[nodiscard]] runtime::Rx<std::vector<database::SavedRoute>> &routes() { return m_routes; }

    [[nodiscard]] runtime::Rx<std::map<QString, int>> &matchCounts() { return m_matchCounts; }

    [[nodiscard]] runtime::Rx<bool> &isLoading() { return m_isLoading; }

    [[nodiscard]] runtime::Rx<QString> &errorMessage() { return m_errorMessage; }

    [[nodiscard]] runtime::Rx<std::optional<QString>> &selectedRouteId()
    {
        return m_selectedRouteId;
    }

    [[nodiscard]] runtime::Rx<std::vector<training::Coordinate>> &selectedRoutePoints()
    {
        return m_selectedRoutePoints;
    }

    [[nodiscard]] runtime::Rx<bool> &isLoadingPoints() { return m_isLoadingPoints; }

private:
    QCoro::Task<void> readRoutesAndSelect();
    /// Selects the route and shows its cached or freshly read points.
    QCoro::Task<void> showRoute(QString routeId);

    std::shared_ptr<database::TavroloDatabase> m_database;
    SampleStoreLookup m_sampleStore;
    runtime::Rx<std::vector<database::SavedRoute>> m_routes;
    runtime::Rx<std::map<QString, int>> m_matchCounts;
    runtime::Rx<bool> m_isLoading{true};
    runtime::Rx<QString> m_errorMessage;
    runtime::Rx<std::optional<QString>> m_selectedRouteId;
    runtime::Rx<std::vector<training::Coordinate>> m_selectedRoutePoints;
    runtime::Rx<bool> m_isLoadingPoints{false};
    /// Emptied by every load, so an edited route shows its new points.
    std::map<QString, std::vector<training::Coordinate>> m_pointsCache;
};

} // namespace tavrolo::routes
