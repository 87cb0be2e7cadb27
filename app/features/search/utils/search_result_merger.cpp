/*
 * Removes repeated hits within each domain's list and flattens the lists into one, newest first.
 * merge does not deduplicate, so a caller wanting both passes deduplicate's result on to it.
 */
#include "features/search/utils/search_result_merger.h"

#include <QSet>

#include <algorithm>

namespace tavrolo::global_search {

ResultsByDomain SearchResultMerger::deduplicate(ResultsByDomain resultsByDomain)
{
    for (auto &[domain, results] : resultsByDomain) {
        QSet<QString> seen;
        const QString prefix = searchDomainName(domain) + u':';
        std::vector<SearchResult> kept;
        kept.reserve(results.size());
        for (SearchResult &result : results) {
            if (seen.contains(prefix + result.id))
                continue;
            seen.insert(prefix + result.id);
            // The id goes into the set before this move, which may leave result.id empty.
            kept.push_back(std::move(result));
        }
        results = std::move(kept);
    }
    return resultsByDomain;
}

void SearchResultMerger::sortNewestFirst(std::vector<SearchResult> &results)
{
    // Stable, so undated hits keep their order among themselves.
    std::stable_sort(results.begin(), results.end(), [](const auto &a, const auto &b) {
        // If either time is missing, a comes first only when it alone is dated; two undated hits
        // count as equal, as a strict weak ordering requires.
        if (!a.timestamp || !b.timestamp)
            return a.timestamp.has_value() && !b.timestamp.has_value();
        return *a.timestamp > *b.timestamp;
    });
}

std::vector<SearchResult> SearchResultMerger::merge(const ResultsByDomain &resultsByDomain)
{
    std::vector<SearchResult> all;
    for (const auto &[domain, results] : resultsByDomain)
        all.insert(all.end(), results.begin(), results.end());
    sortNewestFirst(all);
    return all;
}

} // namespace tavrolo::global_search
