/*
 * Saves and deletes templates and planned sessions together with their tag links. One class
 * template holds the steps, and two constants bind it to the tables, the owner column and the
 * error prefix; the public call operators just forward to them. Nothing here opens a transaction,
 * so the caller must run each body inside one for owner and links to change together.
 */
#include "data/database/tagged_owner_storage.h"

#include "data/database/abstract_tags_table.h"
#include "data/database/planned_session_tags_table.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/template_tags_table.h"

#include <QStringList>

#include <algorithm>

namespace tavrolo::database {

namespace {
std::vector<QString> distinctSorted(std::vector<QString> ids)
{
    // std::unique drops only neighbouring duplicates, so the sort must come first: {b, a, b}
    // becomes {a, b}.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

QString unknownTagsMessage(const QString &prefix, const std::vector<QString> &ids)
{
    QStringList list(ids.begin(), ids.end());
    return prefix + u'[' + list.join(QStringLiteral(", ")) + u']';
}

// What differs between the two kinds of tagged owner: the owner table, its link table and
// the link's owner column.
template<TableDefinition Owner, TableDefinition Links>
struct TaggedOwner
{
    QString Links::Row::*ownerColumn;
    const char *unknownTagsPrefix;

    // The catalogue check runs first, in the same transaction, so a refused save leaves the
    // stored owner and its links as they were.
    void save(Session &session,
              const typename Owner::Row &owner,
              const std::vector<QString> &tagIds,
              const common::DateTime &linkedAt) const
    {
        const std::vector<QString> wanted = distinctSorted(tagIds);
        // Starts with all wanted ids and loses each one the catalogue returns: with a, b and c
        // wanted and a and c found, b remains. An owner without tags skips the query and passes.
        std::vector<QString> missing = wanted;
        if (!wanted.empty()) {
            for (const AbstractTag &tag :
                 session.selectRows<AbstractTags>(Query{.where = isIn(&AbstractTag::id, wanted)}))
                std::erase(missing, tag.id);
        }
        if (!missing.empty())
            throw UnknownTagIdsError(QString::fromLatin1(unknownTagsPrefix), missing);

        session.upsert(Companion<Owner>::wholeRow(owner));
        // Removing all links first drops the tags no longer wanted; those kept are written anew
        // and so also get the date `linkedAt`.
        session.deleteWhere<Links>(equals(ownerColumn, owner.id));
        for (const QString &tagId : wanted) {
            typename Links::Row link;
            link.id = tagLinkId(owner.id, tagId);
            link.*ownerColumn = owner.id;
            link.abstractTagId = tagId;
            link.createdDate = linkedAt;
            session.insert(link, InsertMode::InsertOrIgnore);
        }
    }

    int remove(Session &session, const QString &ownerId) const
    {
        session.deleteWhere<Links>(equals(ownerColumn, ownerId));
        // Only the owner's count is returned; the number of links deleted is discarded.
        return session.deleteWhere<Owner>(equals(&Owner::Row::id, ownerId));
    }
};

const TaggedOwner<TrainingTemplateEntities, TemplateTags> templates{
    &TemplateTag::templateId, "Template references unknown tag IDs: "};
const TaggedOwner<PlannedTrainingSessionEntities, PlannedSessionTags> plannedSessions{
    &PlannedSessionTag::plannedSessionId, "Planned session references unknown tag IDs: "};
} // namespace

// The base and `m_message` are initialised before `m_ids` takes the vector, so both messages are
// built while the ids are still there.
UnknownTagIdsError::UnknownTagIdsError(const QString &prefix, std::vector<QString> ids)
    : std::runtime_error(unknownTagsMessage(prefix, ids).toStdString())
    , m_message(unknownTagsMessage(prefix, ids))
    , m_ids(std::move(ids))
{}

void SaveTrainingTemplate::operator()(Session &session) const
{
    templates.save(session, templateRow, tagIds, linkedAt);
}

int DeleteTrainingTemplate::operator()(Session &session) const
{
    return templates.remove(session, templateId);
}

void SavePlannedTrainingSession::operator()(Session &session) const
{
    plannedSessions.save(session, plannedSession, tagIds, linkedAt);
}

int DeletePlannedTrainingSession::operator()(Session &session) const
{
    return plannedSessions.remove(session, plannedSessionId);
}

} // namespace tavrolo::database
