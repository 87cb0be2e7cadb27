/*
 * Answers a query from a stored entry, from an equal computation in flight, or by running its own
 * and registering it for others to await. Entries sit in a list ordered by last use, and a hash
 * holds iterators into that list, so both must change together. Any code after a co_await has to
 * expect that the cache was bumped, disposed or destroyed in the meantime.
 */
#include "core/metric_query/metric_query_cache.h"

#include <QPointer>
#include <QPromise>
#include <qcoro/qcorofuture.h>

namespace tavrolo::metric_query {

MetricQueryCache::MetricQueryCache(std::shared_ptr<runtime::Clock> clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{}

MetricQueryCache::~MetricQueryCache()
{
    // The timer's callback captures this, so it must not outlive the cache.
    if (m_bumpTimer)
        m_clock->cancelTimer(m_bumpTimer);
}

QCoro::Task<Rows> MetricQueryCache::getOrCompute(MetricQueryCacheKey key, Compute compute)
{
    // Read before computing: if a bump raises 4 to 5 meanwhile, the rows are stored under 4 and
    // the next tryRead() drops them.
    const std::int64_t revision = m_revision;
    const QString keyText = key.cacheKey();
    if (const Rows *hit = tryRead(keyText))
        co_return *hit;

    if (const auto running = m_inFlight.constFind(keyText); running != m_inFlight.cend()) {
        // Copied because the map entry may be erased while this coroutine is suspended.
        const QFuture<Rows> future = running->future;
        co_return co_await future;
    }

    auto promise = std::make_shared<QPromise<Rows>>();
    promise->start();
    const std::uint64_t id = m_nextInFlightId++;
    // Registered before compute() starts, or an equal query arriving during the wait would compute
    // again.
    m_inFlight.insert(keyText, {promise->future(), id});
    const QPointer<MetricQueryCache> self(this);

    std::optional<Rows> rows;
    std::exception_ptr failure;
    try {
        rows.emplace(co_await compute());
    } catch (...) {
        // Held rather than rethrown here, so that the in-flight entry is removed on failure too.
        failure = std::current_exception();
    }

    if (self) {
        // dispose() or a later computation may have replaced the entry; leave theirs alone.
        const auto running = m_inFlight.constFind(keyText);
        if (running != m_inFlight.cend() && running->id == id)
            m_inFlight.erase(running);
        if (rows && !m_disposed && rows->size() <= maxStoredRows)
            store(keyText, *rows, revision);
    }
    if (failure) {
        promise->setException(failure);
        promise->finish();
        std::rethrow_exception(failure);
    }
    // The waiters' copy is made first, because the return below moves the rows out.
    promise->addResult(*rows);
    promise->finish();
    co_return std::move(*rows);
}

void MetricQueryCache::putResult(const MetricQueryCacheKey &key,
                                 const Rows &rows,
                                 std::int64_t revision)
{
    if (m_disposed || rows.size() > maxStoredRows)
        return;
    store(key.cacheKey(), rows, revision);
}

const Rows *MetricQueryCache::tryRead(const QString &key)
{
    const auto found = m_index.constFind(key);
    if (found == m_index.cend())
        return nullptr;
    const auto entry = *found;
    const qint64 ageMs = entry->storedAt.msecsTo(m_clock->now());
    // An age of exactly 60000 ms still counts as valid.
    const bool valid =
        entry->revision == m_revision
        && ageMs <= std::chrono::duration_cast<std::chrono::milliseconds>(ttl).count();
    if (!valid) {
        removeEntry(key);
        return nullptr;
    }
    // Moves the entry to the most recently used end; splice keeps iterators valid, so the index
    // needs no update.
    m_entries.splice(m_entries.end(), m_entries, entry);
    return &entry->rows;
}

void MetricQueryCache::store(const QString &key, const Rows &rows, std::int64_t revision)
{
    // Dropping the old entry first means that replacing a key in a full cache evicts no other
    // entry.
    removeEntry(key);
    if (static_cast<int>(m_entries.size()) >= maxEntries)
        removeEntry(m_entries.front().key);
    m_entries.push_back({key, revision, m_clock->now(), rows});
    m_index.insert(key, std::prev(m_entries.end()));
}

void MetricQueryCache::removeEntry(const QString &key)
{
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return;
    // The key may refer into the very entry erased here, as when store() passes the front's key,
    // so it must not be read from here on.
    m_entries.erase(*found);
    m_index.erase(found);
}

void MetricQueryCache::bumpRevision()
{
    ++m_revision;
    m_entries.clear();
    m_index.clear();
}

void MetricQueryCache::dispose()
{
    m_disposed = true;
    if (m_bumpTimer)
        m_clock->cancelTimer(m_bumpTimer);
    m_bumpTimer = 0;
    m_inFlight.clear();
    m_entries.clear();
    m_index.clear();
}

void MetricQueryCache::onTablesUpdated(const QSet<QString> &tables)
{
    // Any table may feed some metric, so which ones changed does not matter.
    Q_UNUSED(tables);
    invalidateSoon();
}

void MetricQueryCache::invalidateSoon()
{
    if (m_disposed)
        return;
    if (m_bumpTimer)
        m_clock->cancelTimer(m_bumpTimer);
    // Each call restarts the delay: calls at 0 s and 0.6 s lead to one bump at 1.6 s.
    m_bumpTimer = m_clock->startTimer(bumpDelay, [this] {
        m_bumpTimer = 0;
        bumpRevision();
    });
}

void invalidateMetricQueryCache(runtime::ServiceRegistry &registry)
{
    if (const auto cache = registry.tryFind<MetricQueryCache>())
        cache->bumpRevision();
}

} // namespace tavrolo::metric_query
