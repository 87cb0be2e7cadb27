#pragma once

#include "common/date_time.h"
#include "features/training/data/save_training_session_use_case.h"

#include <QString>

#include <chrono>

namespace tavrolo::shell::testing {

/// The save of a half-hour Garmin run from 8:00 on 1 March 2025, stored under the id.
inline training::SaveTrainingSessionParams halfHourRunToSave(const QString &id)
{
    const common::DateTime start = common::DateTime::local(2025, 3, 1, 8);
    return {training::TrainingSession(id,
                                      QStringLiteral("running"),
                                      QStringLiteral("garmin"),
                                      start,
                                      start,
                                      start.add(std::chrono::minutes(30)),
                                      std::chrono::minutes(30))};
}

} // namespace tavrolo::shell::testing
