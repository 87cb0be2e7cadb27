/*
 * Exports a saved route as a Garmin course and keeps the route's row pointing at that course.
 * exportCourse checks and maps the route and passes it to sendCourse, which updates the stored
 * course or creates one and has updateRouteCourseId write a changed id. Standard exceptions from
 * mapping and sending end as a failed result with a text, not as an exception for the caller. The
 * coroutines own their arguments and take just the registry pointer from the service, so the
 * registry, not the service, has to outlive a running export.
 */
#include "features/planning/garmin/garmin_course_export_service.h"

#include "data/database/tavrolo_database.h"
#include "features/planning/garmin/garmin_course.h"
#include "features/planning/garmin/garmin_course_api_service.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

namespace tavrolo::planning {
using routes::GarminCourseExportResult;

// Named apart from the workout client's helpers, which share a unity batch with these.
namespace course_export {
namespace {

GarminCourseExportResult success(QString courseId)
{
    return {.success = true, .garminCourseId = std::move(courseId)};
}

GarminCourseExportResult failure(QString message)
{
    return {.success = false, .error = std::move(message)};
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// Only the course id and the change time are written: the route may have been renamed or
// edited while the export waited on the network, and those edits stay.
QCoro::Task<void> updateRouteCourseId(std::shared_ptr<database::TavroloDatabase> database,
                                      QString routeId,
                                      QString courseId)
{
    try {
        database::SavedRoutesCompanion values;
        values.set(&database::SavedRoute::garminCourseId, std::optional<QString>(courseId));
        values.set(&database::SavedRoute::updatedAt, common::DateTime::now());
        co_await database->update(std::move(values),
                                  database::equals(&database::SavedRoute::id, routeId));
        logging::getLogger().info(u"Updated route " + routeId + u" with Garmin course ID "
                                  + courseId);
    } catch (const std::exception &error) {
        // A failed write is logged and goes no further: the course is in Garmin by then, so the
        // export still reports success with the new id.
        logging::getLogger().error(QStringLiteral("Failed to update route with Garmin course ID"),
                                   errorText(error));
    }
}

// Updates the stored course or creates one; a failure of the API comes back as its exception.
QCoro::Task<GarminCourseExportResult>
sendCourse(runtime::ServiceRegistry *registry,
           std::shared_ptr<database::TavroloDatabase> database,
           GarminCourse course,
           database::SavedRoute route)
{
    const GarminCourseApiService api(*registry);
    // A route without an id and one with an empty id are treated alike; both take the path that
    // creates a course.
    const QString storedId = route.garminCourseId.value_or(QString());
    QString courseId;
    if (!storedId.isEmpty()) {
        logging::getLogger().debug(u"Updating existing Garmin course " + storedId);
        // The course is copied here, not moved, because createCourse below needs it whole when the
        // stored course turns out to be gone.
        const bool updated = co_await api.updateCourse(storedId, course);
        if (updated) {
            logging::getLogger().info(u"Updated Garmin course " + storedId + u" for route "
                                      + route.id);
            courseId = storedId;
        } else {
            // False stands for a 404 alone. Other failures leave updateCourse as exceptions and
            // skip this branch, so a timeout or an expired login does not lead to a second course.
            logging::getLogger().warning(u"Failed to update course " + storedId
                                         + u" (may be stale). Attempting to recreate...");
            const auto created = co_await api.createCourse(std::move(course));
            // An answer without an id counts as a failure, as there is nothing to store; the row
            // keeps its old id.
            if (!created)
                co_return failure(QStringLiteral("Failed to recreate course in Garmin Connect"));
            courseId = *created;
            logging::getLogger().info(u"Recreated Garmin course " + courseId + u" for route "
                                      + route.id + u" (replaced stale ID " + storedId + u')');
        }
    } else {
        logging::getLogger().debug(u"Creating new Garmin course for route " + route.id);
        const auto created = co_await api.createCourse(std::move(course));
        if (!created)
            co_return failure(QStringLiteral("Failed to create course in Garmin Connect"));
        courseId = *created;
        logging::getLogger().info(u"Created Garmin course " + courseId + u" for route " + route.id);
    }
    // A plain update keeps the id, so the row and its change time stay untouched. If course "12"
    // was replaced by "34", or the route had no id before, the new id is written.
    if (courseId != storedId)
        co_await updateRouteCourseId(std::move(database), route.id, courseId);
    co_return success(courseId);
}

QCoro::Task<GarminCourseExportResult>
exportCourse(runtime::ServiceRegistry *registry,
             std::shared_ptr<database::TavroloDatabase> database,
             std::vector<samplestore::RoutePoint> points,
             database::SavedRoute route)
{
    logging::getLogger().info(u"Exporting route " + route.id + u" to Garmin");
    // This has to run before the mapping: routeToGarminCourse throws on an empty point list, and
    // the user would then read about a network error instead of the missing data.
    if (!GarminCourseMapper::canExportRoute(route, points)) {
        co_return failure(
            QStringLiteral("Route cannot be exported: missing GPS points, name, or sport type"));
    }
    // A handler cannot wait, so a failure is kept and answered below.
    std::optional<QString> failedWith;
    try {
        GarminCourse course = GarminCourseMapper::routeToGarminCourse(route, points);
        co_return co_await sendCourse(
            registry, std::move(database), std::move(course), std::move(route));
    } catch (const GarminCourseApiException &error) {
        // The API's exception already carries a text meant for the user, so it is passed on as it
        // is. Its handler stands first because the next one would catch it too and add the network
        // prefix.
        failedWith = error.message();
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Unexpected error exporting route to Garmin"),
                                   errorText(error));
        failedWith = u"Network error while exporting to Garmin: " + errorText(error);
    }
    // This line is reached only through one of the two handlers, and both set the text, so the
    // optional holds a value here.
    co_return failure(*failedWith);
}

} // namespace
} // namespace course_export

TavroloGarminCourseExportService::TavroloGarminCourseExportService(
    runtime::ServiceRegistry &registry)
    : m_registry(&registry)
{}

QCoro::Task<GarminCourseExportResult>
TavroloGarminCourseExportService::exportRoute(std::shared_ptr<database::TavroloDatabase> database,
                                              std::vector<samplestore::RoutePoint> points,
                                              database::SavedRoute route)
{
    return course_export::exportCourse(
        m_registry, std::move(database), std::move(points), std::move(route));
}

void registerGarminCourseExport(runtime::ServiceRegistry &registry)
{
    // The service is stored under the interface type, so callers can look it up without knowing
    // this class. It keeps a plain pointer back to the registry, which creates no ownership cycle.
    registry.put<routes::GarminCourseExportService>(
        std::make_shared<TavroloGarminCourseExportService>(registry));
}

} // namespace tavrolo::planning
