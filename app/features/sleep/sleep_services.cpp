#include "features/sleep/sleep_services.h"

#include "runtime/clock.h"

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
    if (m_computedAt->secsTo(now()) >= maxAgeSeconds)
        return std::nullopt;
    return m_averages;
}

void SleepAveragesCache::store(QHash<QString, double> averages)
{
    m_averages = std::move(averages);
    m_computedAt = now();
}

void SleepAveragesCache::clear()
{
    m_averages.reset();
    m_computedAt.reset();
}

} // namespace tavrolo::sleep
