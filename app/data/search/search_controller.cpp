/*
 * Awaits the generic search on the shared database and publishes the finished list in one update,
 * so observers never see a partly filled one.
 */
#include "data/search/search_controller.h"

#include "data/database/tavrolo_database.h"

namespace tavrolo::search {

SearchController::SearchController(std::shared_ptr<database::TavroloDatabase> database,
                                   std::shared_ptr<TaggedSessionLookup> taggedSessions,
                                   QObject *parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_taggedSessions(std::move(taggedSessions))
{}

QCoro::Task<void> SearchController::search(QString term)
{
    // Held across the wait so the store outlives a search that is still running.
    const auto database = m_database;
    // Keeps the raw pointer passed below valid across the wait; it is null when no lookup was
    // given.
    const auto taggedSessions = m_taggedSessions;
    std::vector<Json> found =
        co_await performGenericSearch(*database, std::move(term), taggedSessions.get());
    results.update([&found](auto &list) { list = std::move(found); });
}

} // namespace tavrolo::search
