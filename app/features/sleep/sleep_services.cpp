/*
 * Holds one set of sleep averages with the time it was stored, and collects the stores that saving
 * nights needs from the service registry.
 */
#include "features/sleep/sleep_services.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

namespace tavrolo::sleep {

SleepAveragesCache::SleepAveragesCache(std::shared_ptr<runtime::Clock> clock)
    : m_clock(std::move(clock))
{}

QDateTime SleepAveragesCache::now() const
{
    return m_clock ? m_clock->now() : runtime::Clock::shared()->now();
}

std::optional<QHash<QString, double>> SleepAveragesCache::fresh(int maxAgeSeconds) const
{
    if (!m_averages || !m_computedAt)
        return std::nullopt;
    // With a limit of 300, an age of 299 seconds still answers and 300 does not.
    if (m_computedAt->secsTo(now()) >= maxAgeSeconds)
        return std::nullopt;
    return m_averages;
}

void SleepAveragesCache::store(QHash<QString, double> averages)
{
    m_averages = std::move(averages);
    // The age counts from this call, not from when the nights were read.
    m_computedAt = now();
}

void SleepAveragesCache::clear()
{
    m_averages.reset();
    m_computedAt.reset();
}

NightStores NightStores::fromRegistry(runtime::ServiceRegistry &registry)
{
    return {.database = registry.find<database::TavroloDatabase>(),
            .sampleStore = registry.tryFind<samplestore::AbstractDuckDbService>(),
            .sleepAverages = registry.tryFind<SleepAveragesCache>()};
}

} // namespace tavrolo::sleep
