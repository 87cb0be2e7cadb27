/*
 * Converts a template to a Garmin workout, sends it through the API client and hands back the id
 * the client gives. The public methods only forward to free coroutines, which hold their own
 * copies of the client pointer and the template while they wait. An empty reply and a
 * std::exception are both logged and end as an empty optional, so a caller sees that a call failed
 * but has to read the log for the cause.
 */
#include "features/planning/garmin/garmin_template_export_service.h"

#include "features/planning/garmin/garmin_api_service.h"
#include "features/planning/garmin/garmin_workout_model_mapper.h"
#include "logging/log_manager.h"

namespace tavrolo::planning {
namespace {

// The service is copied into the frame, so a call outlives the object that started it.
QCoro::Task<std::optional<QString>> sync(std::shared_ptr<const GarminApiService> api,
                                         TrainingSessionTemplate source)
{
    try {
        logging::getLogger().info(u"Starting Garmin sync for template: " + source.title);
        GarminWorkout workout = GarminWorkoutModelMapper::convertTemplateToGarminWorkout(source);
        // The stored id is text while the workout holds a number. "123" becomes 123 and names the
        // workout to update; text that is no number, such as "abc", leaves ok false and workoutId
        // as the mapper set it.
        if (source.garminWorkoutId) {
            bool ok = false;
            const qlonglong id = source.garminWorkoutId->toLongLong(&ok);
            if (ok)
                workout.workoutId = id;
        }
        // Awaited inside the try, so an exception from the request resumes here and is caught
        // below like one from the mapper.
        const auto id = co_await api->createOrUpdateWorkout(std::move(workout));
        if (!id) {
            logging::getLogger().warning(u"Failed to sync template " + source.id + u" to Garmin");
            co_return std::nullopt;
        }
        logging::getLogger().info(u"Successfully synced template " + source.id
                                  + u" to Garmin with ID: " + *id);
        co_return id;
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Error syncing template to Garmin"),
                                   QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> recreate(std::shared_ptr<const GarminApiService> api,
                                             TrainingSessionTemplate source)
{
    try {
        // Kept for the log lines alone; the word "null" stands in when the template has no id and
        // never reaches the workout.
        const QString oldId = source.garminWorkoutId.value_or(QStringLiteral("null"));
        logging::getLogger().info(u"Recreating stale Garmin workout for template: " + source.title
                                  + u" (old ID: " + oldId + u')');
        GarminWorkout workout = GarminWorkoutModelMapper::convertTemplateToGarminWorkout(source);
        // Has to come after the conversion, which assigns the whole workout. With no id left, the
        // same call that can update a workout creates one.
        workout.workoutId.reset();
        const auto id = co_await api->createOrUpdateWorkout(std::move(workout));
        if (!id) {
            logging::getLogger().warning(u"Failed to recreate workout for template " + source.id);
            co_return std::nullopt;
        }
        logging::getLogger().info(u"Successfully recreated workout for template " + source.id
                                  + u": old ID=" + oldId + u", new ID=" + *id);
        co_return id;
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Error recreating workout for template"),
                                   QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

} // namespace

GarminTemplateExportService::GarminTemplateExportService()
    : GarminTemplateExportService(std::make_shared<GarminApiService>())
{}

GarminTemplateExportService::GarminTemplateExportService(
    std::shared_ptr<const GarminApiService> api)
    : m_api(std::move(api))
{}

// Not a coroutine itself: it copies m_api into the task it returns, so no suspended frame refers
// back to this object.
QCoro::Task<std::optional<QString>>
GarminTemplateExportService::syncTemplateToGarmin(TrainingSessionTemplate workoutTemplate) const
{
    return sync(m_api, std::move(workoutTemplate));
}

QCoro::Task<std::optional<QString>> GarminTemplateExportService::recreateWorkoutForTemplate(
    TrainingSessionTemplate workoutTemplate) const
{
    return recreate(m_api, std::move(workoutTemplate));
}

} // namespace tavrolo::planning
