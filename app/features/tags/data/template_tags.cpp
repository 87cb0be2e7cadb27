/*
 * Reads and writes the rows that join templates to catalogue tags, in coroutines that take their
 * arguments by value so these outlive a suspension. Adding and removing derive the same row id
 * from the template and tag ids, so a link is deleted without being read first. Replacing goes
 * through a functor handed to one transaction, while the lookup by name awaits one statement after
 * another with no transaction around them. deleteTag works on another table, that of the
 * assignments.
 */
#include "features/tags/data/template_tags.h"

#include "common/uuid.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/tag_link_columns.h"
#include "data/database/tag_storage.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/template_tags_table.h"

#include <QRegularExpression>

#include <stdexcept>

namespace tavrolo::tags {

namespace {

using database::TemplateTag;

database::TemplateTag templateLink(const QString &templateId, const QString &tagId)
{
    return {database::tagLinkId(templateId, tagId), templateId, tagId, common::DateTime::now()};
}

// Owns copies of its ids, so the work carries its own data into the transaction.
struct ReplaceTemplateTags
{
    QString templateId;
    QStringList tagIds;

    void operator()(database::Session &session) const
    {
        // The delete has to come first, or it would remove the links just written. An empty tagIds
        // therefore leaves the template without links, and a tag id listed twice ends as one row
        // because both upserts share an id.
        session.deleteWhere<database::TemplateTags>(
            database::equals(&TemplateTag::templateId, templateId));
        for (const QString &tagId : tagIds)
            session.upsert(templateLink(templateId, tagId));
    }
};

QString tagTypeCodeOf(const QString &name)
{
    // Matches a single whitespace character, so two blanks in a row give two underscores: "Leg
    // Day" becomes "leg__day".
    static const QRegularExpression blank(QStringLiteral("\\s"));
    return QString(name).replace(blank, QStringLiteral("_")).toLower();
}

} // namespace

QCoro::Task<void> addTemplateTag(DatabasePtr database, QString templateId, QString tagId)
{
    auto task = database->upsert(templateLink(templateId, tagId));
    co_await std::move(task);
}

QCoro::Task<void> removeTemplateTag(DatabasePtr database, QString templateId, QString tagId)
{
    auto task = database->deleteWhere(
        database::TemplateTagsTable{},
        database::equals(&TemplateTag::id, database::tagLinkId(templateId, tagId)));
    co_await std::move(task);
}

QCoro::Task<void> removeAllTemplateTagsForTemplate(DatabasePtr database, QString templateId)
{
    auto task = database->deleteWhere(database::TemplateTagsTable{},
                                      database::equals(&TemplateTag::templateId, templateId));
    co_await std::move(task);
}

QCoro::Task<void> setTemplateTags(DatabasePtr database, QString templateId, QStringList tagIds)
{
    const ReplaceTemplateTags replace{std::move(templateId), std::move(tagIds)};
    auto task = database->transaction(replace);
    co_await std::move(task);
}

QCoro::Task<std::vector<TemplateTagWithAbstractTag>>
getTemplateTagsWithAbstractTag(DatabasePtr database, QString templateId)
{
    const database::Where where = database::equals(&TemplateTag::templateId, templateId);
    // The inner join leaves out links whose catalogue tag no longer exists. The prefix "a" must
    // stay the same as the one given to mapRow below.
    const QString sql =
        QStringLiteral("SELECT ")
        + database::prefixedColumns<database::AbstractTags>(QStringLiteral("a"))
        + QStringLiteral(" FROM template_tags INNER JOIN abstract_tags ON abstract_tags.id = "
                         "template_tags.abstract_tag_id WHERE ")
        + where.sql;
    const database::ResultRows rows = co_await database->customSelect(sql, where.args);
    std::vector<TemplateTagWithAbstractTag> links;
    links.reserve(rows.size());
    for (const database::ResultRow &row : rows)
        links.push_back({database::mapRow<database::AbstractTags>(row, QStringLiteral("a"))});
    co_return links;
}

QCoro::Task<QStringList> getOrCreateAbstractTagIdsByName(DatabasePtr database, QStringList names)
{
    QStringList ids;
    for (const QString &typed : std::as_const(names)) {
        const QString name = typed.trimmed();
        if (name.isEmpty())
            continue;
        // The search runs anew for each name, after the previous insert was awaited. A new name
        // listed twice is thus created once, and its id appears twice in the result.
        const database::FindAbstractTagsByName find{name,
                                                    database::TagNameMatch::CustomNameOrTypeCode};
        const std::vector<database::AbstractTag> found = co_await database->read(find);
        if (found.size() > 1)
            throw std::runtime_error(
                QStringLiteral("More than one tag is named \"%1\"").arg(name).toStdString());
        if (found.size() == 1) {
            ids.append(found.front().id);
            continue;
        }
        const database::AbstractTag created{common::generateUuidV4(),
                                            tagTypeCodeOf(name),
                                            name,
                                            QStringLiteral("tavrolo"),
                                            QStringLiteral("#808080")};
        auto task = database->insert(created);
        co_await std::move(task);
        ids.append(created.id);
    }
    co_return ids;
}

QCoro::Task<void> deleteTag(DatabasePtr database, QString id)
{
    auto task =
        database->deleteWhere(database::TagsTable{}, database::equals(&database::Tag::id, id));
    co_await std::move(task);
}

} // namespace tavrolo::tags
