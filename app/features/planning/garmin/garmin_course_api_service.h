#pragma once

#include "features/planning/garmin/garmin_course.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace tavrolo::planning {

/// A failed call to the backend's Garmin course API: the text to show and the HTTP status (0
/// when there was no usable answer).
class GarminCourseApiException final : public std::runtime_error
{
public:
    GarminCourseApiException(QString message, int statusCode);

    [[nodiscard]] const QString &message() const { return m_message; }

    [[nodiscard]] int statusCode() const { return m_statusCode; }

    /// "GarminCourseApiException: message (status)".
    [[nodiscard]] QString toString() const;

private:
    QString m_message;
    int m_statusCode = 0;
};

/// The backend's Garmin course API over the registry's backend client, looked up per call.
class GarminCourseApiService final
{
public:
    /// The registry must outlive the calls (the process registry does).
    explicit GarminCourseApiService(runtime::ServiceRegistry &registry);

    /// The new course id, none when the answer names none. Throws GarminCourseApiException.
    [[nodiscard]] QCoro::Task<std::optional<QString>> createCourse(GarminCourse course) const;

    /// False when Garmin has no such course (404). Throws GarminCourseApiException.
    [[nodiscard]] QCoro::Task<bool> updateCourse(QString courseId, GarminCourse course) const;

    [[nodiscard]] static QString _getErrorMessageForStatusCode(int statusCode);

private:
    runtime::ServiceRegistry *m_registry;
};

} // namespace tavrolo::planning
