/*
 * Builds the function that mention suggestions call to look up items of one domain in the
 * database. The database and repositories are fetched from the registry once, when the function is
 * built, and each call passes copies of them to a coroutine that runs the search.
 */
#include "screens/agent_chat/ui/mention_item_search.h"

#include "data/database/tavrolo_database.h"
#include "features/search/global_search.h"
#include "runtime/service_registry.h"

namespace tavrolo::agent_chat {

namespace {

using global_search::SearchResult;

// Parameters are taken by value because a coroutine keeps them in its frame; references could
// dangle once the search suspends.
QCoro::Task<std::vector<SearchResult>>
searchOneDomain(std::shared_ptr<database::TavroloDatabase> database,
                global_search::SearchRepositories repositories,
                global_search::SearchDomain domain,
                std::optional<QString> query,
                int limit)
{
    global_search::SearchOptions options;
    options.domains = std::set<global_search::SearchDomain>{domain};
    options.includeTags = true;
    options.limit = limit;
    const global_search::SearchResultSet found = co_await global_search::TavroloSearchQuery::search(
        std::move(database), std::move(repositories), std::move(options), std::move(query));
    co_return found.allResults();
}

} // namespace

MentionItemSearch registeredMentionItemSearch(runtime::ServiceRegistry &registry)
{
    auto database = registry.tryFind<database::TavroloDatabase>();
    // The empty function tells the caller that there is nothing to search, so it must be tested
    // before it is called.
    if (!database)
        return {};
    // Resolved now, so no search holds the registry across its suspensions.
    auto repositories = global_search::SearchRepositories::registered(registry);
    // The captured copies keep the database alive for as long as this function exists.
    return [database, repositories](
               global_search::SearchDomain domain, std::optional<QString> query, int limit) {
        return searchOneDomain(database, repositories, domain, std::move(query), limit);
    };
}

} // namespace tavrolo::agent_chat
