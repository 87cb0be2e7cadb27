/*
 * Sends course create and update requests to the backend and turns the answers into values or a
 * GarminCourseApiException. The public calls hand the registry pointer and their arguments to
 * coroutines in course_client, so a running task does not use the service object. A status that is
 * not accepted goes through throwForStatus and keeps its number, while any other standard
 * exception, from the request or from reading the answer, becomes status 0. A 404 on update is
 * treated apart: it comes back as false, which lets the caller create the course anew.
 */
#include "features/planning/garmin/garmin_course_api_service.h"

#include "features/planning/garmin/internal/backend_request.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <QUrl>

namespace tavrolo::planning {
// Named apart from the workout client's helpers, which share a unity batch with these.
namespace course_client {
namespace {

using Json = nlohmann::ordered_json;
using garmin_backend::errorText;
using garmin_backend::send;

const QString kBase = QStringLiteral("/api/garmin/course-api");

// The failure is logged here, so the first handler in create and update can rethrow it without
// logging it twice.
[[noreturn]] void throwForStatus(const QString &failed, int status)
{
    const QString message = GarminCourseApiService::_getErrorMessageForStatusCode(status);
    logging::getLogger().error(failed + u": " + QString::number(status) + u" - " + message);
    throw GarminCourseApiException(message, status);
}

// The id names one path segment: whatever the backend answered cannot reach another path.
QString coursePath(const QString &courseId)
{
    // An id of "a/b?c" becomes "a%2Fb%3Fc", so its slash and question mark do not split the path
    // or start a query.
    return kBase + u"/course/" + QString::fromLatin1(QUrl::toPercentEncoding(courseId));
}

QCoro::Task<std::optional<QString>> create(runtime::ServiceRegistry *registry, GarminCourse course)
{
    try {
        logging::getLogger().info(u"Creating Garmin course: " + course.courseName);
        const auto response =
            co_await send(registry, "POST", kBase + QStringLiteral("/course"), course.toJson());
        if (response.statusCode != 200 && response.statusCode != 201)
            throwForStatus(QStringLiteral("Failed to create Garmin course"), response.statusCode);
        // find on JSON that is not an object just gives end(), so without this check an array or a
        // text would pass for a course without an id.
        if (!response.data.is_object())
            throw std::runtime_error("the created course is not a map");
        const auto id = response.data.find("courseId");
        std::optional<QString> courseId;
        // A missing or null id is a valid answer and gives none. An id of another type, such as a
        // number, throws and ends as status 0 in the last handler, although the HTTP status was
        // 200 or 201.
        if (id != response.data.end() && !id->is_null()) {
            if (!id->is_string())
                throw std::runtime_error("the created course's id is not a text");
            courseId = QString::fromStdString(id->get<std::string>());
        }
        logging::getLogger().info(u"Successfully created Garmin course with ID: "
                                  + courseId.value_or(QStringLiteral("null")));
        co_return courseId;
    } catch (const GarminCourseApiException &) {
        // GarminCourseApiException is itself a std::exception, so its handler has to come first.
        // In the other order a 401 would reach the caller as a network error with status 0.
        throw;
    } catch (const std::exception &error) {
        // The cause goes to the log; the caller gets the fixed text below, whatever went wrong.
        logging::getLogger().error(QStringLiteral("Error creating Garmin course"),
                                   errorText(error));
        throw GarminCourseApiException(QStringLiteral("Network error while creating course"), 0);
    }
}

QCoro::Task<bool> update(runtime::ServiceRegistry *registry, QString courseId, GarminCourse course)
{
    try {
        logging::getLogger().info(u"Updating Garmin course: " + course.courseName + u" (ID: "
                                  + courseId + u')');
        const auto response = co_await send(registry, "PUT", coursePath(courseId), course.toJson());
        // This must stand before the general status check, which would turn the 404 into an
        // exception and keep the caller from replacing the course.
        if (response.statusCode == 404) {
            logging::getLogger().warning(u"Garmin course not found: " + courseId
                                         + u" (may have been deleted)");
            co_return false;
        }
        if (response.statusCode != 200 && response.statusCode != 204)
            throwForStatus(QStringLiteral("Failed to update Garmin course"), response.statusCode);
        logging::getLogger().info(u"Successfully updated Garmin course: " + courseId);
        co_return true;
    } catch (const GarminCourseApiException &) {
        throw;
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Error updating Garmin course"),
                                   errorText(error));
        throw GarminCourseApiException(QStringLiteral("Network error while updating course"), 0);
    }
}

} // namespace
} // namespace course_client

// The base class is initialised before the members, so the text is converted for what() before it
// is moved into m_message. Both hold the same message.
GarminCourseApiException::GarminCourseApiException(QString message, int statusCode)
    : std::runtime_error(message.toStdString())
    , m_message(std::move(message))
    , m_statusCode(statusCode)
{}

QString GarminCourseApiException::toString() const
{
    return u"GarminCourseApiException: " + m_message + u" (" + QString::number(m_statusCode) + u')';
}

GarminCourseApiService::GarminCourseApiService(runtime::ServiceRegistry &registry)
    : m_registry(&registry)
{}

QCoro::Task<std::optional<QString>> GarminCourseApiService::createCourse(GarminCourse course) const
{
    return course_client::create(m_registry, std::move(course));
}

QCoro::Task<bool> GarminCourseApiService::updateCourse(QString courseId, GarminCourse course) const
{
    return course_client::update(m_registry, std::move(courseId), std::move(course));
}

QString GarminCourseApiService::_getErrorMessageForStatusCode(int statusCode)
{
    switch (statusCode) {
    case 400:
        return QStringLiteral(
            "Invalid course data sent to Garmin. Please check your course structure.");
    case 401:
        return QStringLiteral(
            "Garmin authentication expired. Please reconnect your Garmin account.");
    case 403:
        return QStringLiteral(
            "Access denied. You may not have permission to manage courses in Garmin Connect.");
    // updateCourse answers false for a 404 before it asks for a text, so in this client the case
    // serves createCourse.
    case 404:
        return QStringLiteral("Course not found in Garmin Connect. It may have been deleted.");
    case 412:
        return QStringLiteral(
            "Missing course export permissions. Please grant Garmin Connect course access.");
    case 429:
        return QStringLiteral(
            "Too many requests to Garmin. Please wait a few minutes and try again.");
    default:
        break;
    }
    return QStringLiteral("Failed to sync course to Garmin Connect. Please try again later.");
}

} // namespace tavrolo::planning
