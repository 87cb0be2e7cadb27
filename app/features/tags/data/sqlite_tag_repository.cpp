/*
 * Reads and writes tag assignments and catalogue tags through the shared database. The
 * repository's methods are plain functions that hand a copy of the database pointer to the
 * coroutines in the unnamed namespace. Each coroutine frame thus owns what it works on, and a
 * running task does not depend on the repository object staying alive. The watches wrap the same
 * read coroutines, so a watched result has the same content as a direct read.
 */
#include "features/tags/data/sqlite_tag_repository.h"

#include "data/database/query.h"
#include "data/database/table_watch.h"
#include "data/database/tag_storage.h"
#include "data/database/tavrolo_database.h"
#include "features/training/session_routes/session_tags.h"

#include <algorithm>

namespace tavrolo::tags {

namespace {

using database::AbstractTag;
using database::Tag;
using DatabasePtr = std::shared_ptr<database::TavroloDatabase>;

// Selects both tables in one row, told apart by the prefixes "t" and "a"; selectTypedTags must map
// with the same two. The inner join drops an assignment whose catalogue tag is missing. There is
// no ORDER BY, so callers must not rely on a row order.
QString joinedTagsStatement(const database::Where &where)
{
    QString sql = QStringLiteral("SELECT ")
                  + database::prefixedColumns<database::Tags>(QStringLiteral("t"))
                  + QStringLiteral(", ")
                  + database::prefixedColumns<database::AbstractTags>(QStringLiteral("a"))
                  + QStringLiteral(" FROM tags INNER JOIN abstract_tags ON abstract_tags.id = "
                                   "tags.abstract_tag_id");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    return sql;
}

QCoro::Task<std::vector<TypedTag>> selectTypedTags(DatabasePtr database, database::Where where)
{
    const QString sql = joinedTagsStatement(where);
    // The condition's text is already in the statement and its values travel separately as
    // arguments, so both have to come from the same Where.
    const database::ResultRows rows = co_await database->customSelect(sql, where.args);
    std::vector<TypedTag> typed;
    typed.reserve(rows.size());
    for (const database::ResultRow &row : rows) {
        typed.push_back({database::mapRow<database::Tags>(row, QStringLiteral("t")),
                         database::mapRow<database::AbstractTags>(row, QStringLiteral("a"))});
    }
    co_return typed;
}

// Gives getTagsForRange, which is not a coroutine itself, an empty result in the form of a task.
QCoro::Task<std::vector<TypedTag>> noTypedTags()
{
    co_return {};
}

QCoro::Task<std::vector<TagModel>> sessionTags(DatabasePtr database, QStringList sessionIds)
{
    // Awaiting here, rather than returning the inner task, keeps this frame's database pointer
    // alive while the callee works on a plain reference.
    co_return co_await session_routes::getTagsForSessions(*database, std::move(sessionIds));
}

QCoro::Task<SessionIdsByTag> sessionIdsByTags(DatabasePtr database, QStringList tagIds)
{
    SessionIdsByTag byTag;
    // Without ids there is nothing to look up, so the select is skipped.
    if (tagIds.isEmpty())
        co_return byTag;
    database::Query query;
    query.where = database::allOf(
        {database::isIn(&Tag::id, std::vector<QString>(tagIds.begin(), tagIds.end())),
         database::isNotNull(&Tag::sessionId)});
    const std::vector<Tag> rows = co_await database->select(database::TagsTable{}, query);
    // The isNotNull condition above is what allows sessionId to be dereferenced unchecked. An
    // assignment without a session gets no entry in the map, not an empty list.
    for (const Tag &row : rows)
        byTag[row.id].append(*row.sessionId);
    co_return byTag;
}

QCoro::Task<std::vector<AbstractTag>> allAbstractTags(DatabasePtr database)
{
    co_return co_await database->select(database::AbstractTagsTable{});
}

QCoro::Task<QStringList> tagNameSuggestions(DatabasePtr database)
{
    const std::vector<AbstractTag> rows = co_await database->select(database::AbstractTagsTable{});
    QStringList names;
    for (const AbstractTag &row : rows) {
        // The type code stands in only when there is no custom name at all. A custom name that is
        // present but empty is dropped by the check below and does not fall back to the code.
        const QString name = row.customName.value_or(row.tagTypeCode);
        if (!name.isEmpty())
            names.append(name);
    }
    // QString orders by UTF-16 code units: capitals before lower case.
    std::sort(names.begin(), names.end());
    // std::unique removes only neighbouring duplicates and so needs the sort before it: "sick",
    // "Alcohol", "sick" becomes "Alcohol", "sick", "sick" and ends as "Alcohol", "sick".
    names.erase(std::unique(names.begin(), names.end()), names.end());
    co_return names;
}

QCoro::Task<std::optional<AbstractTag>> firstByName(DatabasePtr database, QString name)
{
    const database::FindAbstractTagsByName find{std::move(name),
                                                database::TagNameMatch::DisplayName};
    // Several catalogue tags may share a display name; the first one read wins, and no match gives
    // nullopt rather than an error.
    std::vector<AbstractTag> found = co_await database->read(find);
    if (found.empty())
        co_return std::nullopt;
    co_return std::move(found.front());
}

// Writes the whole row, so a caller that changes one field must pass the others with their current
// values.
QCoro::Task<void> upsertTag(DatabasePtr database, Tag tag)
{
    auto task = database->upsert(database::TagsCompanion::wholeRow(tag));
    co_await std::move(task);
}

QCoro::Task<void> deleteTagRow(DatabasePtr database, QString id)
{
    auto task = database->deleteWhere(database::TagsTable{}, database::equals(&Tag::id, id));
    co_await std::move(task);
}

QCoro::Task<void> upsertAbstractTag(DatabasePtr database, AbstractTag tag)
{
    auto task = database->upsert(database::AbstractTagsCompanion::wholeRow(tag));
    co_await std::move(task);
}

QCoro::Task<void> updateAbstractTagRow(DatabasePtr database, QString id, AbstractTag tag)
{
    // The id is deliberately not among the values: assignments refer to the catalogue tag by it,
    // and changing it would break the join. tag.id is ignored, and the row is chosen by the
    // separate id argument.
    database::AbstractTagsCompanion values;
    values.set(&AbstractTag::tagTypeCode, tag.tagTypeCode)
        .set(&AbstractTag::customName, tag.customName)
        .set(&AbstractTag::integration, tag.integration)
        .set(&AbstractTag::color, tag.color);
    auto task = database->update(std::move(values), database::equals(&AbstractTag::id, id));
    co_await std::move(task);
}

QCoro::Task<void> deleteAbstractTagRows(DatabasePtr database, QString id)
{
    // The removal touches more than one table, so it runs as a single transaction and a failure
    // leaves no half-deleted tag.
    const database::DeleteAbstractTag remove{std::move(id)};
    auto task = database->transaction(remove);
    co_await std::move(task);
}

} // namespace

SqliteTagRepository::SqliteTagRepository(std::shared_ptr<database::TavroloDatabase> database)
    : m_database(std::move(database))
{}

// Note the parameter order, end before start: both have the same type, so a swapped call compiles.
// The start is widened to its local midnight while the end is used as given. With a start of 15:00
// and an end of 09:00 on the same day, the range is therefore still queried. For a range from the
// 10th to the 12th, a tag from the 8th to the 11th matches, as 8 <= 12 and 11 >= 10.
QCoro::Task<std::vector<TypedTag>> SqliteTagRepository::getTagsForRange(common::DateTime end,
                                                                        common::DateTime start)
{
    const common::DateTime firstDay = start.toLocal().startOfDay();
    if (firstDay.isAfter(end))
        return noTypedTags();
    // A span that begins before the range still covers the days of it that it reaches.
    return selectTypedTags(m_database,
                           database::allOf({database::lessOrEqual(&Tag::startDay, end),
                                            database::greaterOrEqual(&Tag::endDay, firstDay)}));
}

QCoro::Task<std::vector<TagModel>> SqliteTagRepository::getTagsForSessions(QStringList sessionIds)
{
    return sessionTags(m_database, std::move(sessionIds));
}

std::shared_ptr<void>
SqliteTagRepository::watchTagsForSession(QString sessionId,
                                         std::function<void(std::vector<TagModel>)> onTags,
                                         std::function<void(std::exception_ptr)> onError)
{
    // The read runs again for later changes, so it keeps its own copies of the pointer and the
    // session id.
    std::function<QCoro::Task<std::vector<TagModel>>()> read = [database = m_database, sessionId] {
        return sessionTags(database, QStringList{sessionId});
    };
    // Both tables are watched because the joined result also carries catalogue columns: a new
    // colour must reach the listener although no assignment changed.
    return database::watchRead<std::vector<TagModel>>(
        *m_database,
        {QStringLiteral("tags"), QStringLiteral("abstract_tags")},
        std::move(read),
        std::move(onTags),
        std::move(onError));
}

QCoro::Task<SessionIdsByTag> SqliteTagRepository::getTrainingSessionIdsByTags(QStringList tagIds)
{
    return sessionIdsByTags(m_database, std::move(tagIds));
}

QCoro::Task<QStringList> SqliteTagRepository::getTagNameSuggestions()
{
    return tagNameSuggestions(m_database);
}

QCoro::Task<std::vector<TypedTag>> SqliteTagRepository::getAllTypedTags()
{
    // An empty condition leaves out the WHERE clause, yet the join still applies, so assignments
    // without a catalogue tag are missing here too.
    return selectTypedTags(m_database, {});
}

QCoro::Task<std::vector<database::AbstractTag>> SqliteTagRepository::getAbstractTags()
{
    return allAbstractTags(m_database);
}

QCoro::Task<std::optional<database::AbstractTag>>
SqliteTagRepository::findAbstractTagByName(QString name)
{
    return firstByName(m_database, std::move(name));
}

std::shared_ptr<void>
SqliteTagRepository::watchAbstractTags(std::function<void(std::vector<AbstractTag>)> onTags,
                                       std::function<void(std::exception_ptr)> onError)
{
    std::function<QCoro::Task<std::vector<AbstractTag>>()> read = [database = m_database] {
        return allAbstractTags(database);
    };
    // The result is built from the catalogue alone, so changes to assignments need not trigger a
    // new read.
    return database::watchRead<std::vector<AbstractTag>>(*m_database,
                                                         {QStringLiteral("abstract_tags")},
                                                         std::move(read),
                                                         std::move(onTags),
                                                         std::move(onError));
}

QCoro::Task<void> SqliteTagRepository::insertTag(database::Tag tag)
{
    return upsertTag(m_database, std::move(tag));
}

QCoro::Task<void> SqliteTagRepository::deleteTag(QString id)
{
    return deleteTagRow(m_database, std::move(id));
}

QCoro::Task<void> SqliteTagRepository::insertAbstractTag(database::AbstractTag tag)
{
    return upsertAbstractTag(m_database, std::move(tag));
}

QCoro::Task<void> SqliteTagRepository::updateAbstractTag(QString id, database::AbstractTag tag)
{
    return updateAbstractTagRow(m_database, std::move(id), std::move(tag));
}

QCoro::Task<void> SqliteTagRepository::deleteAbstractTag(QString id)
{
    return deleteAbstractTagRows(m_database, std::move(id));
}

} // namespace tavrolo::tags
