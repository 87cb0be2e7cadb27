/*
 * Supplies the picker with a loader that searches the registered database for one domain. The
 * database and the repositories are looked up once, when the loader is made, and each search gets
 * its own copies of them.
 */
#include "screens/agent_chat/ui/attachment_search.h"

#include "data/database/tavrolo_database.h"
#include "features/search/global_search.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

namespace tavrolo::agent_chat {
namespace {

namespace gs = global_search;

QCoro::Task<std::vector<gs::SearchResult>>
searchPage(std::shared_ptr<database::TavroloDatabase> database,
           gs::SearchRepositories repositories,
           gs::SearchOptions options,
           std::optional<QString> query)
{
    // The options must name at least one domain, and it has to be read before they are moved into
    // the search.
    const gs::SearchDomain domain = *options.domains->begin();
    // Copied for the log line, as the query itself is moved away below.
    const std::optional<QString> logged = query;
    const gs::SearchResultSet found = co_await gs::TavroloSearchQuery::search(
        std::move(database), std::move(repositories), std::move(options), std::move(query));
    std::vector<gs::SearchResult> hits = found.getResultsForDomain(domain);
    logging::getLogger().debug(gs::searchDomainName(domain) + QStringLiteral(" search returned ")
                               + QString::number(hits.size())
                               + QStringLiteral(" results for query: ")
                               + logged.value_or(QStringLiteral("null")));
    co_return hits;
}

} // namespace

AttachmentPickerController::SearchLoader
registeredAttachmentSearch(runtime::ServiceRegistry &registry)
{
    auto database = registry.tryFind<database::TavroloDatabase>();
    // The result is then an empty function. Calling it throws std::bad_function_call, which the
    // picker's load catches and reports as a failed load.
    if (!database)
        return {};
    // Resolved now, so no search holds the registry across its suspensions.
    auto repositories = gs::SearchRepositories::registered(registry);
    return [database, repositories](gs::SearchOptions options, std::optional<QString> query) {
        // searchPage takes its parameters by value, so the coroutine owns them while suspended and
        // does not rely on this lambda.
        return searchPage(database, repositories, std::move(options), std::move(query));
    };
}

} // namespace tavrolo::agent_chat
