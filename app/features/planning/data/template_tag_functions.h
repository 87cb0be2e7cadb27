#pragma once

#include "data/database/abstract_tags_table.h"
#include "data/database/database_fwd.h"
#include "data/database/template_tags_table.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <vector>

// The template editor's and the template lists' tag helpers.
namespace tavrolo::planning {

/// A tag link of a template joined with its catalogue tag (names and colour text).
struct TemplateTagWithAbstractTag
{
    database::TemplateTag link{};
    database::AbstractTag tag{};
};

/// The template's tag links with their catalogue tags, in no set order.
[[nodiscard]] QCoro::Task<std::vector<TemplateTagWithAbstractTag>>
getTemplateTagsWithColors(std::shared_ptr<database::TavroloDatabase> database, QString templateId);

/// Template id to its tag links with their catalogue tags; a template without tags is absent.
using TemplateTagsById = std::map<QString, std::vector<TemplateTagWithAbstractTag>>;

/// The tags of all those templates in one read, however many they are.
[[nodiscard]] QCoro::Task<TemplateTagsById>
getTemplateTagsWithColors(std::shared_ptr<database::TavroloDatabase> database,
                          std::vector<QString> templateIds);

/// In one transaction: finds the catalogue tag whose type code or custom name is `name` (case
/// folded; of several, the first by id), or creates "template_<ms>_<name lower-cased, blanks as
/// _>" with the name as typed, integration "tavrolo_template" and `color`; then links the
/// template to it. Answers the tag id. A blank name is refused with std::invalid_argument.
[[nodiscard]] QCoro::Task<QString>
createAndAddTemplateTag(std::shared_ptr<database::TavroloDatabase> database,
                        QString templateId,
                        QString name,
                        QString color);

/// The ids among `tagIds` that name a catalogue tag, in their order.
[[nodiscard]] QCoro::Task<std::vector<QString>>
catalogueTagIds(std::shared_ptr<database::TavroloDatabase> database, std::vector<QString> tagIds);

/// One of the eight palette colours ("0xFF3B82F6", …), picked by the current millisecond.
[[nodiscard]] QString getDefaultTagColor();

} // namespace tavrolo::planning
