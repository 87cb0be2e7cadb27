#pragma once

#include "features/planning/garmin/garmin_workout.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/training_session_template.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrolo::planning {

/// A failed call to the backend's Garmin workout API: the text to show and the HTTP status (0
/// when there was no answer, or one of 500 and above, or one that could not be read).
class GarminApiException final : public std::runtime_error
{
public:
    GarminApiException(QString message, int statusCode);

    [[nodiscard]] const QString &message() const { return m_message; }

    [[nodiscard]] int statusCode() const { return m_statusCode; }

private:
    QString m_message;
    int m_statusCode = 0;
};

/// How scheduling one planned session went; never thrown.
struct GarminApiExportResult
{
    bool success = false;
    std::optional<QString> workoutId{};
    /// Only on success.
    std::optional<QString> scheduleId{};
    std::optional<QString> errorMessage{};
    /// The status when the failure came from the API.
    std::optional<int> statusCode{};
};

/// The backend's Garmin workout API: lists, creates and updates workouts, schedules a
/// template's workout on a planned session's day and deletes workouts and schedule entries.
/// Keeps no state: every call looks the registry's backend client up when it runs.
class GarminApiService final
{
public:
    /// The registry must outlive the calls (the process registry does).
    explicit GarminApiService(runtime::ServiceRegistry &registry);
    /// Over the process registry.
    GarminApiService();

    /// Throws GarminApiException.
    [[nodiscard]] QCoro::Task<std::vector<GarminWorkout>> getWorkouts() const;

    /// Creates the workout when it has no id, else updates that one; gives the workout's id as
    /// decimal text, none on any failure. Never throws.
    [[nodiscard]] QCoro::Task<std::optional<QString>>
    createOrUpdateWorkout(GarminWorkout workout) const;

    /// Schedules the template's Garmin workout on the session's day; a workout gone from Garmin
    /// (404) is created anew from the template once and scheduled. Stores nothing; never throws.
    [[nodiscard]] QCoro::Task<GarminApiExportResult>
    exportPlannedSession(PlannedTrainingSession session,
                         TrainingSessionTemplate workoutTemplate) const;

    /// True, or throws GarminApiException.
    [[nodiscard]] QCoro::Task<bool> deleteWorkoutSchedule(std::int64_t scheduleId) const;
    /// True, or throws GarminApiException.
    [[nodiscard]] QCoro::Task<bool> deleteWorkout(std::int64_t workoutId) const;

    /// The user-facing text of a failure status, for the entity word "workout" or "schedule".
    [[nodiscard]] static QString _getErrorMessageForStatusCode(int statusCode,
                                                               const QString &entity);

    /// Logs what Garmin would refuse in a workout map; rejects nothing.
    static void _validateWorkoutStructure(const nlohmann::ordered_json &map);

private:
    runtime::ServiceRegistry *m_registry;
};

} // namespace tavrolo::planning
