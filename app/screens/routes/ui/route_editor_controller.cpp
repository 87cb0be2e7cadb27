/*
 * Edits the waypoints of one route, keeps undo snapshots of them, and turns them into a path to
 * draw, measure and save. Edits that touch the path go through change, which mutates the shared
 * RouteEditorState in one update and raises geometryRevision, the key by which derived knows its
 * cached figures are old. Changes of waypoints or sport also raise waypointRevision, and
 * generateRoutedPath compares that number before and after its wait, so a path built for older
 * input is not stored. In followTrails mode several edits arm a delayed timer that starts the
 * build. Readers use displayPoints, which picks the routed path or the waypoints.
 */
#include "screens/routes/ui/route_editor_controller.h"

#include "features/routes/route_geometry.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace tavrolo::routes {

namespace {

// The size is cast to int so that the comparison stays signed. With 3 points it accepts 0 to 2; an
// empty optional or an empty vector gives false.
bool isIndexOf(std::optional<int> index, const std::vector<RoutePointInput> &points)
{
    return index && *index >= 0 && *index < static_cast<int>(points.size());
}

double legMeters(const RoutePointInput &from, const RoutePointInput &to)
{
    return pointDistanceMeters({from.latitude, from.longitude}, {to.latitude, to.longitude});
}

} // namespace

RouteEditorController::RouteEditorController(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    // The timer code dereferences the clock without a null check, so a missing one is replaced
    // before anything can schedule.
    if (!m_deps.clock)
        m_deps.clock = runtime::Clock::shared();
    // generateRoutedPath calls the builder without a null check, so there has to be one even when
    // the caller passed none.
    if (!m_deps.pathBuilder)
        m_deps.pathBuilder = std::make_shared<StraightLineRoutePathBuilder>();
}

RouteEditorController::~RouteEditorController()
{
    dispose();
}

// Mutation and revision bump happen in the same update, so an observer never sees new points with
// an old geometryRevision. A change that only sets a flag bumps it too; that merely makes derived
// rebuild once, with its leg lengths reused.
template<typename Fn>
void RouteEditorController::change(Fn &&mutate)
{
    m_state.update([&](RouteEditorState &state) {
        mutate(state);
        ++state.geometryRevision;
    });
}

// Needs all three conditions: switching to manual hides the routed path without deleting it, and a
// stale path is hidden until a new build replaces it.
bool RouteEditorController::showsRoutedPath() const
{
    const RouteEditorState &state = m_state();
    return state.pathMode == RouteEditorPathMode::followTrails && state.generatedPoints.size() >= 2
           && !state.generatedRouteStale;
}

// Returns a reference into the state, so its content can change with the next edit; copy it to
// keep it longer.
const std::vector<RoutePointInput> &RouteEditorController::displayPoints() const
{
    return showsRoutedPath() ? m_state().generatedPoints : m_state().waypoints;
}

// Rebuilds the cached figures when geometryRevision has moved on, otherwise returns them as they
// are. The cache starts at the largest 64-bit value while the state starts at 0, so the first call
// computes. Below two points the distance is 0 and the profile is empty.
const RouteEditorController::Derived &RouteEditorController::derived() const
{
    if (m_derived.revision == m_state().geometryRevision)
        return m_derived;
    const std::vector<RoutePointInput> &points = displayPoints();
    Derived derived;
    derived.revision = m_state().geometryRevision;
    if (points.size() >= 2) {
        const bool hasElevation = std::any_of(
            points.begin(), points.end(), [](const auto &p) { return p.elevation.has_value(); });
        const std::vector<RoutePointInput> &before = m_derived.points;
        // Legs between unmoved points keep their length: a dragged point measures two legs.
        const bool sameCount = before.size() == points.size();
        derived.legs.resize(points.size() - 1);
        for (std::size_t i = 1; i < points.size(); ++i) {
            // Old legs are matched by index, so they are reused only when the count is unchanged.
            // Moving point 1 of 4 measures legs 0 and 1 again and keeps leg 2; an insert or a
            // delete measures them all.
            const bool kept = sameCount && before[i - 1] == points[i - 1] && before[i] == points[i];
            derived.legs[i - 1] =
                kept ? m_derived.legs[i - 1] : legMeters(points[i - 1], points[i]);
        }
        if (hasElevation)
            derived.profile.reserve(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Adding the leg before the profile entry is written makes each entry hold the
            // distance from the start up to its own point; the first one holds 0. Legs of 100 and
            // 50 give 0, 100 and 150.
            if (i > 0)
                derived.distance += derived.legs[i - 1];
            // One point with an elevation is enough for a profile, which then has an entry for
            // every point, including those whose elevation is empty.
            if (hasElevation)
                derived.profile.push_back({static_cast<std::int64_t>(i),
                                           points[i].latitude,
                                           points[i].longitude,
                                           points[i].elevation,
                                           derived.distance});
        }
        derived.points = points;
    }
    // Replaced only after the loop, because the loop still reads the previous points and legs from
    // m_derived.
    m_derived = std::move(derived);
    return m_derived;
}

double RouteEditorController::totalDistanceMeters() const
{
    return derived().distance;
}

// Sums only the climbs between neighbours that both have an elevation. Heights 100, 120, 110, 150
// give 20 + 40 = 60, while 100, none, 150 give 0, since the gap is not bridged. It is computed on
// each call rather than cached.
double RouteEditorController::elevationGainMeters() const
{
    const std::vector<RoutePointInput> &points = displayPoints();
    double gain = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto &before = points[i - 1].elevation;
        const auto &after = points[i].elevation;
        if (before && after && *after > *before)
            gain += *after - *before;
    }
    return gain;
}

const std::vector<samplestore::RoutePoint> &RouteEditorController::elevationProfilePoints() const
{
    return derived().profile;
}

// Names and sports made only of spaces count as missing. The point count is that of the displayed
// path, the same points that save passes on.
bool RouteEditorController::canSave() const
{
    return !m_state().routeName.trimmed().isEmpty() && !m_state().sportType.trimmed().isEmpty()
           && displayPoints().size() >= 2;
}

// Must run before the waypoints are changed, since it copies them as they are now. Once the limit
// of 50 is passed the oldest snapshot goes, so the 51st push drops the first.
void RouteEditorController::recordHistory(RouteEditorState &state) const
{
    state.history.push_back(state.waypoints);
    if (state.history.size() > static_cast<std::size_t>(routeEditorHistoryLimit))
        state.history.erase(state.history.begin());
}

bool RouteEditorController::autoRoutingAllowed(const RouteEditorState &state) const
{
    return state.pathMode == RouteEditorPathMode::followTrails && m_deps.trailRoutingAvailable
           && state.waypoints.size() >= 2;
}

// Call this after the waypoints have been changed: the routing check looks at their new count, so
// adding the second point is what first allows a build.
void RouteEditorController::onPointsMutated(RouteEditorState &state)
{
    ++state.waypointRevision;
    markGeneratedRouteStale(state);
    scheduleAutoRoute(state);
}

void RouteEditorController::markGeneratedRouteStale(RouteEditorState &state) const
{
    if (state.generatedPoints.empty())
        return;
    state.generatedRouteStale = true;
    // The message asks the user to generate again, so it is shown only when automatic routing is
    // not allowed for this state.
    state.statusMessage = autoRoutingAllowed(state)
                              ? std::nullopt
                              : std::optional(QString::fromLatin1(staleTrailRouteMessage));
}

// Restarts the delay on each call, so a burst of edits leads to one build: edits at 0 ms and 400
// ms fire once, at 1000 ms. The state is a parameter so that callers inside change can pass the
// one they are editing. Nothing is armed during a drag; endPointDrag does that afterwards.
void RouteEditorController::scheduleAutoRoute(const RouteEditorState &state)
{
    if (m_disposed || !autoRoutingAllowed(state) || state.dragIndex)
        return;
    cancelAutoRoute();
    // The callback holds a QPointer, which turns null when the controller is destroyed, so a late
    // timer does nothing.
    m_autoRouteTimer = m_deps.clock->startTimer(routeEditorAutoRouteDelay, [self = QPointer(this)] {
        if (self)
            self->onAutoRouteTimer();
    });
}

void RouteEditorController::cancelAutoRoute()
{
    if (m_autoRouteTimer)
        m_deps.clock->cancelTimer(*m_autoRouteTimer);
    m_autoRouteTimer.reset();
}

void RouteEditorController::onAutoRouteTimer()
{
    // The timer has fired, so its id is forgotten first; otherwise the next cancelAutoRoute would
    // cancel an id that is already spent.
    m_autoRouteTimer.reset();
    // Checked again because the state may have changed during the delay, for example when
    // deletions left a single waypoint without cancelling the timer.
    if (m_disposed || !autoRoutingAllowed(m_state()))
        return;
    // A build is still in flight, so this waits another delay instead of starting a second one
    // beside it.
    if (m_state().isGeneratingRoute) {
        scheduleAutoRoute(m_state());
        return;
    }
    runtime::fireAndForget(generateRoutedPath(), QStringLiteral("[RouteEditor] auto route"));
}

// Used where the routed path is dropped altogether. Unlike markGeneratedRouteStale it leaves no
// points behind and no message about them.
void RouteEditorController::clearGeneratedRoute(RouteEditorState &state)
{
    state.generatedPoints.clear();
    state.generatedRouteStale = false;
    state.statusMessage.reset();
}

void RouteEditorController::setInitialPoints(std::vector<RoutePointInput> points,
                                             const QString &routeName)
{
    change([&](RouteEditorState &state) {
        // The waypoints being replaced become an undo step, so undo brings them back.
        recordHistory(state);
        state.waypoints = std::move(points);
        // A build started for the old waypoints must not land on the new ones.
        ++state.waypointRevision;
        clearGeneratedRoute(state);
        // A blank name leaves the current one in place.
        if (const QString name = routeName.trimmed(); !name.isEmpty())
            state.routeName = name;
        state.selectedIndex = state.waypoints.empty() ? std::nullopt : std::optional(0);
    });
}

void RouteEditorController::setRouteName(const QString &name)
{
    if (m_state().routeName == name)
        return;
    // Updates the state directly rather than through change: a name does not affect the path, so
    // the cached figures stay valid.
    m_state.update([&](RouteEditorState &state) { state.routeName = name; });
}

void RouteEditorController::setSportType(const QString &sportType)
{
    change([&](RouteEditorState &state) {
        state.sportType = sportType;
        // The routed path depends on the sport: a build for the old one is dropped.
        ++state.waypointRevision;
        markGeneratedRouteStale(state);
        scheduleAutoRoute(state);
    });
}

void RouteEditorController::setPathMode(RouteEditorPathMode mode)
{
    // The waypoints stay as they are, so waypointRevision does not move and a build in flight may
    // still store its path. In manual mode showsRoutedPath keeps that path hidden.
    change([&](RouteEditorState &state) {
        state.pathMode = mode;
        const bool unavailable =
            mode == RouteEditorPathMode::followTrails && !m_deps.trailRoutingAvailable;
        state.statusMessage =
            unavailable ? std::optional(QString::fromLatin1(trailRoutingUnavailableMessage))
                        : std::nullopt;
        if (mode == RouteEditorPathMode::followTrails)
            scheduleAutoRoute(state);
        else
            cancelAutoRoute();
    });
}

// The index is stored without a range check; deleteSelectedPoint and the two move methods test it
// with isIndexOf before they use it.
void RouteEditorController::selectPoint(std::optional<int> index)
{
    if (m_state().selectedIndex == index)
        return;
    m_state.update([&](RouteEditorState &state) { state.selectedIndex = index; });
}

void RouteEditorController::addPoint(double latitude, double longitude)
{
    change([&](RouteEditorState &state) {
        recordHistory(state);
        state.waypoints.push_back({latitude, longitude, std::nullopt});
        state.selectedIndex = static_cast<int>(state.waypoints.size()) - 1;
        onPointsMutated(state);
    });
}

void RouteEditorController::insertPointInSegment(int segmentIndex,
                                                 double latitude,
                                                 double longitude)
{
    // Segment i joins waypoints i and i + 1. With 3 waypoints only segments 0 and 1 exist: segment
    // 1 puts the new point at index 2, and segment 2 or -1 appends it at the end.
    if (segmentIndex < 0 || segmentIndex >= static_cast<int>(m_state().waypoints.size()) - 1) {
        addPoint(latitude, longitude);
        return;
    }
    change([&](RouteEditorState &state) {
        recordHistory(state);
        state.waypoints.insert(state.waypoints.begin() + segmentIndex + 1,
                               {latitude, longitude, std::nullopt});
        state.selectedIndex = segmentIndex + 1;
        onPointsMutated(state);
    });
}

void RouteEditorController::startPointDrag(int index)
{
    if (!isIndexOf(index, m_state().waypoints))
        return;
    change([&](RouteEditorState &state) {
        // The snapshot is taken once here and not in updatePointDrag, so a whole drag is undone in
        // one step.
        recordHistory(state);
        state.dragIndex = index;
        state.dragMoved = false;
        state.selectedIndex = index;
    });
}

void RouteEditorController::updatePointDrag(double latitude, double longitude)
{
    // The drag index is tested on each move because other edits, such as clearPoints, can shrink
    // the waypoints without ending the drag.
    if (!isIndexOf(m_state().dragIndex, m_state().waypoints))
        return;
    change([&](RouteEditorState &state) {
        RoutePointInput &point = state.waypoints[static_cast<std::size_t>(*state.dragIndex)];
        point.latitude = latitude;
        point.longitude = longitude;
        state.dragMoved = true;
        ++state.waypointRevision;
        // Hides the routed path, so the display follows the moving waypoints. No build is
        // scheduled until the drag ends.
        markGeneratedRouteStale(state);
    });
}

void RouteEditorController::endPointDrag()
{
    if (!m_state().dragIndex)
        return;
    change([&](RouteEditorState &state) {
        // Has to come before scheduleAutoRoute, which refuses to arm the timer while a drag index
        // is set.
        state.dragIndex.reset();
        // Without a move the snapshot from startPointDrag equals the current waypoints, and
        // keeping it would make an undo step that changes nothing.
        if (!state.dragMoved && !state.history.empty())
            state.history.pop_back();
        scheduleAutoRoute(state);
    });
}

void RouteEditorController::deleteSelectedPoint()
{
    if (!isIndexOf(m_state().selectedIndex, m_state().waypoints))
        return;
    change([&](RouteEditorState &state) {
        recordHistory(state);
        const int index = *state.selectedIndex;
        state.waypoints.erase(state.waypoints.begin() + index);
        const int count = static_cast<int>(state.waypoints.size());
        // The index stays, so the next point becomes selected. Deleting index 3 of 4 points leaves
        // 3, and min(3, 2) selects the new last point; deleting the only point clears the
        // selection.
        state.selectedIndex = count == 0 ? std::nullopt : std::optional(std::min(index, count - 1));
        onPointsMutated(state);
    });
}

void RouteEditorController::clearPoints()
{
    if (m_state().waypoints.empty())
        return;
    change([&](RouteEditorState &state) {
        recordHistory(state);
        state.waypoints.clear();
        state.selectedIndex.reset();
        // Makes a build in flight for the removed points discard its path when it finishes.
        ++state.waypointRevision;
        cancelAutoRoute();
        clearGeneratedRoute(state);
    });
}

void RouteEditorController::undo()
{
    if (m_state().history.empty())
        return;
    change([&](RouteEditorState &state) {
        // The snapshot is moved out before pop_back destroys its slot. There is no redo: the
        // waypoints it replaces are not kept.
        state.waypoints = std::move(state.history.back());
        state.history.pop_back();
        const int count = static_cast<int>(state.waypoints.size());
        if (count == 0)
            state.selectedIndex.reset();
        else if (state.selectedIndex)
            state.selectedIndex = std::min(*state.selectedIndex, count - 1);
        ++state.waypointRevision;
        clearGeneratedRoute(state);
        scheduleAutoRoute(state);
    });
}

void RouteEditorController::reverseRoute()
{
    if (m_state().waypoints.size() < 2)
        return;
    change([&](RouteEditorState &state) {
        recordHistory(state);
        std::reverse(state.waypoints.begin(), state.waypoints.end());
        if (state.selectedIndex)
            state.selectedIndex =
                static_cast<int>(state.waypoints.size()) - 1 - *state.selectedIndex;
        // A build for the old order would draw the route backwards.
        ++state.waypointRevision;
        markGeneratedRouteStale(state);
    });
}

void RouteEditorController::moveSelectedPointEarlier()
{
    const auto &selected = m_state().selectedIndex;
    // The range test comes first because an empty selection must not be dereferenced. The first
    // point has nothing before it to swap with.
    if (!isIndexOf(selected, m_state().waypoints) || *selected == 0)
        return;
    change([&](RouteEditorState &state) {
        recordHistory(state);
        const int index = *state.selectedIndex;
        std::swap(state.waypoints[static_cast<std::size_t>(index)],
                  state.waypoints[static_cast<std::size_t>(index - 1)]);
        // The selection follows the moved point, so repeated calls carry it further towards the
        // start.
        state.selectedIndex = index - 1;
        ++state.waypointRevision;
        markGeneratedRouteStale(state);
    });
}

void RouteEditorController::moveSelectedPointLater()
{
    const auto &selected = m_state().selectedIndex;
    // The last point has no successor; letting it through would make the swap below read past the
    // end.
    if (!isIndexOf(selected, m_state().waypoints)
        || *selected >= static_cast<int>(m_state().waypoints.size()) - 1)
        return;
    change([&](RouteEditorState &state) {
        recordHistory(state);
        const int index = *state.selectedIndex;
        std::swap(state.waypoints[static_cast<std::size_t>(index)],
                  state.waypoints[static_cast<std::size_t>(index + 1)]);
        state.selectedIndex = index + 1;
        ++state.waypointRevision;
        markGeneratedRouteStale(state);
    });
}

// Returns a result on every path and reports trouble through statusMessage. Controller state may
// change while the build is awaited, so the inputs needed afterwards are copied first and
// everything else is checked again on return.
QCoro::Task<RoutePathBuildResult> RouteEditorController::generateRoutedPath()
{
    // A copy, because the manual fallback must return the waypoints this build started with, even
    // if the state has been edited or the controller is gone by then.
    std::vector<RoutePointInput> waypoints = m_state().waypoints;
    if (waypoints.size() < 2) {
        const QString warning = QString::fromLatin1(tooFewWaypointsWarning);
        change([&](RouteEditorState &state) { state.statusMessage = warning; });
        co_return manualPath({}, warning);
    }
    if (!m_deps.trailRoutingAvailable) {
        const QString warning = QString::fromLatin1(trailRoutingUnavailableMessage);
        change([&](RouteEditorState &state) { state.statusMessage = warning; });
        co_return manualPath(std::move(waypoints), warning);
    }
    change([](RouteEditorState &state) {
        state.isGeneratingRoute = true;
        state.statusMessage.reset();
    });
    const std::int64_t revision = m_state().waypointRevision;
    // The local shared pointer keeps the builder alive during the wait, even if the controller and
    // its dependencies are destroyed.
    const std::shared_ptr<RoutePathBuilder> builder = m_deps.pathBuilder;
    const QPointer<RouteEditorController> self(this);
    std::optional<RoutePathBuildOutcome> outcome;
    try {
        // An exception leaves outcome empty, while an ordinary failure leaves it holding an error.
        // Both are logged and then treated alike through failed.
        outcome = co_await builder->buildPath(m_state().sportType, waypoints);
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("[RouteEditor] path build failed"),
                                     runtime::errorMessage());
    }
    if (outcome && !*outcome)
        logging::getLogger().warning(QStringLiteral("[RouteEditor] path build failed"),
                                     outcome->error().message);
    const bool failed = !outcome || !*outcome;
    // Must come before any use of a member: after destruction self is null and only locals may be
    // touched. After dispose the object may still exist, but its state is left alone.
    if (!self || self->m_disposed) {
        co_return failed
            ? manualPath(std::move(waypoints), QString::fromLatin1(trailRouteFailedMessage))
            : outcome->value();
    }
    if (failed) {
        const QString warning = QString::fromLatin1(trailRouteFailedMessage);
        change([&](RouteEditorState &state) {
            state.statusMessage = warning;
            state.isGeneratingRoute = false;
        });
        co_return manualPath(std::move(waypoints), warning);
    }
    RoutePathBuildResult result = outcome->value();
    // The input changed during the wait, so the path is not stored. A new build is scheduled if
    // the state allows one, and the caller still receives the result for the old waypoints.
    if (m_state().waypointRevision != revision) {
        scheduleAutoRoute(m_state());
        change([](RouteEditorState &state) { state.isGeneratingRoute = false; });
        co_return result;
    }
    change([&](RouteEditorState &state) {
        // Only a path from the routing service with at least two points replaces the stored one.
        // For any other source just the warning is shown and generatedPoints stays as it was.
        if (result.source == RoutePathBuildSource::OpenRouteService
            && result.coordinates.size() >= 2) {
            state.generatedPoints = result.coordinates;
            state.generatedRouteStale = false;
        }
        state.statusMessage = result.warning;
        state.isGeneratingRoute = false;
    });
    co_return result;
}

QCoro::Task<common::Result<database::SavedRoute, RouteSaveError>>
RouteEditorController::save(bool asCopy)
{
    if (!canSave())
        co_return common::Failure{
            RouteSaveError{QString::fromLatin1(routeEditorIncompleteMessage)}};
    // Held locally so that the database outlives the wait, whatever happens to the controller.
    const std::shared_ptr<database::TavroloDatabase> database = m_deps.database;
    if (!database)
        co_return common::Failure{RouteSaveError{QStringLiteral("The database is not open.")}};
    change([](RouteEditorState &state) { state.isSaving = true; });
    const QPointer<RouteEditorController> self(this);
    auto result = co_await saveRouteFromPoints(*database,
                                               m_deps.sampleStore,
                                               asCopy ? std::optional<database::SavedRoute>{}
                                                      : m_deps.existingRoute,
                                               m_state().routeName.trimmed(),
                                               displayPoints(),
                                               m_state().sportType.trimmed());
    // The controller may have been destroyed during the wait, so the flag is cleared only through
    // the guarded pointer.
    if (self)
        self->change([](RouteEditorState &state) { state.isSaving = false; });
    co_return result;
}

// Can be called more than once; the destructor calls it again. The flag stops scheduleAutoRoute
// from arming further timers.
void RouteEditorController::dispose()
{
    cancelAutoRoute();
    m_disposed = true;
}

} // namespace tavrolo::routes
