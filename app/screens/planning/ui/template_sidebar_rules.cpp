/*
 * Plain functions that turn the sidebar's search text, templates and tags into what is shown: the
 * filtered list, the empty-state texts, tag names and the badge. They keep no state between calls,
 * so no order of calls is needed. The tag list and the duplicate check both take a tag's name from
 * templateTagName, so they agree on what a tag is called.
 */
#include "screens/planning/ui/template_sidebar_rules.h"

#include "features/planning/workout_type.h"

#include <algorithm>

namespace tavrolo::planning {

namespace {

// The query must already be in lower case, since only the template's own texts are lowered here;
// filterTemplates does that once for the whole list.
bool matchesQuery(const TrainingSessionTemplate &candidate, const QString &lowerQuery)
{
    return candidate.title.toLower().contains(lowerQuery)
           || workoutTypeName(candidate.workoutType).toLower().contains(lowerQuery)
           || (candidate.description && candidate.description->toLower().contains(lowerQuery));
}

} // namespace

std::vector<TrainingSessionTemplate>
filterTemplates(const std::vector<TrainingSessionTemplate> &templates, const QString &query)
{
    const QString lowerQuery = query.toLower();
    if (lowerQuery.isEmpty())
        return templates;
    std::vector<TrainingSessionTemplate> kept;
    for (const TrainingSessionTemplate &candidate : templates) {
        if (matchesQuery(candidate, lowerQuery))
            kept.push_back(candidate);
    }
    return kept;
}

SidebarEmptyText sidebarEmptyText(const QString &query)
{
    if (!query.isEmpty())
        return {.title = QStringLiteral("No Results"),
                .message = QStringLiteral("No templates match your search")};
    return {.title = QStringLiteral("No Templates"),
            .message = QStringLiteral("Create your first template to get started"),
            .offersCreate = true};
}

QString templateTagName(const TemplateTagWithAbstractTag &tag)
{
    // A missing custom name and an empty one are treated alike: both fall back to the type code.
    const QString custom = tag.tag.customName.value_or(QString());
    return custom.isEmpty() ? tag.tag.tagTypeCode : custom;
}

bool hasTagNamed(const std::vector<TemplateTagWithAbstractTag> &tags, const QString &name)
{
    return std::any_of(tags.begin(), tags.end(), [&name](const TemplateTagWithAbstractTag &tag) {
        return templateTagName(tag).compare(name, Qt::CaseInsensitive) == 0;
    });
}

std::vector<content_widgets::TemplateTagData>
templateTagData(const std::vector<TemplateTagWithAbstractTag> &tags)
{
    std::vector<content_widgets::TemplateTagData> shown;
    shown.reserve(tags.size());
    for (const TemplateTagWithAbstractTag &tag : tags)
        shown.push_back({.name = templateTagName(tag), .colorHex = tag.tag.color});
    return shown;
}

bool showsGarminBadge(const TrainingSessionTemplate &shown)
{
    // An id that is present but empty counts as no workout.
    return shown.garminWorkoutId && !shown.garminWorkoutId->isEmpty();
}

bool needsTagReload(const TrainingSessionTemplate &previous, const TrainingSessionTemplate &next)
{
    return previous.id != next.id || previous.tagIds.size() != next.tagIds.size();
}

QString deleteTemplateMessage(const QString &title)
{
    // A single arg() call fills the text once, so a title that itself contains "%1" appears
    // unchanged.
    return QStringLiteral("Are you sure you want to delete \"%1\"?").arg(title);
}

} // namespace tavrolo::planning
