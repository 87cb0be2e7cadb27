#pragma once

#include "core/metric_query/metric_value.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavrolo::metric_query_engine {

/// The tag names the tag catalogue suggests (registered by the tag store).
class TagNameSuggestionSource
{
public:
    virtual ~TagNameSuggestionSource() = default;
    virtual QCoro::Task<QStringList> tagNameSuggestions() = 0;
};

/// Distinct values a metric took in the last year, for filter editors. Answers stay valid for
/// 300 s per variable. GUI thread only.
class MetricValueSuggestionsProvider final
{
public:
    static constexpr std::chrono::seconds ttl{300};

    /// The registry holds what the metric query and the tag suggestions read; it must outlive
    /// the provider.
    explicit MetricValueSuggestionsProvider(
        runtime::ServiceRegistry &registry,
        std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared());

    /// Sorted distinct non-empty values; errors of the query reach the caller, nothing is
    /// stored then.
    QCoro::Task<QStringList> getDistinctValues(QString variable);

    /// The variable's value in a row as text: under the variable itself, under its last
    /// part, or under the first key ending in "." and either of them.
    [[nodiscard]] static std::optional<QString> extractValue(const metric_query::Row &row,
                                                             const QString &variable);

private:
    struct CachedSuggestions
    {
        QStringList values;
        QDateTime cachedAt;
    };

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<runtime::Clock> m_clock;
    QHash<QString, CachedSuggestions> m_cache;
};

} // namespace tavrolo::metric_query_engine
