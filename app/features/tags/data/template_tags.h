#pragma once

#include "data/database/abstract_tags_table.h"
#include "data/database/database_fwd.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::tags {

using DatabasePtr = std::shared_ptr<database::TavroloDatabase>;

/// One link of a template to a catalogue tag, with that tag.
struct TemplateTagWithAbstractTag
{
    database::AbstractTag abstractTag;
};

// The links of workout templates to catalogue tags. A link's id is tagLinkId(template, tag),
// so linking a pair twice addresses one row. Storage errors reach the caller.

/// Upserts the link with the creation time now.
QCoro::Task<void> addTemplateTag(DatabasePtr database, QString templateId, QString tagId);
QCoro::Task<void> removeTemplateTag(DatabasePtr database, QString templateId, QString tagId);
QCoro::Task<void> removeAllTemplateTagsForTemplate(DatabasePtr database, QString templateId);
/// Replaces the template's links in one transaction: a failure keeps the previous ones.
QCoro::Task<void> setTemplateTags(DatabasePtr database, QString templateId, QStringList tagIds);
QCoro::Task<std::vector<TemplateTagWithAbstractTag>>
getTemplateTagsWithAbstractTag(DatabasePtr database, QString templateId);
/// For each name, trimmed and not blank, in order: the one catalogue tag whose custom name or
/// type code it is (case-folded), else a new one (type code the name lower-cased with blanks
/// as "_", colour "#808080", integration "tavrolo"). Fails when a name matches several tags;
/// tags created before that stay.
QCoro::Task<QStringList> getOrCreateAbstractTagIdsByName(DatabasePtr database, QStringList names);

/// Deletes the assignment with that id (none is no error).
QCoro::Task<void> deleteTag(DatabasePtr database, QString id);

} // namespace tavrolo::tags
