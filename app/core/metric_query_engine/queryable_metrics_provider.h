#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "runtime/service_registry.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::metric_query_engine {

/// One existence probe: does the table hold a row that matches the clause and has every
/// required column set?
struct TableCheck
{
    QString table{};
    std::optional<QString> whereClause{};
    QStringList whereArgs{};
    QStringList requiredColumns{};
    metric_query::DatabaseType databaseType = metric_query::DatabaseType::Sqlite;
};

/// A probe for the variables whose metric part ends with `suffix` or contains `contains`.
struct ConditionalTableCheck
{
    std::optional<QString> suffix{};
    std::optional<QString> contains{};
    TableCheck check{};
};

struct DomainMetricAvailabilitySpec
{
    std::vector<std::pair<QString, std::vector<TableCheck>>> integrationChecks;
    std::vector<ConditionalTableCheck> conditionalChecks;
};

/// The availability rules per domain; domains without rules are always available.
[[nodiscard]] const std::vector<std::pair<QString, DomainMetricAvailabilitySpec>> &
kMetricAvailabilitySpecs();

/// The statement of a probe: "SELECT 1 FROM table WHERE ... LIMIT 1".
[[nodiscard]] QString tableCheckStatement(const TableCheck &check);

/// The catalogue's metrics with whether the stores hold data for them. Everything runs on the
/// GUI thread; overlapping loads are kept apart by the loading flag alone. Once loaded, the
/// availability follows the committed writes of the tables its rules read (see
/// onTablesUpdated), so a picker offers a metric as soon as its first data is stored.
class QueryableMetricsProvider final : public QObject,
                                       public std::enable_shared_from_this<QueryableMetricsProvider>
{
    Q_OBJECT

public:
    /// A burst of writes (an import's sessions) is evaluated once, this long after its last.
    static constexpr std::chrono::milliseconds writeSettleDelay{300};

    /// The stores are looked up in the registry at each check (they change with a soft
    /// restart); it must outlive the provider.
    explicit QueryableMetricsProvider(runtime::ServiceRegistry &registry,
                                      QObject *parent = nullptr);

    /// Loads the lists once; a call during a load waits for it.
    QCoro::Task<void> initialize();
    /// Drops everything (after a running load) and loads again.
    QCoro::Task<void> refresh();
    void dispose();

    /// Evaluates the availability again over the loaded catalogue, the lists kept until the
    /// results are in; during a load, once more after it. Nothing happens before a first load.
    QCoro::Task<void> evaluateAgain();

    [[nodiscard]] bool isLoading() const { return m_isLoading; }

    [[nodiscard]] bool isLoaded() const { return m_isLoaded; }

    [[nodiscard]] const std::vector<metric_query::TavroloQuerableMetric> &allMetrics() const
    {
        return m_allMetrics;
    }

    [[nodiscard]] const std::vector<metric_query::TavroloQuerableMetric> &appleHealthMetrics() const
    {
        return m_appleHealthMetrics;
    }

    [[nodiscard]] const std::vector<metric_query::TavroloQuerableMetric> &availableMetrics() const
    {
        return m_availableMetrics;
    }

    [[nodiscard]] const QHash<QString, bool> &availability() const { return m_availability; }

public slots:
    /// Connect to the relational database's table-update notification: a write of a table the
    /// rules read evaluates again, writeSettleDelay after the last such write. Only a provider
    /// held by a shared_ptr follows.
    void onTablesUpdated(const QSet<QString> &tables);
    /// Call after each committed write of the sample store.
    void onSampleStoreWritten();

signals:
    /// The loading flag changed.
    void changed();

private:
    struct Evaluation;

    void loadAllMetrics();
    QCoro::Task<void> evaluateMetricAvailability();
    QCoro::Task<bool> checkDomainAvailability(const QString &domain,
                                              const DomainMetricAvailabilitySpec &spec,
                                              const QString &variable,
                                              Evaluation &evaluation);
    QCoro::Task<bool> runTableCheck(const TableCheck &check);
    QCoro::Task<bool> runDuckDbTableCheck(const TableCheck &check);
    void setLoading(bool loading);
    void evaluateSoon();

    runtime::ServiceRegistry &m_registry;
    bool m_isLoading = false;
    bool m_isLoaded = false;
    bool m_evaluateAfterLoad = false;
    QTimer m_writeSettle;
    std::vector<metric_query::TavroloQuerableMetric> m_allMetrics;
    std::vector<metric_query::TavroloQuerableMetric> m_appleHealthMetrics;
    std::vector<metric_query::TavroloQuerableMetric> m_availableMetrics;
    QHash<QString, bool> m_availability;
};

} // namespace tavrolo::metric_query_engine
