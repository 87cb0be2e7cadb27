#pragma once

#include "data/samplestore/training/session_samples_encoding.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::training {

class TrainingSession;

/// What the sample store keeps of a session, in the form it writes: every lap's stored series
/// (sub-sessions in order) read in place, under the given relational id.
[[nodiscard]] samplestore::EncodedSessionSamples
encodedSessionSamplesOf(const TrainingSession &session, const QString &sessionId);

/// Whether any lap of the session holds a sample the store keeps: one that does not leaves the
/// stored samples as they are when saved.
[[nodiscard]] bool carriesSamples(const TrainingSession &session);

/// Removes the stored samples of a session (its id mapping stays, so a later save reuses it).
QCoro::Task<void>
deleteTrainingSessionSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                             QString sessionId);

} // namespace tavrolo::training
