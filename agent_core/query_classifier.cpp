/*
 * Answers keyword questions about a request with plain substring tests and keeps no state between
 * calls. The two classifier methods lower-case the text themselves, whereas the free function
 * leaves that to its caller and misses capitals otherwise.
 */
#include "agent_core/query_classifier.h"

#include <algorithm>

namespace tavrolo::agent_core {

bool LocalQueryClassifier::isGraphRequest(const QString &text) const
{
    const QString lower = text.toLower();
    for (const char *word : {"graph", "chart", "visualiz", "plot"}) {
        if (lower.contains(QLatin1String(word)))
            return true;
    }
    // Both parts are needed: "show me a weekly trend" matches, "show me the trend" does not.
    return lower.contains(QLatin1String("show me a")) && lower.contains(QLatin1String("trend"));
}

bool LocalQueryClassifier::isRunCodeRequest(const QString &text) const
{
    const QString lower = text.toLower();
    const auto has = [&lower](const char *word) { return lower.contains(QLatin1String(word)); };
    // "calculate" needs "average" or "total" beside it, while "compute" is enough alone.
    return (has("calculate") && (has("average") || has("total")))
           || (has("daily steps") && has("10k")) || has("compute") || has("correlation")
           || has("aggregate");
}

bool containsAnyOf(const QString &lowerText, std::initializer_list<const char *> words)
{
    return std::any_of(words.begin(), words.end(), [&lowerText](const char *word) {
        return lowerText.contains(QLatin1String(word));
    });
}

} // namespace tavrolo::agent_core
