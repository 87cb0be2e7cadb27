#pragma once

#include "common/result.h"
#include "data/database/database_fwd.h"
#include "data/database/saved_routes_table.h"
#include "data/samplestore/routes/route_point_store.h"
#include "features/routes/route_path_builder.h"
#include "features/routes/route_point_input.h"
#include "features/routes/save_route.h"
#include "runtime/runtime_fwd.h"
#include "runtime/rx.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::routes {

enum class RouteEditorPathMode {
    /// The route is the straight path through the waypoints.
    manual,
    /// The route is the routed path while one is built and fresh.
    followTrails,
};

/// Everything the route editor edits; one value so that each operation notifies once.
struct RouteEditorState
{
    std::vector<RoutePointInput> waypoints{};
    /// Undo snapshots of the waypoints, oldest first.
    std::vector<std::vector<RoutePointInput>> history{};
    std::vector<RoutePointInput> generatedPoints{};
    QString routeName{};
    QString sportType = QStringLiteral("cycling");
    std::optional<int> selectedIndex{};
    RouteEditorPathMode pathMode = RouteEditorPathMode::manual;
    bool isSaving = false;
    bool isGeneratingRoute = false;
    bool generatedRouteStale = false;
    std::optional<QString> statusMessage{};
    /// Counts the waypoint changes a path build in flight must not miss.
    std::int64_t waypointRevision = 0;
    std::optional<int> dragIndex{};
    bool dragMoved = false;
    /// Counts every change of what the route is drawn and measured from.
    std::uint64_t geometryRevision = 0;
};

inline constexpr int routeEditorHistoryLimit = 50;
inline constexpr auto routeEditorAutoRouteDelay = std::chrono::milliseconds(600);
inline constexpr char trailRoutingUnavailableMessage[] =
    "Trail routing is not configured. Sign in to Tavrolo or add an OpenRouteService key in "
    "settings.";
inline constexpr char staleTrailRouteMessage[] =
    "Trail route is stale. Generate it again to save it.";
inline constexpr char trailRouteFailedMessage[] =
    "Could not generate trail route; using manual path.";
inline constexpr char routeEditorIncompleteMessage[] =
    "Route name, sport type and at least 2 points are required.";

/// The state of one open route editor: name, sport, waypoints with undo, selection, marker
/// drags, the path mode with its automatic routing, and the figures the page shows.
class RouteEditorController final : public QObject
{
    Q_OBJECT

public:
    struct Dependencies
    {
        std::shared_ptr<database::TavroloDatabase> database{};
        /// May be null when the sample store did not open.
        std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore{};
        std::optional<database::SavedRoute> existingRoute{};
        std::shared_ptr<RoutePathBuilder> pathBuilder{};
        bool trailRoutingAvailable = false;
        /// The automatic routing's timer runs on it; the shared clock when null.
        std::shared_ptr<runtime::Clock> clock{};
    };

    explicit RouteEditorController(Dependencies dependencies, QObject *parent = nullptr);
    ~RouteEditorController() override;

    /// Notifies once at the end of every operation that changed something.
    [[nodiscard]] runtime::Rx<RouteEditorState> &state() { return m_state; }

    [[nodiscard]] const RouteEditorState &current() const { return m_state(); }

    [[nodiscard]] const std::optional<database::SavedRoute> &existingRoute() const
    {
        return m_deps.existingRoute;
    }

    [[nodiscard]] bool trailRoutingAvailable() const { return m_deps.trailRoutingAvailable; }

    [[nodiscard]] const std::vector<RoutePointInput> &waypoints() const
    {
        return m_state().waypoints;
    }

    /// True when the route drawn, measured and saved is the fresh routed path.
    [[nodiscard]] bool showsRoutedPath() const;
    [[nodiscard]] const std::vector<RoutePointInput> &displayPoints() const;
    [[nodiscard]] double totalDistanceMeters() const;
    [[nodiscard]] double elevationGainMeters() const;
    [[nodiscard]] const std::vector<samplestore::RoutePoint> &elevationProfilePoints() const;
    [[nodiscard]] bool canSave() const;

    [[nodiscard]] bool canUndo() const { return !m_state().history.empty(); }

    void setInitialPoints(std::vector<RoutePointInput> points, const QString &routeName = {});
    void setRouteName(const QString &name);
    void setSportType(const QString &sportType);
    void setPathMode(RouteEditorPathMode mode);
    void selectPoint(std::optional<int> index);
    void addPoint(double latitude, double longitude);
    void insertPointInSegment(int segmentIndex, double latitude, double longitude);
    void startPointDrag(int index);
    void updatePointDrag(double latitude, double longitude);
    void endPointDrag();
    void deleteSelectedPoint();
    void clearPoints();
    void undo();
    void reverseRoute();
    void moveSelectedPointEarlier();
    void moveSelectedPointLater();

    /// Builds the routed path for the waypoints; never fails: a failed build becomes the status
    /// line and a manual result with its warning.
    QCoro::Task<RoutePathBuildResult> generateRoutedPath();

    /// Stores the route (a new one when asCopy); fails with the reason and changes nothing else.
    QCoro::Task<common::Result<database::SavedRoute, RouteSaveError>> save(bool asCopy = false);

    /// Cancels the pending automatic routing; later timers and builds change nothing.
    void dispose();

private:
    struct Derived
    {
        std::uint64_t revision = ~std::uint64_t{0};
        double distance = 0.0;
        std::vector<samplestore::RoutePoint> profile{};
        /// The points these were derived from and the length of each leg, so a move measures
        /// only the legs of the points that moved.
        std::vector<RoutePointInput> points{};
        std::vector<double> legs{};
    };

    template<typename Fn>
    void change(Fn &&mutate);
    void recordHistory(RouteEditorState &state) const;
    void onPointsMutated(RouteEditorState &state);
    void markGeneratedRouteStale(RouteEditorState &state) const;
    void scheduleAutoRoute(const RouteEditorState &state);
    void cancelAutoRoute();
    static void clearGeneratedRoute(RouteEditorState &state);
    [[nodiscard]] bool autoRoutingAllowed(const RouteEditorState &state) const;
    void onAutoRouteTimer();
    [[nodiscard]] const Derived &derived() const;

    Dependencies m_deps;
    runtime::Rx<RouteEditorState> m_state;
    std::optional<int> m_autoRouteTimer;
    bool m_disposed = false;
    mutable Derived m_derived;
};

} // namespace tavrolo::routes
