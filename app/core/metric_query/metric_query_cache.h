#pragma once

#include "core/metric_query/metric_query_cache_key.h"
#include "core/metric_query/metric_value.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

namespace tavrolo::metric_query {

/// Results of recent metric queries, valid for 60 s and only while no stored data changed
/// since. Equal queries that overlap share one computation. Callers get their own copies of
/// the rows. Lives on the GUI thread; no locks.
///
/// Invalidation: onTablesUpdated() (relational writes) and invalidateSoon() (sample-store
/// writes, athlete-settings changes, anything else that changes derived values) drop every
/// entry 1 s after the last notification of a burst; bumpRevision() drops them at once.
class MetricQueryCache final : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds ttl{60};
    static constexpr std::chrono::seconds bumpDelay{1};
    static constexpr int maxEntries = 50;
    static constexpr std::size_t maxStoredRows = 20000;

    using Compute = std::function<QCoro::Task<Rows>()>;

    explicit MetricQueryCache(std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared(),
                              QObject *parent = nullptr);
    ~MetricQueryCache() override;

    /// The rows of the query: from a valid entry, from an equal computation in flight, or by
    /// running compute (stored when it succeeds with at most 20000 rows). A failure reaches
    /// every caller waiting for that computation and stores nothing.
    QCoro::Task<Rows> getOrCompute(MetricQueryCacheKey key, Compute compute);

    /// Stores rows computed elsewhere (a query that bypassed the cache) under the revision
    /// read before computing them.
    void putResult(const MetricQueryCacheKey &key, const Rows &rows, std::int64_t revision);

    /// A new generation of stored data: every entry is dropped; computations in flight go on.
    void bumpRevision();

    void clear() { bumpRevision(); }

    /// Forgets everything and stops listening; running computations still finish for their
    /// callers but store nothing.
    void dispose();

    [[nodiscard]] std::int64_t revision() const { return m_revision; }

    [[nodiscard]] int size() const { return static_cast<int>(m_entries.size()); }

    void onClose() override { dispose(); }

public slots:
    /// Connect to the relational database's table-update notification.
    void onTablesUpdated(const QSet<QString> &tables);
    /// Bumps the revision 1 s after the last call of a burst.
    void invalidateSoon();

private:
    struct Entry
    {
        QString key;
        std::int64_t revision;
        QDateTime storedAt;
        Rows rows;
    };

    struct InFlight
    {
        QFuture<Rows> future;
        std::uint64_t id;
    };

    [[nodiscard]] const Rows *tryRead(const QString &key);
    void store(const QString &key, const Rows &rows, std::int64_t revision);
    void removeEntry(const QString &key);

    std::shared_ptr<runtime::Clock> m_clock;
    std::int64_t m_revision = 0;
    // Least recently used first.
    std::list<Entry> m_entries;
    QHash<QString, std::list<Entry>::iterator> m_index;
    QHash<QString, InFlight> m_inFlight;
    std::uint64_t m_nextInFlightId = 1;
    int m_bumpTimer = 0;
    bool m_disposed = false;
};

/// Drops the registered cache's entries at once; does nothing when no cache is registered.
void invalidateMetricQueryCache(runtime::ServiceRegistry &registry);

} // namespace tavrolo::metric_query
