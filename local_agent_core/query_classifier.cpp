/*
 * Answers two independent yes-or-no questions about a request, so one message can satisfy both or
 * neither.
 */
#include "local_agent_core/query_classifier.h"

namespace tavrolo::agent_core {

bool LocalQueryClassifier::isGraphRequest(const QString &text) const
{
    const QString lower = text.toLower();
    // Keywords must be lower case to match; the stem "visualiz" covers both "visualize" and
    // "visualization".
    for (const char *word : {"graph", "chart", "visualiz", "plot"}) {
        if (lower.contains(QLatin1String(word)))
            return true;
    }
    return lower.contains(QLatin1String("show me a")) && lower.contains(QLatin1String("trend"));
}

bool LocalQueryClassifier::isRunCodeRequest(const QString &text) const
{
    const QString lower = text.toLower();
    const auto has = [&lower](const char *word) { return lower.contains(QLatin1String(word)); };
    // "Calculate my total" matches, but "my total" alone does not.
    return (has("calculate") && (has("average") || has("total")))
           || (has("daily steps") && has("10k")) || has("compute") || has("correlation")
           || has("aggregate");
}

} // namespace tavrolo::agent_core
