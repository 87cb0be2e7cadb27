/*
 * Searches widgets, templates and planned sessions in memory: each search loads all items from its
 * repository, filters them by the lower-cased text, cuts the page and builds the hits. Templates
 * and sessions are sorted newest first before the cut. An exception on the way answers an empty
 * list instead of reaching the caller. The main repository of each search must not be null, while
 * the template repository of the planned sessions may be.
 */
#include "features/search/queries/repository_queries.h"

#include "data/search/search_patterns.h"
#include "features/dashboard/dashboard_repository.h"
#include "features/planning/planning_enums.h"
#include "features/planning/planning_repositories.h"
#include "features/search/queries/database_queries.h"

#include <QHash>

#include <algorithm>

namespace tavrolo::global_search {

namespace {

/// The lower-cased text to filter by; none when every item is kept.
std::optional<QString> filterText(const std::optional<QString> &query)
{
    // A missing and an empty query mean the same here: no filter. The callers lower-case the
    // item's text as well, so "Run" finds "Morning run".
    if (!query || query->isEmpty())
        return std::nullopt;
    return query->toLower();
}

// Skips `offset` items and keeps at most `limit`. Of five items, offset 3 with limit 10 leaves the
// last two, and offset 9 leaves none. Negative values are raised to 0 before the cast, which would
// otherwise turn them into huge sizes; a limit of 0 leaves nothing.
template<typename T>
std::vector<T> page(std::vector<T> items, std::optional<int> limit, int offset)
{
    const auto skip = std::min(items.size(), static_cast<std::size_t>(std::max(offset, 0)));
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(skip));
    if (limit && items.size() > static_cast<std::size_t>(std::max(*limit, 0)))
        items.resize(static_cast<std::size_t>(std::max(*limit, 0)));
    return items;
}

QString widgetViewName(const widget_spec::TavroloWidgetSpecV2 &widget)
{
    const std::string_view name = widget_spec::enumName(widget.view());
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

SearchResult widgetResult(const widget_spec::TavroloWidgetSpecV2 &widget)
{
    const QString view = widgetViewName(widget);
    return {.id = widget.id(),
            .domain = SearchDomain::widget,
            .displayName = widget.title(),
            .previewText = QStringLiteral("Type: ") + view,
            .data = WidgetData{.viewName = view, .spec = widget.toMap()}};
}

QString workoutName(const planning::TrainingSessionTemplate &item)
{
    return planning::workoutTypeNames.nameOf(item.workoutType);
}

} // namespace

QCoro::Task<std::vector<SearchResult>>
WidgetQuery::search(std::shared_ptr<dashboard::AbstractDashboardRepository> repository,
                    std::optional<int> limit,
                    int offset,
                    std::optional<QString> query)
{
    try {
        const std::vector<dashboard::Dashboard> dashboards = co_await repository->loadDashboards();
        const std::optional<QString> text = filterText(query);
        std::vector<SearchResult> results;
        for (const dashboard::Dashboard &board : dashboards) {
            for (const widget_spec::TavroloWidgetSpecV2 &widget : board.widgets) {
                if (text && !widget.title().toLower().contains(*text)
                    && !widgetViewName(widget).toLower().contains(*text))
                    continue;
                results.push_back(widgetResult(widget));
            }
        }
        // Widgets have no date to sort by, so hits keep the order of the dashboards and of the
        // widgets on each. The cut comes after the filter, so the offset counts matches and not
        // all widgets.
        co_return page(std::move(results), limit, offset);
    } catch (...) {
        co_return std::vector<SearchResult>{};
    }
}

QCoro::Task<std::vector<SearchResult>> TemplateQuery::search(
    std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> repository,
    std::optional<int> limit,
    int offset,
    std::optional<QString> query)
{
    try {
        std::vector<planning::TrainingSessionTemplate> templates =
            co_await repository->getTemplates();
        const std::optional<QString> text = filterText(query);
        if (text) {
            // A template goes only if title, description and workout name all miss the text; a
            // missing description counts as a miss.
            std::erase_if(templates, [&text](const planning::TrainingSessionTemplate &item) {
                return !item.title.toLower().contains(*text)
                       && !(item.description && item.description->toLower().contains(*text))
                       && !workoutName(item).toLower().contains(*text);
            });
        }
        // Must run before the page is cut, or the page would hold arbitrary items. The stable sort
        // keeps the repository's order among equal dates, so successive pages do not swap them
        // while that order holds.
        std::stable_sort(templates.begin(), templates.end(), [](const auto &a, const auto &b) {
            return a.createdDate > b.createdDate;
        });
        std::vector<SearchResult> results;
        for (const auto &item : page(std::move(templates), limit, offset)) {
            results.push_back({.id = item.id,
                               .domain = SearchDomain::template_,
                               .displayName = item.title,
                               .previewText = workoutName(item) + previewSeparator()
                                              + QString::number(item.structure.size())
                                              + QStringLiteral(" steps"),
                               .data = TemplateData{},
                               .timestamp = item.createdDate});
        }
        co_return results;
    } catch (...) {
        co_return std::vector<SearchResult>{};
    }
}

namespace {

QCoro::Task<QHash<QString, planning::TrainingSessionTemplate>>
templatesById(std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> repository)
{
    QHash<QString, planning::TrainingSessionTemplate> byId;
    try {
        if (repository) {
            std::vector<planning::TrainingSessionTemplate> templates =
                co_await repository->getTemplates();
            // If two templates share an id, the later one replaces the earlier.
            for (auto &item : templates)
                byId.insert(item.id, std::move(item));
        }
    } catch (...) {
        // Titles fall back to "Scheduled Session"; the sessions are still found.
        byId.clear();
    }
    co_return byId;
}

// Expects `text` already in lower case, since only the session's side is lowered here. The date
// texts are tried last, as parts of the ISO form of the scheduled date, and one match is enough.
bool plannedSessionMatches(const planning::PlannedTrainingSession &session,
                           const QString &text,
                           const QStringList &dateTexts)
{
    if (session.id.toLower().contains(text) || session.templateId.toLower().contains(text)
        || (session.notes && session.notes->toLower().contains(text))
        || planning::plannedSessionStatusNames.nameOf(session.status).toLower().contains(text))
        return true;
    const QString iso = session.scheduledDate.toIso8601String();
    return std::any_of(dateTexts.begin(), dateTexts.end(), [&iso](const QString &dateText) {
        return iso.contains(dateText);
    });
}

} // namespace

QCoro::Task<std::vector<SearchResult>> PlannedSessionQuery::search(
    std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedRepository,
    std::optional<int> limit,
    int offset,
    std::optional<QString> query,
    std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templateRepository)
{
    try {
        std::vector<planning::PlannedTrainingSession> sessions =
            co_await plannedRepository->getPlannedSessions();
        // Loaded with or without a search text, because the hits take their title and workout type
        // from it. The filter does not use it: a session is found by its template's id, not by the
        // template's title.
        const QHash<QString, planning::TrainingSessionTemplate> templates =
            co_await templatesById(std::move(templateRepository));
        if (const std::optional<QString> text = filterText(query)) {
            QStringList dateTexts;
            // The patterns come in LIKE form, while the session test uses a plain contains, so the
            // wildcards are stripped first: "%03-05%" becomes "03-05".
            for (const QString &pattern : search::generateSearchPatterns(*text))
                dateTexts << patternText(pattern);
            std::erase_if(sessions, [&](const planning::PlannedTrainingSession &session) {
                return !plannedSessionMatches(session, *text, dateTexts);
            });
        }
        std::stable_sort(sessions.begin(), sessions.end(), [](const auto &a, const auto &b) {
            return a.scheduledDate > b.scheduledDate;
        });
        std::vector<SearchResult> results;
        for (const auto &session : page(std::move(sessions), limit, offset)) {
            // A session may name a template that is not in the map, so the iterator is read only
            // when `hasTemplate` is true. Without one the preview is just the day and the workout
            // type stays none.
            const auto found = templates.constFind(session.templateId);
            const bool hasTemplate = found != templates.cend();
            QString preview = session.scheduledDate.toString().left(10);
            std::optional<QString> workoutType;
            if (hasTemplate) {
                workoutType = workoutName(*found);
                preview += previewSeparator() + *workoutType;
            }
            results.push_back(
                {.id = session.id,
                 .domain = SearchDomain::plannedSession,
                 .displayName = hasTemplate ? found->title : QStringLiteral("Scheduled Session"),
                 .previewText = preview,
                 .data = PlannedSessionData{.scheduledDate = session.scheduledDate,
                                            .workoutType = workoutType},
                 .timestamp = session.scheduledDate});
        }
        co_return results;
    } catch (...) {
        co_return std::vector<SearchResult>{};
    }
}

} // namespace tavrolo::global_search
