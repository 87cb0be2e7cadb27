#pragma once

#include "features/search/models/search_models.h"

namespace tavrolo::global_search {

/// Repeated hits out of each domain's list and the domains' lists into one.
class SearchResultMerger
{
public:
    /// The same entries in the same order, each without a second hit of the same id (the
    /// first one stays where it was). Ids are not compared across entries.
    [[nodiscard]] static ResultsByDomain deduplicate(ResultsByDomain resultsByDomain);
    /// Every hit, newest first; hits without a timestamp after all dated ones.
    [[nodiscard]] static std::vector<SearchResult> merge(const ResultsByDomain &resultsByDomain);
    /// Sorts newest first, undated last, keeping the order of equal hits.
    static void sortNewestFirst(std::vector<SearchResult> &results);
};

} // namespace tavrolo::global_search
