/*
 * Turns domains and hits into text and JSON, and reads a result set either merged or one domain at
 * a time. The domain name is the shared base: the map form, the debug text and the prefixed domain
 * text are built on it. A result set hands its entries to SearchResultMerger for the joint list
 * and never changes them itself.
 */
#include "features/search/models/search_models.h"

#include "features/search/utils/search_result_merger.h"

namespace tavrolo::global_search {

QString searchDomainName(SearchDomain domain)
{
    switch (domain) {
    case SearchDomain::training:
        return QStringLiteral("training");
    case SearchDomain::sleep:
        return QStringLiteral("sleep");
    case SearchDomain::activity:
        return QStringLiteral("activity");
    case SearchDomain::widget:
        return QStringLiteral("widget");
    case SearchDomain::template_:
        return QStringLiteral("template");
    case SearchDomain::plannedSession:
        return QStringLiteral("plannedSession");
    }
    // Reached only by a value outside the enum. Without a default case the compiler can warn when
    // a new domain has no case here.
    return {};
}

QString searchDomainText(SearchDomain domain)
{
    return QStringLiteral("SearchDomain.") + searchDomainName(domain);
}

QString previewSeparator()
{
    return QStringLiteral(" ") + QChar(0x2022) + QStringLiteral(" ");
}

// One struct serves every domain, so this name is what sets the kinds apart in toString().
QString searchResultClassName(SearchDomain domain)
{
    switch (domain) {
    case SearchDomain::training:
        return QStringLiteral("TrainingSearchResult");
    case SearchDomain::sleep:
        return QStringLiteral("SleepSearchResult");
    case SearchDomain::activity:
        return QStringLiteral("ActivitySearchResult");
    case SearchDomain::widget:
        return QStringLiteral("WidgetSearchResult");
    case SearchDomain::template_:
        return QStringLiteral("TemplateSearchResult");
    case SearchDomain::plannedSession:
        return QStringLiteral("PlannedSessionSearchResult");
    }
    return {};
}

Json SearchResult::toMap() const
{
    // Starts as an explicit array so that a hit without tags writes [] and not null.
    Json tagList = Json::array();
    for (const Json &tag : tags)
        tagList.push_back(tag);
    return Json{
        {"id", id.toStdString()},
        {"domain", searchDomainName(domain).toStdString()},
        {"displayName", displayName.toStdString()},
        {"previewText", previewText.toStdString()},
        {"timestamp", timestamp ? Json(timestamp->toIso8601String().toStdString()) : Json(nullptr)},
        {"tags", std::move(tagList)}};
}

QString SearchResult::toDisplayString() const
{
    return previewText.isEmpty() ? displayName : displayName + QStringLiteral(" - ") + previewText;
}

QString SearchResult::toString() const
{
    return searchResultClassName(domain) + QStringLiteral("(id: ") + id
           + QStringLiteral(", domain: ") + searchDomainName(domain) + u')';
}

std::vector<SearchResult> SearchResultSet::allResults() const
{
    return SearchResultMerger::merge(m_resultsByDomain);
}

std::vector<SearchResult> SearchResultSet::getResultsForDomain(SearchDomain domain) const
{
    // Returns a copy of the first entry found. A domain searched without hits and one not searched
    // look alike here; resultsByDomain() tells them apart.
    for (const auto &[entryDomain, results] : m_resultsByDomain)
        if (entryDomain == domain)
            return results;
    return {};
}

} // namespace tavrolo::global_search
