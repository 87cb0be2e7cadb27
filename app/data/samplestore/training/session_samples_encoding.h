#pragma once

#include "data/samplestore/training/training_samples.h"

#include <QString>

#include <cstddef>
#include <span>
#include <vector>

namespace tavrolo::samplestore {

/// A session's samples merged from its laps into the form the store writes: made by the caller
/// while it waits for other work, so that the store's thread only writes them and no copy of
/// every sample crosses threads.
struct EncodedSessionSamples
{
    QString sessionId;
    /// The rows in the staged form (staged_training_samples.h).
    std::vector<std::byte> rows;
    /// No instant at all: the session carries no sample.
    bool empty = true;
    /// Values that did not fit their column, stored as NULL.
    std::size_t rejected = 0;
};

/// One row per distinct instant of the session's laps (every sub-session's laps in order); per
/// instant and column the first lap with a value wins.
[[nodiscard]] EncodedSessionSamples encodeSessionSamples(const TrainingSessionSamples &session);

/// The same for laps read in place.
[[nodiscard]] EncodedSessionSamples encodeSessionSamples(QString sessionId,
                                                         std::span<const LapSampleColumns> laps);

} // namespace tavrolo::samplestore
