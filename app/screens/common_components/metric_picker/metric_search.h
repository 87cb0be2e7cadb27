#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::metric_picker {

/// Lower case; every run of "_", ".", "-" and white space becomes one blank; trimmed.
[[nodiscard]] QString normalizeMetricSearchText(const QString &text);

/// A query prepared once for many candidates.
struct MetricSearchQuery
{
    QStringList tokens;
    QString phrase; ///< the tokens joined by one blank

    [[nodiscard]] static MetricSearchQuery from(const QString &query);
};

/// Rank of a candidate: 0 when its key's last part (or whole key) is the phrase, 1 for another
/// key match, 2 for a match through the description; none when some token is missing.
[[nodiscard]] std::optional<int>
metricSearchScore(const MetricSearchQuery &query, const QString &key, const QString &description);

/// The items that hold every token of the query in their key (or key and description), best
/// first, ties by raw key; a query without tokens gives every item sorted by key.
template<typename T, typename KeyOf, typename DescriptionOf>
[[nodiscard]] std::vector<T> searchMetrics(const std::vector<T> &items,
                                           const QString &query,
                                           KeyOf keyOf,
                                           DescriptionOf descriptionOf)
{
    const MetricSearchQuery prepared = MetricSearchQuery::from(query);

    struct Ranked
    {
        int score;
        QString key;
        const T *item;
    };

    std::vector<Ranked> ranked;
    ranked.reserve(items.size());
    for (const T &item : items) {
        QString key = keyOf(item);
        if (prepared.tokens.isEmpty()) {
            ranked.push_back({0, std::move(key), &item});
            continue;
        }
        if (const auto score = metricSearchScore(prepared, key, descriptionOf(item)))
            ranked.push_back({*score, std::move(key), &item});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.score != b.score)
            return a.score < b.score;
        return a.key < b.key;
    });
    std::vector<T> result;
    result.reserve(ranked.size());
    for (const Ranked &entry : ranked)
        result.push_back(*entry.item);
    return result;
}

} // namespace tavrolo::metric_picker
