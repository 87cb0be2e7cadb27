#pragma once

#include "data/database/database_fwd.h"
#include "features/training/model/training_session.h"
#include "features/training/session_routes/tag_model.h"
#include "features/training/session_routes/training_session_with_tags.h"
#include "features/training/similar_sessions/session_similarity_score.h"
#include "features/training/similar_sessions/similarity_options.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <utility>
#include <vector>

namespace tavrolo::similar_sessions {

/// Session id to overall score, in scoring order.
using ScoreMap = std::vector<std::pair<QString, double>>;

struct SimilarSessionsResult
{
    /// Best first, at most maxResults.
    std::vector<session_routes::TrainingSessionWithTags> sessions;
    /// Every scored candidate, also those below the threshold or beyond maxResults.
    ScoreMap scores;
};

/// The sessions the search compares with the target: same type (exact text) when the
/// target has one, never the target, only sessions with positions.
[[nodiscard]] std::vector<training::TrainingSession>
selectCandidates(const training::TrainingSession &target,
                 std::vector<training::TrainingSession> sessions,
                 const GenericSimilarityOptions &options = {});

/// Drops candidates whose distance or duration is too far from the target's.
[[nodiscard]] std::vector<training::TrainingSession>
preFilterCandidates(const training::TrainingSession &target,
                    std::vector<training::TrainingSession> candidates,
                    const GenericSimilarityOptions &options = {});

/// Scores of every candidate other than the target, in candidate order.
[[nodiscard]] std::vector<std::pair<QString, SessionSimilarityScore>>
calculateMultiFactorSimilarityScores(const training::TrainingSession &target,
                                     const std::vector<training::TrainingSession> &candidates,
                                     const SimilarityWeights &weights = {});

/// Scores the pre-filtered candidates and keeps the best matches with their tags.
[[nodiscard]] SimilarSessionsResult
rankSimilarSessions(const training::TrainingSession &target,
                    const std::vector<training::TrainingSession> &candidates,
                    const std::vector<session_routes::TagModel> &tags,
                    const GenericSimilarityOptions &options = {});

/// The stored sessions that look like repeats of the given one. Fails with
/// std::invalid_argument "Session with ID <id> not found"; load errors reach the caller.
QCoro::Task<SimilarSessionsResult> getSimilarSessions(database::TavroloDatabase &database,
                                                      runtime::ServiceRegistry &registry,
                                                      QString sessionId);

/// getSimilarSessions on the registered database.
QCoro::Task<SimilarSessionsResult>
fetchSimilarSessionsForTagging(runtime::ServiceRegistry &registry, QString sessionId);

} // namespace tavrolo::similar_sessions
