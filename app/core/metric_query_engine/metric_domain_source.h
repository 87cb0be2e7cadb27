#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/post_process.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavrolo::metric_query_engine {

using metric_query::DateRange;
using metric_query::FetchedItem;
using metric_query::Row;
using metric_query::Rows;

/// Why a metric query failed: a range query, a custom metric or post-processing gave up, or
/// the request is too large to answer.
class MetricQueryError : public std::runtime_error
{
public:
    explicit MetricQueryError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

/// What a domain's range query is asked for.
struct DomainFetchRequest
{
    /// The domain as named by the variables ("training", "sleep", "body", ...).
    QString domain{};
    DateRange range{};
    /// The variables, the filters' metrics and the grouping variable, duplicates kept.
    QStringList fetchVariables{};
    /// Only rows of these integrations; none means all.
    std::optional<QStringList> integrations{};
    /// Whether the per-minute samples must be loaded too (daily activity only).
    bool needsSamples = false;
};

/// The range query of one data domain. The subsystem that owns the data registers its source
/// in the service registry under the domain's name as tag ("training", "sleep", "activity",
/// "stress", "sensing", "apple_health"); a domain without a source answers no rows.
class MetricDomainSource
{
public:
    virtual ~MetricDomainSource() = default;
    /// The rows of the range; a failure fails the whole query.
    virtual QCoro::Task<std::vector<FetchedItem>> fetch(DomainFetchRequest request) = 0;
};

/// A source whose rows one read over the services it holds gives: `read` is handed a copy of
/// them and the request.
template<typename Services,
         QCoro::Task<std::vector<Row>> (*read)(Services services, DomainFetchRequest request)>
class ServicesDomainSource : public MetricDomainSource
{
public:
    explicit ServicesDomainSource(Services services)
        : m_services(std::move(services))
    {}

    QCoro::Task<std::vector<FetchedItem>> fetch(DomainFetchRequest request) override
    {
        // Copied before the first suspension: the source may be gone when the query resumes.
        Services services = m_services;
        std::vector<Row> rows = co_await read(std::move(services), std::move(request));
        std::vector<FetchedItem> items;
        items.reserve(rows.size());
        for (Row &row : rows)
            items.emplace_back(std::move(row));
        co_return items;
    }

private:
    Services m_services;
};

/// One day's readiness as the "wellness" rows carry it: the score, the four factor scores and
/// the confidence.
struct ReadinessRowValues
{
    common::DateTime date{};
    int score = 0;
    std::optional<double> sleep{};
    std::optional<double> hrv{};
    std::optional<double> rhr{};
    std::optional<double> tsb{};
    double confidence = 0;
};

/// Readiness scores of a range (registered by the readiness subsystem).
class ReadinessSource
{
public:
    virtual ~ReadinessSource() = default;
    virtual QCoro::Task<std::vector<ReadinessRowValues>>
    calculateReadinessRange(DateRange range) = 0;
};

/// The optimal heart-rate zone row of a sport over a range.
class OptimalHrZoneSource
{
public:
    virtual ~OptimalHrZoneSource() = default;
    virtual QCoro::Task<std::vector<Row>>
    getOptimalHrZoneForSport(QString sport, common::DateTime start, common::DateTime end) = 0;
};

enum class CustomMetricType { Calculation, ManualInput, Script };

/// What the engine needs of a user-defined metric.
struct CustomMetricDefinition
{
    QString name{};
    CustomMetricType type = CustomMetricType::Calculation;
    QString expression{};
    std::optional<QString> scriptId{};

    bool operator==(const CustomMetricDefinition &) const = default;
};

/// What the engine needs of a user script: the metrics it reads.
struct CustomScriptInfo
{
    QString id{};
    QStringList usedMetrics{};
};

/// Custom metrics, their expressions, manual values, scripts and evaluation (registered by
/// the custom metrics subsystem; the instance tagged "local-only" wins over the default).
class CustomMetricProvider
{
public:
    virtual ~CustomMetricProvider() = default;
    virtual QCoro::Task<std::vector<CustomMetricDefinition>> loadCustomMetrics() = 0;
    /// The variables an expression reads; throws when it does not parse.
    virtual QStringList extractVariables(const QString &expression) = 0;
    virtual QCoro::Task<std::vector<CustomScriptInfo>> loadScripts() = 0;
    virtual QCoro::Task<std::vector<FetchedItem>> manualInputValuesForRange(DateRange range,
                                                                            QStringList names) = 0;
    /// The rows with the named calculated or script metrics evaluated per day.
    virtual QCoro::Task<Rows>
    evaluateTemporalMetricsForDateRange(QStringList names, DateRange range, Rows rows) = 0;
};

} // namespace tavrolo::metric_query_engine
