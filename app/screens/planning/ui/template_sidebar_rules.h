#pragma once

#include "features/planning/data/template_tag_functions.h"
#include "features/planning/training_session_template.h"
#include "ui_kit/content_widgets/training_session_template_data.h"

#include <QString>

#include <vector>

namespace tavrolo::planning {

/// The templates, in their order, whose title, workout type name or description contains the
/// query ignoring case; all of them for an empty query.
[[nodiscard]] std::vector<TrainingSessionTemplate>
filterTemplates(const std::vector<TrainingSessionTemplate> &templates, const QString &query);

/// What the sidebar shows in place of an empty list.
struct SidebarEmptyText
{
    QString title;
    QString message;
    bool offersCreate = false; ///< the "Create template" button
};

/// "No Results" while a search runs, else "No Templates" with the create button.
[[nodiscard]] SidebarEmptyText sidebarEmptyText(const QString &query);

/// A tag's name: its custom name, else its type code.
[[nodiscard]] QString templateTagName(const TemplateTagWithAbstractTag &tag);

/// Whether one of the tags already has that name, ignoring case.
[[nodiscard]] bool hasTagNamed(const std::vector<TemplateTagWithAbstractTag> &tags,
                               const QString &name);

/// The tags as the template card shows them.
[[nodiscard]] std::vector<content_widgets::TemplateTagData>
templateTagData(const std::vector<TemplateTagWithAbstractTag> &tags);

/// Whether the list item shows the "Garmin" badge: the template has a Garmin workout.
[[nodiscard]] bool showsGarminBadge(const TrainingSessionTemplate &shown);

/// Whether a list item given `next` in place of `previous` must read its tags again.
[[nodiscard]] bool needsTagReload(const TrainingSessionTemplate &previous,
                                  const TrainingSessionTemplate &next);

/// The question of the template delete confirmation.
[[nodiscard]] QString deleteTemplateMessage(const QString &title);

} // namespace tavrolo::planning
