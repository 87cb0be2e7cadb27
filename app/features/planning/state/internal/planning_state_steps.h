/*
 * Holds the record that the planning coroutines work on and declares the steps they are built
 * from. Steps that are tasks take the record as a shared pointer by value, because a coroutine
 * frame has to own what it uses after a wait; the plain functions make do with a reference. A step
 * changes the record first and then calls its notify, which signals through the owner if there
 * still is one.
 */
#pragma once

// The planning state's shared record and the steps its files share: the writes with their
// exports, the loads and subscriptions, and the imports of blocks and route plans.

#include "authentication/auth_notifier.h"
#include "common/navigation_context.h"
#include "config/app_directory.h"
#include "core/usecases/storage_sync_policy.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_settings_repository.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/garmin/garmin_api_service.h"
#include "features/planning/garmin/garmin_fit_workout_exporter.h"
#include "features/planning/garmin/garmin_template_export_service.h"
#include "features/planning/state/planning_state.h"
#include "features/routes/route_plan.h"
#include "features/training/capacity/uuid_generator.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace tavrolo::planning {

// Kept apart from PlanningState so that a task still waiting when its owner is destroyed finds a
// live record when it resumes. No lock guards the fields, so they rely on being used from one
// thread.
struct PlanningState::State
{
    PlanningStateServices services;
    std::shared_ptr<const GarminApiService> garminApi;
    std::shared_ptr<const GarminTemplateExportService> templateExport;
    // Does not own the object: a QPointer turns null when its QObject is destroyed, and notify
    // tests for that.
    QPointer<PlanningState> owner;
    // Once dispose has set this, notify stays silent, though running tasks can still change the
    // lists.
    bool disposed = false;

    std::vector<TrainingSessionTemplate> templates;
    std::vector<PlannedTrainingSession> plannedSessions;
    std::vector<GarminWorkout> garminWorkouts;
    /// The template loads and refreshes running now; the page is loading while any is.
    int loadsRunning = 0;
    bool isLoadingGarminWorkouts = false;
    bool hasGarminIntegration = false;
    PlanningSettings settings;

    std::shared_ptr<void> templatesSubscription;
    std::shared_ptr<void> sessionsSubscription;
    /// How often each list has been replaced. A load keeps what it read only if nothing replaced
    /// the list since it began: a stream delivery or a later load holds rows at least as new.
    std::uint64_t templatesReplaced = 0;
    std::uint64_t sessionsReplaced = 0;
    /// Set once the page has said that some stored plans could not be read.
    bool toldUnreadable = false;

    // Lets a step that holds only the record announce a change. Change the record before calling
    // this, since directly connected listeners may read it back during the emit.
    void notify() const
    {
        if (!disposed && owner)
            emit owner->changed();
    }

    [[nodiscard]] std::shared_ptr<common::NavigationContext> navigationContext() const
    {
        if (!services.registry)
            return nullptr;
        auto context = services.registry->tryFind<common::NavigationContext>();
        // A context that is registered but no longer mounted counts as none, so callers need only
        // the null check.
        if (context && !context->isMounted())
            return nullptr;
        return context;
    }

    [[nodiscard]] QString newId() const
    {
        // A registered generator takes precedence; QUuid steps in when there is no registry or no
        // generator in it.
        if (services.registry) {
            if (const auto ids = services.registry->tryFind<training::UuidGenerator>())
                return ids->v4();
        }
        return QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    // Points into the templates vector, so the result holds only until that list is next changed.
    // Copy the item before a co_await, as readStoredTemplate does.
    [[nodiscard]] const TrainingSessionTemplate *findTemplate(const QString &id) const
    {
        for (const auto &candidate : templates) {
            if (candidate.id == id)
                return &candidate;
        }
        return nullptr;
    }

    // Gives a copy, unlike findTemplate, so a caller may keep it across waits;
    // deletePlannedSessionIn still reads the schedule id from it after the remote call.
    [[nodiscard]] std::optional<PlannedTrainingSession> findSession(const QString &id) const
    {
        for (const auto &candidate : plannedSessions) {
            if (candidate.id == id)
                return candidate;
        }
        return std::nullopt;
    }
};

namespace state_steps {

using StatePtr = std::shared_ptr<PlanningState::State>;
using LinkStatusMap = QHash<QString, SessionLinkStatus>;

inline logging::Logger &log()
{
    return logging::getLogger();
}

inline QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// Callers take an empty result to mean that there is no Garmin schedule to remove or keep.
std::optional<std::int64_t> numericScheduleId(const std::optional<QString> &id);

QCoro::Task<void> scheduleToAppleWatch(StatePtr s);

QCoro::Task<void> removeFromAppleWatch(StatePtr);

QString fitExportFolder(const StatePtr &s);

// updatePlannedSessionIn passes false for scheduleOnGarmin when the session's existing schedule
// still fits.
QCoro::Task<void>
exportSessionIfEnabled(StatePtr s, PlannedTrainingSession session, bool scheduleOnGarmin = true);

QCoro::Task<void> syncAndExportTemplate(StatePtr s, TrainingSessionTemplate workoutTemplate);

QCoro::Task<void> loadSettings(StatePtr s);

QCoro::Task<void> loadSettingsAtStart(StatePtr s);

QCoro::Task<void> loadTemplates(StatePtr s);

QCoro::Task<void> loadPlannedSessions(StatePtr s);

QCoro::Task<LinkStatusMap> linkStatus(StatePtr s);

QCoro::Task<void> loadSessionLinkStatus(StatePtr s);

void checkGarminIntegration(const StatePtr &s);

void subscribe(const StatePtr &s);

QCoro::Task<bool> savePlannedSessionIn(StatePtr s, PlannedTrainingSession session);

QCoro::Task<void> deleteOutdatedSchedule(StatePtr s, QString sessionId, std::int64_t scheduleId);

QCoro::Task<bool> saveTemplateIn(StatePtr s, TrainingSessionTemplate workoutTemplate);

QCoro::Task<int> importTrainingBlockIn(StatePtr s, TrainingBlock block);

QCoro::Task<int> importRoutePlanIn(StatePtr s,
                                   bool keepRestDays,
                                   routes::RoutePlan plan,
                                   bool prefixTitle,
                                   std::optional<common::DateTime> startDate);

QCoro::Task<void> refreshIn(StatePtr s);

QCoro::Task<void> loadGarminWorkoutsIn(StatePtr s);

QCoro::Task<bool> deleteGarminWorkoutIn(StatePtr s, std::int64_t workoutId);

} // namespace state_steps
} // namespace tavrolo::planning
