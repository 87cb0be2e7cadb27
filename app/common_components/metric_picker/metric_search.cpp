/*
 * Scores how well a metric matches a typed search; a lower score is a better match and nullopt is
 * no match. Query, key and description pass through the same normalization, so case and separators
 * do not matter. A query is prepared once with MetricSearchQuery::from() and can then be scored
 * against many metrics.
 */
#include "common_components/metric_picker/metric_search.h"

namespace tavrolo::metric_picker {
namespace {

bool isSearchSeparator(QChar c)
{
    return c == u'_' || c == u'.' || c == u'-' || c.isSpace();
}

bool containsEveryToken(const QString &text, const QStringList &tokens)
{
    return std::all_of(tokens.begin(), tokens.end(), [&text](const QString &token) {
        return text.contains(token);
    });
}

} // namespace

QString normalizeMetricSearchText(const QString &text)
{
    const QString lower = text.toLower();
    QString result;
    result.reserve(lower.size());
    bool pendingBlank = false;
    for (const QChar c : lower) {
        if (isSearchSeparator(c)) {
            // A separator is only remembered here and written before the next real character. Runs
            // thus shrink to one blank and none is left at either end: "__CPU..Load-" becomes "cpu
            // load".
            pendingBlank = !result.isEmpty();
            continue;
        }
        if (pendingBlank)
            result.append(u' ');
        pendingBlank = false;
        result.append(c);
    }
    return result;
}

MetricSearchQuery MetricSearchQuery::from(const QString &query)
{
    MetricSearchQuery prepared;
    prepared.phrase = normalizeMetricSearchText(query);
    prepared.tokens = prepared.phrase.split(u' ', Qt::SkipEmptyParts);
    return prepared;
}

std::optional<int>
metricSearchScore(const MetricSearchQuery &query, const QString &key, const QString &description)
{
    const QString normalizedKey = normalizeMetricSearchText(key);
    if (!containsEveryToken(normalizedKey, query.tokens)) {
        const QString withDescription =
            normalizedKey + u' ' + normalizeMetricSearchText(description);
        if (!containsEveryToken(withDescription, query.tokens))
            return std::nullopt;
        return 2;
    }
    // The last part is cut from the raw key, since normalizing turns the dots into blanks. For
    // "session.avg_power" the query "avg power" scores 0 and "power" scores 1.
    const qsizetype lastDot = key.lastIndexOf(u'.');
    const QString lastPart = lastDot < 0 ? key : key.mid(lastDot + 1);
    if (normalizeMetricSearchText(lastPart) == query.phrase || normalizedKey == query.phrase)
        return 0;
    return 1;
}

} // namespace tavrolo::metric_picker
