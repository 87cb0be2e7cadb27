/*
 * Finds the stored sessions most like a given one. getSimilarSessions loads the target and then
 * the sessions with their positions, narrows them with selectCandidates and preFilterCandidates,
 * loads tags for the survivors and leaves scoring, thresholding, sorting and cutting to
 * rankSimilarSessions. The filters are plain comparisons, while scoring compares tracks point by
 * point, so running the filters first keeps the costly work small. Along the way the steps log how
 * many sessions remain.
 */
#include "features/training/similar_sessions/similar_sessions.h"

#include "data/database/field_traits.h"
#include "data/database/tavrolo_database.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/session_routes/session_tags.h"
#include "features/training/similar_sessions/session_similarity_scorer.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <QHash>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace tavrolo::similar_sessions {

namespace {

using training::TrainingSession;

void logDebug(const QString &text)
{
    logging::getLogger().debug(QStringLiteral("[getSimilarSessions] ") + text);
}

QString real(double value)
{
    return database::realText(value);
}

// 0.1234 becomes "12.3"; the caller adds the percent sign.
QString percent(double fraction)
{
    return QString::number(fraction * 100, 'f', 1);
}

// Part seconds are cut off, so 90.9 s counts as 90 in both the filter and the log.
std::int64_t wholeSeconds(const TrainingSession &session)
{
    return std::chrono::duration_cast<std::chrono::seconds>(session.duration()).count();
}

// The duration difference as a fraction of the target's duration. A target of 0 s keeps
// only candidates of 0 s (0/0 is no difference, anything else is infinitely far).
double durationRatio(std::int64_t target, std::int64_t candidate)
{
    // The sign is dropped, so shorter and longer count alike: against a target of 3600 s, both
    // 2700 s and 4500 s give 0.25.
    const auto difference = static_cast<double>(std::abs(candidate - target));
    if (target == 0) {
        return difference == 0 ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return difference / static_cast<double>(target);
}

QString optionsLine(const GenericSimilarityOptions &options)
{
    return QStringLiteral("Options: filterBySameType=")
           + (options.filterBySameType ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(", threshold=") + real(options.threshold)
           + QStringLiteral(", distanceTol=") + real(options.distanceToleranceMeters)
           + QStringLiteral("m, durationTol=") + real(options.durationToleranceRatio);
}

QString targetLine(const TrainingSession &target)
{
    return QStringLiteral("Target session found: type=") + target.type()
           + QStringLiteral(", distance=") + real(target.totalDistance())
           + QStringLiteral("m, duration=") + QString::number(wholeSeconds(target))
           + QStringLiteral("s, hasGPS=")
           + (target.hasPositionSamples() ? QStringLiteral("true") : QStringLiteral("false"));
}

// Best first; equal scores put the later start first, and keep candidate order otherwise.
void sortByScore(std::vector<std::pair<double, session_routes::TrainingSessionWithTags>> &ranked)
{
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        // Scores are compared exactly, so start time decides only between identical values: within
        // one year, 0.80 from May ranks above 0.80 from March but below 0.81 from January.
        if (a.first != b.first) {
            return a.first > b.first;
        }
        return a.second.trainingSession().startTime().isAfter(
            b.second.trainingSession().startTime());
    });
}

} // namespace

std::vector<TrainingSession> selectCandidates(const TrainingSession &target,
                                              std::vector<TrainingSession> sessions,
                                              const GenericSimilarityOptions &options)
{
    // A target without a type turns the type filter off, as otherwise only untyped sessions could
    // match.
    const bool sameType = options.filterBySameType && !target.type().isEmpty();
    std::erase_if(sessions, [&](const TrainingSession &session) {
        // The target has to go because it would be compared with itself. Sessions without
        // positions are dropped even though the scorer can rate a pair without a route. The type
        // test is exact, letter case included.
        return session.id() == target.id() || !session.hasPositionSamples()
               || (sameType && session.type() != target.type());
    });
    if (sameType) {
        logDebug(QStringLiteral("Found ") + QString::number(sessions.size())
                 + QStringLiteral(" sessions with same type (") + target.type() + u')');
    } else {
        logDebug(QStringLiteral("Found ") + QString::number(sessions.size())
                 + QStringLiteral(" total sessions with GPS data"));
    }
    return sessions;
}

std::vector<TrainingSession> preFilterCandidates(const TrainingSession &target,
                                                 std::vector<TrainingSession> candidates,
                                                 const GenericSimilarityOptions &options)
{
    std::vector<TrainingSession> kept;
    for (TrainingSession &candidate : candidates) {
        const double distanceDiff = std::abs(candidate.totalDistance() - target.totalDistance());
        // Distance is judged in metres, duration further down as a share of the target's. A
        // difference equal to the tolerance passes.
        if (distanceDiff > options.distanceToleranceMeters) {
            logDebug(QStringLiteral("Filtered out ") + candidate.id()
                     + QStringLiteral(": distance diff ") + QString::number(distanceDiff, 'f', 1)
                     + QStringLiteral("m > ") + real(options.distanceToleranceMeters) + u'm');
            continue;
        }
        const double ratio = durationRatio(wholeSeconds(target), wholeSeconds(candidate));
        if (ratio > options.durationToleranceRatio) {
            logDebug(QStringLiteral("Filtered out ") + candidate.id()
                     + QStringLiteral(": duration diff ") + percent(ratio) + QStringLiteral("% > ")
                     + percent(options.durationToleranceRatio) + u'%');
            continue;
        }
        // Moving is possible because candidates is this function's own vector. The candidate must
        // not be read after this, so the log calls that use its id come before.
        kept.push_back(std::move(candidate));
    }
    logDebug(QStringLiteral("After distance/duration pre-filter: ") + QString::number(kept.size())
             + QStringLiteral(" sessions remaining"));
    return kept;
}

std::vector<std::pair<QString, SessionSimilarityScore>>
calculateMultiFactorSimilarityScores(const TrainingSession &target,
                                     const std::vector<TrainingSession> &candidates,
                                     const SimilarityWeights &weights)
{
    const SessionSimilarityScorer scorer(weights);
    std::vector<std::pair<QString, SessionSimilarityScore>> scores;
    for (const TrainingSession &candidate : candidates) {
        // Keeps the target out of its own results when a caller passes a list that still contains
        // it.
        if (candidate.id() != target.id()) {
            scores.emplace_back(candidate.id(), scorer.calculateSimilarity(target, candidate));
        }
    }
    return scores;
}

SimilarSessionsResult rankSimilarSessions(const TrainingSession &target,
                                          const std::vector<TrainingSession> &candidates,
                                          const std::vector<session_routes::TagModel> &tags,
                                          const GenericSimilarityOptions &options)
{
    SimilarSessionsResult result;
    logDebug(QStringLiteral("Calculating similarity scores for ")
             + QString::number(candidates.size()) + QStringLiteral(" sessions..."));
    QHash<QString, double> overall;
    for (const auto &[id, score] :
         calculateMultiFactorSimilarityScores(target, candidates, options.weights)) {
        logDebug(QStringLiteral("Session ") + id + QStringLiteral(": overall score=")
                 + percent(score.overallScore) + u'%');
        // This list records every scored candidate, so it also holds those that the threshold or
        // maxResults later keeps out of the sessions.
        result.scores.emplace_back(id, score.overallScore);
        overall.insert(id, score.overallScore);
    }

    QHash<QString, std::vector<session_routes::TagModel>> tagsBySession;
    for (const session_routes::TagModel &tag : tags) {
        // Tags tied to no session cannot be placed and are left out. Grouping once lets the loop
        // below look tags up by id rather than scan the whole list for each candidate.
        if (tag.sessionId) {
            tagsBySession[*tag.sessionId].push_back(tag);
        }
    }
    std::vector<std::pair<double, session_routes::TrainingSessionWithTags>> ranked;
    for (const TrainingSession &candidate : candidates) {
        // The default of 0 covers a candidate with no score, which is the target itself if it is
        // in the list; a positive threshold then drops it. A score equal to the threshold stays.
        const double score = overall.value(candidate.id(), 0.0);
        if (score < options.threshold) {
            logDebug(QStringLiteral("Filtered out ") + candidate.id() + QStringLiteral(": score ")
                     + percent(score) + QStringLiteral("% < threshold ")
                     + percent(options.threshold) + u'%');
            continue;
        }
        ranked.emplace_back(score,
                            session_routes::TrainingSessionWithTags(
                                candidate, tagsBySession.value(candidate.id())));
    }
    logDebug(QStringLiteral("After similarity threshold filter: ") + QString::number(ranked.size())
             + QStringLiteral(" sessions match"));
    // Sorting precedes the cut, so the limit drops the weakest matches.
    sortByScore(ranked);
    // A negative maxResults is raised to 0 before the cast, as it would otherwise turn into a huge
    // unsigned limit.
    const auto limit = static_cast<std::size_t>(std::max(options.maxResults, 0));
    for (std::size_t i = 0; i < ranked.size() && i < limit; ++i) {
        result.sessions.push_back(std::move(ranked[i].second));
    }
    logDebug(QStringLiteral("Returning ") + QString::number(result.sessions.size())
             + QStringLiteral(" results (maxResults=") + QString::number(options.maxResults)
             + u')');
    return result;
}

// The session id is taken by value so that the coroutine frame owns it across suspensions. The
// database and registry are held by reference and must outlive the task.
QCoro::Task<SimilarSessionsResult> getSimilarSessions(database::TavroloDatabase &database,
                                                      runtime::ServiceRegistry &registry,
                                                      QString sessionId)
{
    const GenericSimilarityOptions options;
    logDebug(QStringLiteral("Starting similarity search for sessionId: ") + sessionId);
    logDebug(optionsLine(options));
    const training::SessionReadContext context{database, registry};
    // Position samples are the only ones requested; the other factors use the session's own type,
    // duration, distance and average heart rate.
    const QStringList positions = {QStringLiteral("positionSamples")};
    const std::optional<TrainingSession> target =
        co_await training::getTrainingSessionByIdWithSamples(context, sessionId, positions);
    if (!target) {
        const QString message =
            QStringLiteral("Session with ID ") + sessionId + QStringLiteral(" not found");
        // Thrown inside the coroutine, so the caller meets it when awaiting the task, not at the
        // call itself.
        throw std::invalid_argument(message.toStdString());
    }
    logDebug(targetLine(*target));
    std::vector<TrainingSession> all =
        co_await training::readSessionsWithSamples(context, positions);
    std::vector<TrainingSession> candidates =
        preFilterCandidates(*target, selectCandidates(*target, std::move(all), options), options);
    // The ids are gathered after both filters, so tags are requested only for sessions that will
    // be scored.
    QStringList ids;
    for (const TrainingSession &candidate : candidates) {
        ids << candidate.id();
    }
    const std::vector<session_routes::TagModel> tags =
        co_await session_routes::getTagsForSessions(database, ids);
    co_return rankSimilarSessions(*target, candidates, tags, options);
}

QCoro::Task<SimilarSessionsResult>
fetchSimilarSessionsForTagging(runtime::ServiceRegistry &registry, QString sessionId)
{
    // This local handle lives in the coroutine frame until the awaited search ends; returning the
    // inner task directly would drop it early.
    const auto database = registry.find<database::TavroloDatabase>();
    co_return co_await getSimilarSessions(*database, registry, std::move(sessionId));
}

} // namespace tavrolo::similar_sessions
