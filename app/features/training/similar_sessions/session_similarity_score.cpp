/*
 * Turns a similarity score into JSON and into a short line of text. toMap carries every field,
 * weights included, while toString leaves out the weights and the hasRouteData flag.
 */
#include "features/training/similar_sessions/session_similarity_score.h"

namespace tavrolo::similar_sessions {

nlohmann::ordered_json SessionSimilarityScore::toMap() const
{
    // A list of pairs that each start with a string becomes a JSON object, and ordered_json keeps
    // the keys in the order written.
    return {
        {"overallScore", overallScore},
        {"typeScore", typeScore},
        {"durationScore", durationScore},
        {"distanceScore", distanceScore},
        {"hrScore", hrScore},
        {"routeScore", routeScore},
        {"hasRouteData", hasRouteData},
        {"typeWeight", typeWeight},
        {"durationWeight", durationWeight},
        {"distanceWeight", distanceWeight},
        {"hrWeight", hrWeight},
        {"routeWeight", routeWeight},
    };
}

QString SessionSimilarityScore::toString() const
{
    // Fixed notation keeps a set number of decimals, so 0.87654 prints as 0.877 with three and 0.5
    // as 0.50 with two.
    const auto fixed = [](double value, int decimals) {
        return QString::number(value, 'f', decimals);
    };
    return QStringLiteral("SessionSimilarityScore(overall: ") + fixed(overallScore, 3)
           + QStringLiteral(", type: ") + fixed(typeScore, 2) + QStringLiteral(", duration: ")
           + fixed(durationScore, 2) + QStringLiteral(", distance: ") + fixed(distanceScore, 2)
           + QStringLiteral(", hr: ") + fixed(hrScore, 2) + QStringLiteral(", route: ")
           + fixed(routeScore, 2) + u')';
}

} // namespace tavrolo::similar_sessions
