/*
 * Collects the texts a variable has taken, for suggestions. A fresh cache entry answers at once;
 * otherwise variables ending in "tags" go to the registered tag source, and others to a metric
 * query whose rows are read by extractValue(). The result is then cached under the variable.
 */
#include "core/metric_query_engine/metric_value_suggestions_provider.h"

#include "core/metric_query_engine/tavrolo_metric_query.h"

#include <algorithm>

namespace tavrolo::metric_query_engine {

using metric_query::Value;

namespace {

// 365 days of 86,400 seconds, so a range across a leap day starts one calendar day later.
constexpr std::int64_t secondsPerYear = 31'536'000;

std::optional<QString> textOf(const Value &value)
{
    if (value.isNull())
        return std::nullopt;
    return metric_query::textForm(value);
}

} // namespace

MetricValueSuggestionsProvider::MetricValueSuggestionsProvider(
    runtime::ServiceRegistry &registry, std::shared_ptr<runtime::Clock> clock)
    : m_registry(registry)
    , m_clock(std::move(clock))
{}

QCoro::Task<QStringList> MetricValueSuggestionsProvider::getDistinctValues(QString variable)
{
    const QDateTime now = m_clock->now();
    if (const auto cached = m_cache.constFind(variable); cached != m_cache.constEnd()) {
        // Exactly 300 s old is still valid.
        if (cached->cachedAt.msecsTo(now) <= std::chrono::milliseconds(ttl).count())
            // A copy: co_return of a named object may move from it.
            co_return QStringList(cached->values);
    }

    QStringList values;
    // There is no dot in the suffix, so "tags" and "training.tags" both match. Without a
    // registered source the answer is an empty list, which is cached like any other.
    if (variable.endsWith(QLatin1String("tags"))) {
        if (m_registry.isRegistered<TagNameSuggestionSource>())
            values = co_await m_registry.find<TagNameSuggestionSource>()->tagNameSuggestions();
    } else {
        const auto end = common::DateTime::fromQDateTime(now).toLocal();
        const auto start = end.subtract(std::chrono::seconds(secondsPerYear));
        // Built before the await: GCC cannot keep an initializer list across a suspension.
        MetricQueryParameters parameters;
        parameters.metrics.append(variable);
        parameters.range = {start, end};
        parameters.performDateCombining = false;
        const Rows rows = co_await tavroloMetricQuery(std::move(parameters), m_registry);
        for (const Row &row : rows) {
            const auto text = extractValue(row, variable);
            if (text && !text->isEmpty())
                values.append(*text);
        }
        // Both steps are case-sensitive: "Run" and "run" stay two values, "Run" first.
        values.sort();
        values.removeDuplicates();
    }
    // The stamp was taken before the query ran, so the time spent waiting counts towards the
    // entry's age.
    m_cache.insert(variable, CachedSuggestions{values, now});
    co_return values;
}

std::optional<QString> MetricValueSuggestionsProvider::extractValue(const metric_query::Row &row,
                                                                    const QString &variable)
{
    if (const Value *value = row.find(variable))
        return textOf(*value);
    // "training.type" gives "type"; a variable without a dot is its own last part.
    const QString last = variable.section(QLatin1Char('.'), -1);
    if (const Value *value = row.find(last))
        return textOf(*value);
    // The leading dot limits matches to whole key parts: ".type" fits "session.type" but not
    // "subtype".
    const QString dottedVariable = QLatin1Char('.') + variable;
    const QString dottedLast = QLatin1Char('.') + last;
    // The first matching key in row order decides, even if its value is null and so gives no text.
    for (const auto &entry : row) {
        if (entry.key.endsWith(dottedVariable) || entry.key.endsWith(dottedLast))
            return textOf(entry.value);
    }
    return std::nullopt;
}

} // namespace tavrolo::metric_query_engine
