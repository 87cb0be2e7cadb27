/*
 * Answers one search text across several domains. The text becomes patterns, the patterns look up
 * tags, and each chosen domain is then queried in turn. Training, sleep and activity read the
 * database, the latter two through a pair of providers; widgets, templates and planned sessions go
 * through repositories. A failed tag lookup or repository step is logged and counts as empty,
 * whereas a failed database query ends the whole search.
 */
#include "features/search/global_search.h"

#include "data/database/tavrolo_database.h"
#include "data/search/search_patterns.h"
#include "features/dashboard/dashboard_repository.h"
#include "features/planning/planning_repositories.h"
#include "features/search/queries/database_queries.h"
#include "features/search/queries/repository_queries.h"
#include "features/search/utils/search_result_merger.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <exception>
#include <stdexcept>

namespace tavrolo::global_search {

namespace {

using Results = std::vector<SearchResult>;
using ProviderQuery = QCoro::Task<Results> (*)(database::TavroloDatabase &, ProviderSearch);

/// Both providers asked for the first offset + limit hits, joined (the first provider's hits
/// first), sorted newest first with undated hits last, then the page cut from the join: a
/// page cut from each provider on its own would lose hits between pages.
QCoro::Task<Results> joinedProviders(std::shared_ptr<database::TavroloDatabase> database,
                                     ProviderQuery first,
                                     ProviderQuery second,
                                     ProviderSearch search)
{
    const std::optional<int> limit = search.limit;
    const int offset = search.offset;
    // With limit 20 and offset 40 each provider is asked for its first 60 hits, because the wanted
    // page might come entirely from one of them. Negative numbers count as 0, and a missing limit
    // stays missing.
    const ProviderSearch head{
        .patterns = std::move(search.patterns),
        .tags = std::move(search.tags),
        .limit =
            limit ? std::optional<int>(std::max(offset, 0) + std::max(*limit, 0)) : std::nullopt,
        .offset = 0};
    // QCoro tasks start running when called, so both queries are under way before the first wait.
    QCoro::Task<Results> firstTask = first(*database, head);
    QCoro::Task<Results> secondTask = second(*database, head);
    // Both are awaited before a failure is passed on, so neither is left running alone on the
    // database this frame holds.
    std::exception_ptr failure;
    Results joined;
    Results more;
    try {
        joined = co_await std::move(firstTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        more = co_await std::move(secondTask);
    } catch (...) {
        // When both providers fail, the first one's error is passed on and the second's is
        // dropped.
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    std::move(more.begin(), more.end(), std::back_inserter(joined));
    SearchResultMerger::sortNewestFirst(joined);
    // Without a limit the offset is not applied either, and the whole join is returned.
    if (limit) {
        // Capped at the size, so an offset beyond the end empties the list instead of erasing past
        // it. With offset 40, limit 20 and 75 joined hits, 40 are erased and the remaining 35 are
        // cut to 20.
        const auto skip = std::min(joined.size(), static_cast<std::size_t>(std::max(offset, 0)));
        joined.erase(joined.begin(), joined.begin() + static_cast<std::ptrdiff_t>(skip));
        if (joined.size() > static_cast<std::size_t>(std::max(*limit, 0)))
            joined.resize(static_cast<std::size_t>(std::max(*limit, 0)));
    }
    co_return joined;
}

const QString widgetsFailed = QStringLiteral("Error searching widgets: ");
const QString templatesFailed = QStringLiteral("Error searching templates: ");
const QString plannedSessionsFailed = QStringLiteral("Error searching planned sessions: ");

// Reads the exception being handled, so it must be called from inside a catch block; elsewhere
// there is no current exception to describe.
void logFailure(const QString &prefix)
{
    const QString error = runtime::errorMessage(std::current_exception());
    logging::getLogger().error(prefix + error, error);
}

/// Runs a repository-backed step; its failure (a missing repository included) is logged
/// and empties the entry.
template<typename Repository, typename Run>
QCoro::Task<Results>
repositoryStep(std::shared_ptr<Repository> repository, QString failurePrefix, Run run)
{
    try {
        if (!repository)
            throw std::runtime_error("the repository is not available");
        // The call stands inside the try as well, so an error thrown before a task exists is
        // handled like one thrown during the wait.
        auto task = run(std::move(repository));
        co_return co_await std::move(task);
    } catch (...) {
        logFailure(failurePrefix);
        co_return Results{};
    }
}

/// A page of a repository's hits through `Finder::search`, with any extra arguments after the
/// text; its failure is logged and empties the entry.
template<typename Finder, typename Repository, typename... Extra>
QCoro::Task<Results> repositoryPage(std::shared_ptr<Repository> repository,
                                    QString failurePrefix,
                                    std::optional<int> limit,
                                    int offset,
                                    std::optional<QString> query,
                                    Extra... extra)
{
    // The captures are copies, so the lambda stays valid once it has been copied into the step's
    // own frame and refers to nothing in this one.
    auto run = [limit, offset, query, extra...](auto found) {
        return Finder::search(std::move(found), limit, offset, query, extra...);
    };
    // Named before the wait: g++ 12 destroys a lambda inside a co_await twice.
    auto step = repositoryStep(std::move(repository), std::move(failurePrefix), run);
    co_return co_await std::move(step);
}

} // namespace

SearchRepositories SearchRepositories::registered(runtime::ServiceRegistry &registry)
{
    // tryFind lets the search run with services unregistered: a null repository fails inside
    // repositoryStep, which costs only that domain's hits.
    return {.dashboards = registry.tryFind<dashboard::AbstractDashboardRepository>(),
            .templates = registry.tryFind<planning::AbstractTrainingSessionTemplateRepository>(),
            .plannedSessions =
                registry.tryFind<planning::AbstractPlannedTrainingSessionRepository>()};
}

QCoro::Task<std::vector<search::TagMatch>>
TavroloSearchQuery::queryTags(std::shared_ptr<database::TavroloDatabase> database,
                              QStringList patterns)
{
    try {
        // Awaited inside the try, so a failed lookup ends in the handler below and the search
        // carries on with the text patterns alone.
        co_return co_await search::queryTagMatches(*database, std::move(patterns));
    } catch (...) {
        logFailure(QStringLiteral("Error querying tags: "));
        co_return std::vector<search::TagMatch>{};
    }
}

QCoro::Task<SearchResultSet>
TavroloSearchQuery::search(std::shared_ptr<database::TavroloDatabase> database,
                           runtime::ServiceRegistry &registry,
                           SearchOptions options,
                           std::optional<QString> query)
{
    // The registry is used only here, before any wait; the search itself works on the shared
    // pointers collected from it.
    SearchRepositories repositories = SearchRepositories::registered(registry);
    auto task =
        search(std::move(database), std::move(repositories), std::move(options), std::move(query));
    co_return co_await std::move(task);
}

QCoro::Task<SearchResultSet>
TavroloSearchQuery::search(std::shared_ptr<database::TavroloDatabase> database,
                           SearchRepositories repositories,
                           SearchOptions options,
                           std::optional<QString> query)
{
    // No query means no patterns and therefore no tag lookup, but the domains are still queried:
    // the database ones with empty patterns, the repository ones with the empty optional.
    const QStringList patterns = query ? search::generateSearchPatterns(*query) : QStringList{};
    std::vector<search::TagMatch> tags;
    if (options.includeTags && !patterns.isEmpty())
        tags = co_await queryTags(database, patterns);

    const std::optional<int> limit = options.limit;
    const int offset = options.offset;
    ResultsByDomain entries;
    try {
        for (const SearchDomain domain : allSearchDomains) {
            // An unset choice of domains means all of them, while a set but empty one selects
            // none.
            if (options.domains && !options.domains->contains(domain))
                continue;
            Results results;
            switch (domain) {
            case SearchDomain::training: {
                auto step = TrainingQuery::query(*database, {patterns, tags, limit, offset});
                results = co_await std::move(step);
                break;
            }
            case SearchDomain::sleep:
            case SearchDomain::activity: {
                // The domain's two providers, in the order their results are joined.
                const bool isSleep = domain == SearchDomain::sleep;
                // The two domains name their providers in opposite order. The order matters to
                // joinedProviders, which puts the first one's hits in front before sorting.
                const ProviderQuery first =
                    isSleep ? &SleepQuery::queryPolar : &ActivityQuery::queryOura;
                const ProviderQuery second =
                    isSleep ? &SleepQuery::queryOura : &ActivityQuery::queryPolar;
                auto step =
                    joinedProviders(database, first, second, {patterns, tags, limit, offset});
                results = co_await std::move(step);
                break;
            }
            case SearchDomain::widget: {
                // Repository steps receive the raw text instead of patterns and tags. There is a
                // single source, so limit and offset go through unchanged, without the widening
                // joinedProviders needs.
                auto step = repositoryPage<WidgetQuery>(
                    repositories.dashboards, widgetsFailed, limit, offset, query);
                results = co_await std::move(step);
                break;
            }
            case SearchDomain::template_: {
                auto step = repositoryPage<TemplateQuery>(
                    repositories.templates, templatesFailed, limit, offset, query);
                results = co_await std::move(step);
                break;
            }
            case SearchDomain::plannedSession: {
                // The template repository travels as the extra argument and reaches
                // PlannedSessionQuery::search after the text.
                auto step = repositoryPage<PlannedSessionQuery>(repositories.plannedSessions,
                                                                plannedSessionsFailed,
                                                                limit,
                                                                offset,
                                                                query,
                                                                repositories.templates);
                results = co_await std::move(step);
                break;
            }
            }
            // A domain that was searched gets an entry even when it found nothing or its step
            // failed and was logged; a skipped domain gets none.
            entries.emplace_back(domain, std::move(results));
        }
        // Runs after each domain has been cut to its page, so a hit removed here shortens the page
        // and is not replaced by a later one.
        co_return SearchResultSet(SearchResultMerger::deduplicate(std::move(entries)));
    } catch (...) {
        // Tag and repository failures have become empty results before this point, so what arrives
        // comes from a database query or from merging. The caller gets the error and no partial
        // result.
        logFailure(QStringLiteral("Error in TavroloSearchQuery.search: "));
        throw;
    }
}

} // namespace tavrolo::global_search
