/*
 * Builds a JSON description of a planned workout and gives fixed refusals for permissions,
 * previews and removal. A refused preview travels as an AppleWorkoutScheduleResult, which can be
 * turned into JSON or text, compared and hashed. The payload builder depends on none of the
 * permission answers and keeps no state. The notifier holds the only lasting state, and its
 * disposal empties that state and cuts its listeners. The last function puts one shared instance
 * of each class into the registry.
 */
#include "features/integrations/apple_workout_kit/apple_workout_services.h"

#include "features/planning/planning_enums.h"
#include "features/planning/training_session_template.h"
#include "features/planning/workout_step.h"
#include "logging/log_manager.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <functional>

namespace tavrolo::apple_workout_kit {

AppleWorkoutScheduleResult AppleWorkoutScheduleResult::failure()
{
    // The clock is read on each call, so two failures made at different moments normally carry
    // different dates and then do not compare equal.
    return {.workoutId = QString(),
            .scheduledDate = common::DateTime::now(),
            .success = false,
            .errorMessage = QStringLiteral("WorkoutKit is not available on this platform")};
}

nlohmann::ordered_json AppleWorkoutScheduleResult::toJson() const
{
    // The strings become UTF-8, which the JSON library needs when it writes text, and ordered_json
    // keeps the keys in the order given here.
    return {{"workoutId", workoutId.toStdString()},
            {"scheduledDate", scheduledDate.toIso8601String().toStdString()},
            {"success", success},
            {"errorMessage", errorMessage.toStdString()}};
}

QString AppleWorkoutScheduleResult::toString() const
{
    return QStringLiteral("AppleWorkoutScheduleResult(success: ")
           + (success ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(", error: ") + errorMessage + u')';
}

std::size_t qHash(const AppleWorkoutScheduleResult &result, std::size_t seed)
{
    // The hash covers the same four fields that operator== compares. A field added to the struct
    // may be left out here, but a field left out of the comparison must not be hashed, or equal
    // results could get different hashes.
    return ::qHash(result.workoutId, seed)
           ^ std::hash<std::int64_t>{}(result.scheduledDate.microsecondsSinceEpoch())
           ^ std::hash<bool>{}(result.success) ^ ::qHash(result.errorMessage, seed);
}

QCoro::Task<bool> AppleWorkoutService::checkPermissions()
{
    co_return false;
}

QCoro::Task<bool> AppleWorkoutService::requestPermissions()
{
    co_return false;
}

std::optional<nlohmann::ordered_json>
AppleWorkoutService::buildNativeWorkoutData(const planning::TrainingSessionTemplate &workout) const
{
    using planning::WorkoutType;
    static constexpr std::array<WorkoutType, 7> watchTypes{WorkoutType::run,
                                                           WorkoutType::bike,
                                                           WorkoutType::swim,
                                                           WorkoutType::walk,
                                                           WorkoutType::strength,
                                                           WorkoutType::xTrain,
                                                           WorkoutType::rowing};
    if (std::find(watchTypes.begin(), watchTypes.end(), workout.workoutType) == watchTypes.end())
        return std::nullopt;
    // Starting from an explicit array makes a workout without steps give [] instead of null.
    nlohmann::ordered_json structure = nlohmann::ordered_json::array();
    // Null steps are skipped and the order is kept: three pointers with the middle one null give
    // two entries.
    for (const planning::WorkoutStepPtr &step : workout.structure)
        if (step)
            structure.push_back(step->toMap());
    return nlohmann::ordered_json{
        {"id", workout.id.toStdString()},
        {"title", workout.title.toStdString()},
        {"workoutType", planning::workoutTypeNames.nameOf(workout.workoutType).toStdString()},
        {"structure", std::move(structure)},
        {"structureDisplayUnit", workout.structureDisplayUnit.toStdString()}};
}

QCoro::Task<AppleWorkoutScheduleResult> AppleWorkoutSchedulerClient::presentPreview()
{
    co_return AppleWorkoutScheduleResult::failure();
}

QCoro::Task<bool> AppleWorkoutSchedulerClient::remove(QString)
{
    // The id is ignored, and the warning is logged on each call whatever the id is.
    logging::getLogger().warning(
        QStringLiteral("remove(workoutId) is deprecated and will always return false. Use "
                       "removeByScheduledDate(DateTime) instead."));
    co_return false;
}

AppleWorkoutKitNotifier::AppleWorkoutKitNotifier(QObject *parent)
    : QObject(parent)
{}

void AppleWorkoutKitNotifier::dispose()
{
    // Calling this again is harmless: the maps are already empty and the flag stays true. Emptying
    // them does not emit changed().
    m_syncStatus.clear();
    m_syncUiState.clear();
    m_disposed = true;
    // Nothing listens once the notifier is gone.
    disconnect(this, &AppleWorkoutKitNotifier::changed, nullptr, nullptr);
}

void registerAppleWorkoutServices(runtime::ServiceRegistry &registry)
{
    registry.put(std::make_shared<AppleWorkoutService>());
    registry.put(std::make_shared<AppleWorkoutSchedulerClient>());
    // The notifier gets no QObject parent, so the shared pointer alone owns it; a parent would try
    // to delete it a second time.
    registry.put(std::make_shared<AppleWorkoutKitNotifier>());
}

} // namespace tavrolo::apple_workout_kit
