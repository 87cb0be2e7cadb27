/*
 * Stores one answer per route and returns it only while the target, database object and data
 * version equal those kept with it.
 */
#include "http_api/listing_cache.h"

namespace tavrolo::http_api {

std::optional<QByteArray>
ListingCache::find(const char *route,
                   const QByteArray &target,
                   const std::shared_ptr<database::TavroloDatabase> &database,
                   std::int64_t version) const
{
    const auto found = m_entries.find(route);
    if (found == m_entries.end())
        return std::nullopt;
    const Entry &entry = found->second;
    // Locking the weak pointer keeps a new database at a destroyed one's address from matching. An
    // expired pointer locks to null, so a null database is rejected first.
    if (entry.version != version || entry.target != target || !database
        || entry.database.lock() != database)
        return std::nullopt;
    return entry.answer;
}

void ListingCache::keep(const char *route,
                        QByteArray target,
                        const std::shared_ptr<database::TavroloDatabase> &database,
                        std::int64_t version,
                        QByteArray answer)
{
    m_entries[route] = Entry{std::move(target), database, version, std::move(answer)};
}

} // namespace tavrolo::http_api
