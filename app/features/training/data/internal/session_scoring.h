#pragma once

#include "common/result.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"

#include <QMetaObject>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace tavrolo::training {

class AbstractAthleteSettingsRepository;
class AbstractSessionMetricSteps;

// The scores a save adds before it stores a session: efficiency, effort and normalized power
// from the registered metric steps, with the athlete's settings.

/// The settings loaded by an earlier save from the repository registered then; forgotten on
/// every committed write to their table. A load that a write overtook is not kept.
struct ScoringSettingsCache
{
    std::shared_ptr<AbstractAthleteSettingsRepository> repository;
    std::optional<AthleteSettings> settings;
    std::uint64_t generation = 0;
    QMetaObject::Connection writes;

    void forget()
    {
        settings.reset();
        ++generation;
    }
};

/// The settings the save scores and estimates with, and whether a repository gave the chance
/// to load them (only then are capacities estimated).
struct ScoringSettings
{
    AthleteSettings settings;
    bool repositoryRegistered = false;
};

/// The session as it is stored: with stored instants, the forced id and the scores of the
/// registered metric steps, and the settings it was scored with.
struct ScoredSession
{
    TrainingSession session;
    ScoringSettings settings;
};

/// A failing step before the rows (the efficiency step, say) fails the save; a failing effort
/// score is logged and the session saved without it.
QCoro::Task<common::Result<ScoredSession, SaveTrainingSessionFailure>>
scoredSession(runtime::ServiceRegistry &registry,
              std::shared_ptr<ScoringSettingsCache> cache,
              std::shared_ptr<AbstractSessionMetricSteps> steps,
              TrainingSession session);

} // namespace tavrolo::training
