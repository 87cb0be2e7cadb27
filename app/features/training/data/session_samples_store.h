#pragma once

#include "data/duckdb/training/training_samples.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::training {

class TrainingSession;

/// What the sample store keeps of a session: every lap's stored series, sub-sessions in
/// order, under the given relational id.
[[nodiscard]] samplestore::TrainingSessionSamples sessionSamplesOf(const TrainingSession &session,
                                                                   const QString &sessionId);

/// True when any lap holds any stored series.
[[nodiscard]] bool hasAnySample(const samplestore::TrainingSessionSamples &samples);

/// Removes the stored samples of a session (its id mapping stays, so a later save reuses it).
QCoro::Task<void>
deleteTrainingSessionSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                             QString sessionId);

} // namespace tavrolo::training
