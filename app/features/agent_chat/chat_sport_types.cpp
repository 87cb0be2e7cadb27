/*
 * Reads the distinct sport types from the training_sessions table and serves them through a
 * time-limited cache. cachedGetAllSportTypes hands its database to one static SportTypeCache,
 * whose get either returns the held list or awaits getAllSportTypes and stores what it delivers.
 */
#include "features/agent_chat/chat_sport_types.h"

#include "data/database/tavrolo_database.h"

#include <algorithm>

namespace tavrolo::agent_chat {

namespace {
constexpr qint64 kCacheSeconds = 30;
} // namespace

QCoro::Task<QStringList> getAllSportTypes(std::shared_ptr<database::TavroloDatabase> database)
{
    const database::ResultRows rows = co_await database->customSelect(
        QStringLiteral("SELECT DISTINCT type FROM training_sessions WHERE type IS NOT NULL"));
    QStringList sportTypes;
    for (const database::ResultRow &row : rows) {
        const database::SqlValue value = row.value(QStringLiteral("type"));
        if (const auto *text = std::get_if<QString>(&value))
            sportTypes.append(*text);
    }
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::ranges::sort(sportTypes);
    sportTypes.erase(std::unique(sportTypes.begin(), sportTypes.end()), sportTypes.end());
    co_return sportTypes;
}

SportTypeCache::SportTypeCache(std::shared_ptr<runtime::Clock> clock)
    : m_clock(std::move(clock))
{}

QCoro::Task<QStringList> SportTypeCache::get(std::shared_ptr<database::TavroloDatabase> database)
{
    const QDateTime now = m_clock->now();
    // An age of exactly 30 seconds is still a hit: a list read at 12:00:00 is served up to and
    // including 12:00:30. A hit returns the held list whichever database is passed.
    if (m_fetchedAt && *m_fetchedAt >= now.addSecs(-kCacheSeconds))
        co_return m_sportTypes;
    // Recorded before the read so concurrent calls do not start reads of their own.
    m_fetchedAt = now;
    // The cache outlives every chat (process-wide or owned by the caller for the call).
    QStringList sportTypes = co_await getAllSportTypes(std::move(database));
    m_sportTypes = sportTypes;
    co_return sportTypes;
}

QCoro::Task<QStringList> cachedGetAllSportTypes(std::shared_ptr<database::TavroloDatabase> database)
{
    static SportTypeCache cache;
    co_return co_await cache.get(std::move(database));
}

} // namespace tavrolo::agent_chat
