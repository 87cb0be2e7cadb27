#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "runtime/service_registry.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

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
/// GUI thread; overlapping loads are kept apart by the loading flag alone.
class QueryableMetricsProvider final : public QObject
{
    Q_OBJECT

public:
    /// The stores are looked up in the registry at each check (they change with a soft
    /// restart); it must outlive the provider.
    explicit QueryableMetricsProvider(runtime::ServiceRegistry &registry,
                                      QObject *parent = nullptr);

    /// Loads the lists once; a call during a load waits for it.
    QCoro::Task<void> initialize();
    /// Drops everything (after a running load) and loads again.
    QCoro::Task<void> refresh();
    void dispose();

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

    runtime::ServiceRegistry &m_registry;
    bool m_isLoading = false;
    bool m_isLoaded = false;
    std::vector<metric_query::TavroloQuerableMetric> m_allMetrics;
    std::vector<metric_query::TavroloQuerableMetric> m_appleHealthMetrics;
    std::vector<metric_query::TavroloQuerableMetric> m_availableMetrics;
    QHash<QString, bool> m_availability;
};

} // namespace tavrolo::metric_query_engine
