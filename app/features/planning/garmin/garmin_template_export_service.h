#pragma once

#include "features/planning/training_session_template.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::planning {

class GarminApiService;

/// Sends a workout template to the user's Garmin account as a workout and gives back its
/// Garmin id. Stores nothing: the caller keeps the id on the template.
class GarminTemplateExportService final
{
public:
    /// Over an API client of the process registry.
    GarminTemplateExportService();
    explicit GarminTemplateExportService(std::shared_ptr<const GarminApiService> api);

    /// Updates the workout the template names when its id is a number, else creates one. Gives
    /// the workout's id, none when anything failed; never throws.
    [[nodiscard]] QCoro::Task<std::optional<QString>>
    syncTemplateToGarmin(TrainingSessionTemplate workoutTemplate) const;

    /// Always creates a new workout, whatever id the template stores; the old one is neither
    /// looked up nor deleted. Never throws.
    [[nodiscard]] QCoro::Task<std::optional<QString>>
    recreateWorkoutForTemplate(TrainingSessionTemplate workoutTemplate) const;

private:
    std::shared_ptr<const GarminApiService> m_api;
};

} // namespace tavrolo::planning
