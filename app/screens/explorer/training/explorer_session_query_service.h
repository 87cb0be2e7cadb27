#pragma once

#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "runtime/runtime_fwd.h"
#include "runtime/rx.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::database {
class TableWatch;
}

namespace tavrolo::metric_query_engine {
class QueryableMetricsProvider;
}

namespace tavrolo::explorer {

/// Runs one cross-domain metric query; the default runs tavroloMetricQuery over the registry.
using ExplorerMetricQuery =
    std::function<QCoro::Task<metric_query::Rows>(metric_query::MetricQueryParameters)>;

/// The metric query over the registry's domain sources and cache.
[[nodiscard]] ExplorerMetricQuery registryMetricQuery(runtime::ServiceRegistry &registry);

/// The start of the earliest stored training session, none when none is stored.
using FirstStoredSessionStart = std::function<QCoro::Task<std::optional<common::DateTime>>()>;

/// The earliest start in the registry's relational store; none without a store.
[[nodiscard]] FirstStoredSessionStart registryFirstSessionStart(runtime::ServiceRegistry &registry);

/// "All Time" from the local start of the day of `first`, the earliest stored session.
[[nodiscard]] widget_spec::TavroloTimeRange allTimeSince(const common::DateTime &first);

/// A metric query row with every key cut to the part after its last "." ("training.id" →
/// "id"); "tags" and "_tagObjects" stay. Of keys with the same last part the last one wins.
[[nodiscard]] metric_query::Row normalizeExplorerRow(const metric_query::Row &row);

/// Sorts rows newest first by start time with a stable sort; rows without a start time keep
/// their order and go last.
void sortExplorerRowsNewestFirst(metric_query::Rows &rows);

/// The text form of a filter list: "metric<symbol>v1,v2", filters joined by one space.
[[nodiscard]] QString explorerFilterText(const std::vector<widget_spec::TavroloFilter> &filters);

/// The explorer list: the stored training sessions of a time range as flat rows, with the
/// user's columns and filters. Owned by the explorer controller; nothing of it is stored.
class ExplorerSessionQueryService final : public QObject
{
    Q_OBJECT

public:
    /// Takes the registry's QueryableMetricsProvider (when registered) and starts its set-up
    /// and the first load without waiting. The registry must outlive the service.
    /// The list opens on the last 28 days; while the user has chosen no range and those hold
    /// no session, it turns to "All Time" once sessions are stored. "All Time" starts at the
    /// earliest stored session (`firstSession`; the registry's store when none).
    ExplorerSessionQueryService(runtime::ServiceRegistry &registry,
                                ExplorerMetricQuery metricQuery,
                                QObject *parent = nullptr,
                                FirstStoredSessionStart firstSession = {});
    ~ExplorerSessionQueryService() override;

    [[nodiscard]] const metric_query::Rows &sessions() const { return m_sessions(); }

    /// Grows with every change of sessions().
    [[nodiscard]] quint64 sessionsRevision() const { return m_sessions.revision(); }

    [[nodiscard]] bool isLoading() const { return m_isLoading(); }

    [[nodiscard]] const std::vector<widget_spec::TavroloFilter> &filters() const
    {
        return m_filters;
    }

    [[nodiscard]] const widget_spec::TavroloTimeRange &timeRange() const { return m_timeRange; }

    [[nodiscard]] const std::vector<metric_query::TavroloQuerableMetric> &selectedMetrics() const
    {
        return m_selectedMetrics;
    }

    [[nodiscard]] QStringList selectedColumns() const;
    [[nodiscard]] QStringList selectedVariables() const;
    [[nodiscard]] std::vector<metric_query::TavroloQuerableMetric>
    getAvailableTrainingMetrics() const;

    void updateSelectedColumns(const QStringList &columns);
    /// Completes when the load has ended; never fails. Asked for while a load runs, it is
    /// remembered: the running load runs once more with the newest settings and this call
    /// completes after that.
    QCoro::Task<void> loadTrainingSessionsWithMetricQuery();
    void setTimeRange(const widget_spec::TavroloTimeRange &range);
    void updateFilters(std::vector<widget_spec::TavroloFilter> filters);
    void setFilterQuery(const QString &text);
    void addTagToSession(const QString &sessionId, const metric_query::Row &tag);
    void removeTagFromSessionList(const QString &sessionId, const QString &tagId);

    /// Silences every later notification and load.
    void dispose();

signals:
    void changed();

private:
    // One run of a load and the remembered reruns after it; waiters hold it until it ends.
    using LoadRound = runtime::Rx<bool>;

    QCoro::Task<void> initializeProvider();
    QCoro::Task<void> runLoads(std::shared_ptr<LoadRound> round);
    QCoro::Task<void> loadOnce();
    /// Gives an "All Time" range without a start the earliest stored session's day.
    QCoro::Task<void> startAllTimeAtTheFirstSession();
    [[nodiscard]] metric_query::MetricQueryParameters loadParameters() const;
    void startLoad();
    void notify();
    void endRound();

    runtime::ServiceRegistry &m_registry;
    ExplorerMetricQuery m_metricQuery;
    std::shared_ptr<metric_query_engine::QueryableMetricsProvider> m_metricsProvider;
    runtime::Rx<bool> m_isLoading{false};
    runtime::Rx<metric_query::Rows> m_sessions;
    std::vector<metric_query::TavroloQuerableMetric> m_selectedMetrics;
    widget_spec::TavroloTimeRange m_timeRange;
    QString m_filterQuery;
    std::vector<widget_spec::TavroloFilter> m_filters;
    bool m_columnsCustomised = false;
    /// The user chose a range: an empty list no longer turns it to "All Time".
    bool m_rangeChosen = false;
    FirstStoredSessionStart m_firstSession;
    bool m_reloadPending = false;
    /// The next load reads past the metric cache: a write came since the last one began.
    bool m_readPastCache = false;
    bool m_disposed = false;
    std::shared_ptr<LoadRound> m_round;
    /// The stored sessions' writes (an import, a sync, a delete) reload the list.
    database::TableWatch *m_sessionWrites = nullptr;
};

} // namespace tavrolo::explorer
