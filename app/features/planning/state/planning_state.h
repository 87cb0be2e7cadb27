#pragma once

#include "features/planning/garmin/garmin_workout.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/planning_repositories.h"
#include "features/planning/training_block.h"
#include "features/planning/training_session_template.h"
#include "runtime/runtime_fwd.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::routes {
struct RoutePlan;
}

namespace tavrolo::planning {

class SessionLinkingService;
struct SessionLinkStatus;
class SaveTrainingSessionTemplateUseCase;
class UpdateTrainingSessionTemplateUseCase;
class DeleteTrainingSessionTemplateUseCase;
class SavePlannedTrainingSessionUseCase;
class UpdatePlannedTrainingSessionUseCase;
class DeletePlannedTrainingSessionUseCase;

/// What a planning state works over. The registry gives the navigation context (snackbars and
/// the FIT export), the id generator and the backend client of the Garmin calls; it outlives
/// the state.
struct PlanningStateServices
{
    std::shared_ptr<authentication::AuthNotifier> authNotifier;
    std::shared_ptr<AbstractTrainingSessionTemplateRepository> templateRepository;
    std::shared_ptr<AbstractPlannedTrainingSessionRepository> plannedSessionRepository;
    std::shared_ptr<SessionLinkingService> linkingService;
    std::shared_ptr<SaveTrainingSessionTemplateUseCase> saveTemplate;
    std::shared_ptr<UpdateTrainingSessionTemplateUseCase> updateTemplate;
    std::shared_ptr<DeleteTrainingSessionTemplateUseCase> deleteTemplate;
    std::shared_ptr<SavePlannedTrainingSessionUseCase> savePlannedSession;
    std::shared_ptr<UpdatePlannedTrainingSessionUseCase> updatePlannedSession;
    std::shared_ptr<DeletePlannedTrainingSessionUseCase> deletePlannedSession;
    /// The planning switches as stored; may throw.
    std::function<QCoro::Task<PlanningSettings>()> loadSettings;
    /// The application folder the FIT files go below; empty when unknown.
    std::function<QString()> appDirectory;
    runtime::ServiceRegistry *registry = nullptr;

    /// Everything from the registry's planning services, the sign-in state and the database,
    /// with a settings repository of its own over `settingsFolderPath`.
    [[nodiscard]] static PlanningStateServices fromRegistry(runtime::ServiceRegistry &registry,
                                                            const QString &settingsFolderPath);
};

/// The planning page's shared state: templates, planned sessions, the planning switches and
/// the Garmin workouts. Every write of a planned session or template goes through it and is
/// followed by the exports the switches ask for. Operations never throw to their caller, except
/// refresh() when the settings cannot be read.
class PlanningState final : public QObject
{
    Q_OBJECT

public:
    explicit PlanningState(PlanningStateServices services, QObject *parent = nullptr);
    ~PlanningState() override;

    [[nodiscard]] const std::vector<TrainingSessionTemplate> &templates() const;
    [[nodiscard]] const std::vector<PlannedTrainingSession> &plannedSessions() const;
    [[nodiscard]] const std::vector<GarminWorkout> &garminWorkouts() const;
    [[nodiscard]] const PlanningSettings &settings() const;
    /// True while the first load of the templates or any refresh runs.
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] bool isLoadingGarminWorkouts() const;
    /// The application folder the FIT files go below; empty while it is unknown.
    [[nodiscard]] QString appDirectory() const;
    [[nodiscard]] bool hasGarminIntegration() const;

    /// Keeps another sign-in state and checks the Garmin integration again.
    void updateAuthNotifier(std::shared_ptr<authentication::AuthNotifier> notifier);

    /// Settings, templates, planned sessions and the Garmin check, one after the other; a
    /// settings load that fails fails the refresh after the loading flag is cleared.
    QCoro::Task<void> refresh();
    QCoro::Task<void> refreshGarminWorkouts();
    QCoro::Task<void> loadGarminWorkouts();
    QCoro::Task<bool> deleteGarminWorkout(std::int64_t workoutId);

    QCoro::Task<bool> savePlannedSession(PlannedTrainingSession session);
    QCoro::Task<bool> updatePlannedSession(PlannedTrainingSession session);
    QCoro::Task<bool> deletePlannedSession(QString id);

    QCoro::Task<bool> saveTemplate(TrainingSessionTemplate workoutTemplate);
    QCoro::Task<bool> updateTemplate(TrainingSessionTemplate workoutTemplate);
    QCoro::Task<bool> deleteTemplate(QString templateId);

    /// The planned session or template with that id as the store holds it now (not this
    /// state's copy, which follows the store a turn later); none when it is gone.
    QCoro::Task<std::optional<PlannedTrainingSession>> readStoredPlannedSession(QString id);
    QCoro::Task<std::optional<TrainingSessionTemplate>> readStoredTemplate(QString id);

    /// The number of planned sessions stored.
    QCoro::Task<int> importTrainingBlockToPlanning(TrainingBlock block);
    /// What an import would create, counting templates deleted since.
    [[nodiscard]] int previewTrainingBlockSessionCount(const TrainingBlock &block) const;
    /// The plan's days from `startDate` (its own start date when none) under one template for
    /// the route; the number of planned sessions stored.
    QCoro::Task<int> importRoutePlanToPlanning(bool keepRestDays,
                                               routes::RoutePlan plan,
                                               bool prefixTitle,
                                               std::optional<common::DateTime> startDate = {});

    QCoro::Task<bool> createManualLink(QString plannedSessionId,
                                       QString trainingSessionId,
                                       std::optional<QString> notes = {});
    QCoro::Task<bool> removeSessionLink(QString linkId);
    QCoro::Task<QHash<QString, SessionLinkStatus>> getSessionLinkStatus();

    QCoro::Task<void> reloadSettings();

    /// Ends both streams; the state notifies nobody afterwards.
    void dispose();

    struct State;

signals:
    void changed();

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::planning
