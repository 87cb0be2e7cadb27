/*
 * Reduces keys, descriptions and queries to one plain form and ranks a candidate by substring
 * tests on it. A query is prepared once and then scored against many candidates. Both sides have
 * to pass through the same normalization, or equal names written differently would not meet.
 */
#include "screens/common_components/metric_picker/metric_search.h"

namespace tavrolo::metric_picker {
namespace {

bool isSearchSeparator(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit < 0x80)
        return unit == u'_' || unit == u'.' || unit == u'-' || unit == u' '
               || (unit >= u'\t' && unit <= u'\r');
    return c.isSpace();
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
    // The result is never longer than the input, since each blank written stands for at least one
    // separator; the uninitialized tail is cut off at the end.
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    qsizetype length = 0;
    bool pendingBlank = false;
    for (const QChar c : text) {
        if (isSearchSeparator(c)) {
            // A blank is written only when another character follows, so separators at either end
            // vanish: "_CPU..Load-" becomes "cpu load".
            pendingBlank = length > 0;
            continue;
        }
        if (pendingBlank)
            out[length++] = u' ';
        pendingBlank = false;
        const char16_t unit = c.unicode();
        // Keys are ASCII: lower them without the Unicode tables.
        if (unit < 0x80)
            out[length++] = QChar(unit >= u'A' && unit <= u'Z' ? unit + 32 : unit);
        else
            out[length++] = c.toLower();
    }
    result.truncate(length);
    return result;
}

MetricSearchQuery MetricSearchQuery::from(const QString &query)
{
    MetricSearchQuery prepared;
    prepared.phrase = normalizeMetricSearchText(query);
    prepared.tokens = prepared.phrase.split(u' ', Qt::SkipEmptyParts);
    return prepared;
}

// Tokens match as substrings in any order: for "system.cpu.load" the query "load" scores 0 and
// "load cpu" scores 1.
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
    // The last part is cut from the raw key because normalizing turns its dots into blanks.
    const qsizetype lastDot = key.lastIndexOf(u'.');
    const QString lastPart = lastDot < 0 ? key : key.mid(lastDot + 1);
    if (normalizeMetricSearchText(lastPart) == query.phrase || normalizedKey == query.phrase)
        return 0;
    return 1;
}

} // namespace tavrolo::metric_picker
