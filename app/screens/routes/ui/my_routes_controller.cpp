/*
 * Loads the saved routes, their match counts and the selected route's points into observable
 * values. loadRoutes() wraps readRoutesAndSelect() in the loading flag and the error text, and
 * that ends in showRoute() for the first route; selectRoute() goes to showRoute() directly. The
 * coroutines may outlive the controller, so each takes a QPointer to it and checks that after an
 * await before it touches a member again. Points are cached by route id until the next load.
 */
#include "screens/routes/ui/my_routes_controller.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/routes/route_point_store.h"
#include "features/routes/route_data_access.h"
#include "logging/log_manager.h"

#include <QPointer>

namespace tavrolo::routes {

MyRoutesController::MyRoutesController(std::shared_ptr<database::TavroloDatabase> database,
                                       SampleStoreLookup sampleStore,
                                       QObject *parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_sampleStore(std::move(sampleStore))
{
    if (!m_sampleStore) {
        m_sampleStore = [] {
            return runtime::ServiceRegistry::instance()
                .tryFind<samplestore::AbstractDuckDbService>();
        };
    }
}

void MyRoutesController::onInit()
{
    // A QCoro task starts at once and runs on when its handle is dropped, so nothing has to wait
    // for it here.
    auto task = loadRoutes();
    Q_UNUSED(task);
}

QCoro::Task<void> MyRoutesController::loadRoutes()
{
    const QPointer<MyRoutesController> self(this);
    m_isLoading.set(true);
    m_errorMessage.set(QString());
    m_pointsCache.clear();
    try {
        auto task = readRoutesAndSelect();
        co_await std::move(task);
    } catch (const std::exception &error) {
        logging::getLogger().warning(QStringLiteral("MyRoutesController: load failed"),
                                     QString::fromUtf8(error.what()));
        if (self)
            self->m_errorMessage.set(QString::fromUtf8(error.what()));
    }
    if (self)
        self->m_isLoading.set(false);
}

QCoro::Task<void> MyRoutesController::readRoutesAndSelect()
{
    const QPointer<MyRoutesController> self(this);
    // Holds the database for both queries, even if the controller is destroyed between them.
    const std::shared_ptr<database::TavroloDatabase> database = m_database;
    auto routes = co_await getAllSavedRoutes(*database);
    if (!self)
        co_return;
    m_routes.update([&routes](auto &value) { value = routes; });
    // One grouped count: a query per route would grow with the list.
    const auto grouped = co_await getMatchCountsByRoute(*database);
    if (!self)
        co_return;
    // Each listed route gets an entry: routes A and B with the grouped counts {A: 3} give {A: 3,
    // B: 0}. Counts of routes not in the list are dropped.
    std::map<QString, int> counts;
    for (const auto &route : routes) {
        const auto found = grouped.find(route.id);
        counts[route.id] = found == grouped.end() ? 0 : found->second;
    }
    m_matchCounts.set(std::move(counts));
    if (routes.empty()) {
        m_selectedRouteId.set(std::nullopt);
        m_selectedRoutePoints.set({});
        co_return;
    }
    // Read again even when the newest route is already shown: it may have been edited.
    auto show = showRoute(routes.front().id);
    co_await std::move(show);
}

QCoro::Task<void> MyRoutesController::selectRoute(QString routeId)
{
    // A selected route without points does not return here, so choosing it again can start another
    // read.
    if (m_selectedRouteId() == routeId && !m_selectedRoutePoints().empty())
        co_return;
    auto show = showRoute(std::move(routeId));
    co_await std::move(show);
}

QCoro::Task<void> MyRoutesController::showRoute(QString routeId)
{
    m_selectedRouteId.set(routeId);
    if (const auto cached = m_pointsCache.find(routeId); cached != m_pointsCache.end()) {
        m_selectedRoutePoints.set(cached->second);
        co_return;
    }
    const QPointer<MyRoutesController> self(this);
    m_isLoadingPoints.set(true);
    const auto store = m_sampleStore();
    std::vector<samplestore::RoutePoint> points;
    // The failure is kept instead of leaving at once, so that the loading flag is cleared on both
    // paths before the error goes on to the caller. If the controller is gone, it is dropped.
    std::exception_ptr failure;
    try {
        const samplestore::RoutePointStore pointStore(store);
        points = co_await pointStore.getRoutePoints(routeId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_isLoadingPoints.set(false);
    if (failure)
        std::rethrow_exception(failure);
    auto coordinates = routePointsToLatLng(points);
    // A store that is not open yet reads as empty: that is not the route's final answer.
    if (!coordinates.empty() || (store && store->isInitialized()))
        m_pointsCache[routeId] = coordinates;
    m_selectedRoutePoints.set(std::move(coordinates));
}

} // namespace tavrolo::routes
