/*
 * Loads the tags of a set of sessions and attaches them to the sessions' route models. The ids
 * travel as one JSON argument into a database read that selects the assignments, then the
 * catalogue, and joins the two by abstract tag id through a hash. The finished models come back to
 * the awaiting coroutine, which sorts them by session id into the list it was given.
 * getTagsForSessions passes errors on, whereas fetchTagsForRouteSessions logs them and returns the
 * sessions as they came.
 */
#include "features/training/session_routes/session_tags.h"

#include "common/json_array_of.h"
#include "data/database/abstract_tags_table.h"
#include "data/database/field_traits.h"
#include "data/database/row_operations.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QHash>

#include <array>
#include <stdexcept>

namespace tavrolo::session_routes {

namespace {

// The assignment's own columns; the catalogue fields come from a second, small read and join
// in memory (a join per row cost more than the rest of the read).
QString tagsStatement()
{
    // json_each expands the single bound argument into rows, so the statement text stays the same
    // for any number of ids.
    return QStringLiteral(
        "SELECT id, abstract_tag_id, start_time, end_time, start_day, end_day, session_id, "
        "comment, integration FROM tags WHERE session_id IN (SELECT value FROM json_each(?))");
}

QString catalogueStatement()
{
    return QStringLiteral("SELECT id, tag_type_code, custom_name, color FROM abstract_tags");
}

// In the order of the select's columns.
enum TagColumn {
    // These values index both the row and the label array, so a change to the select needs the
    // same change in the enum and the labels. The last enumerator is the column count that
    // checkedValues compares with.
    Id,
    AbstractTagId,
    StartTime,
    EndTime,
    StartDay,
    EndDay,
    SessionId,
    Comment,
    Integration,
    TagColumnCount,
};

enum CatalogueColumn { CatalogueId, TagTypeCode, CustomName, Color, CatalogueColumnCount };

constexpr std::array<const char *, TagColumnCount> tagColumnLabels = {
    "id",
    "abstract_tag_id",
    "start_time",
    "end_time",
    "start_day",
    "end_day",
    "session_id",
    "comment",
    "integration",
};

constexpr std::array<const char *, CatalogueColumnCount> catalogueColumnLabels = {
    "id",
    "tag_type_code",
    "custom_name",
    "color",
};

struct CatalogueFields
{
    QString tagTypeCode;
    std::optional<QString> customName;
    QString color;
};

template<std::size_t N>
const std::vector<database::SqlValue> &checkedValues(const database::ResultRow &row)
{
    // Makes the indexing by enum below stay within the row. It checks the number of columns, not
    // their names or order.
    if (row.values().size() != N)
        throw std::logic_error("the tag read returned an unexpected number of columns");
    return row.values();
}

QString textAt(const database::SqlValue &at, const char *column)
{
    if (database::isNull(at))
        database::detail::failNullRead("tags", column);
    return database::FieldTraits<QString>::fromSql(at, column);
}

// For the columns that may be null: custom_name, comment and session_id. The others go through
// textAt or timeAt, which treat a null as a failed read.
std::optional<QString> optionalTextAt(const database::SqlValue &at, const char *column)
{
    if (database::isNull(at))
        return std::nullopt;
    return database::FieldTraits<QString>::fromSql(at, column);
}

common::DateTime timeAt(const database::SqlValue &at, const char *column)
{
    if (database::isNull(at))
        database::detail::failNullRead("tags", column);
    return database::FieldTraits<common::DateTime>::fromSql(at, column);
}

// Keyed by the catalogue's id, the value that an assignment carries in abstract_tag_id.
QHash<QString, CatalogueFields> catalogueById(const database::ResultRows &rows)
{
    QHash<QString, CatalogueFields> catalogue;
    catalogue.reserve(static_cast<qsizetype>(rows.size()));
    for (const database::ResultRow &row : rows) {
        const auto &values = checkedValues<CatalogueColumnCount>(row);
        const auto label = [](CatalogueColumn column) { return catalogueColumnLabels[column]; };
        catalogue.insert(textAt(values[CatalogueId], label(CatalogueId)),
                         CatalogueFields{
                             textAt(values[TagTypeCode], label(TagTypeCode)),
                             optionalTextAt(values[CustomName], label(CustomName)),
                             textAt(values[Color], label(Color)),
                         });
    }
    return catalogue;
}

// Combines one assignment row with its catalogue entry: type code, custom name and colour come
// from the entry, the rest from the row.
TagModel tagModelAt(const std::vector<database::SqlValue> &values, const CatalogueFields &catalogue)
{
    const auto label = [](TagColumn column) { return tagColumnLabels[column]; };
    return TagModel{
        .integration = textAt(values[Integration], label(Integration)),
        .id = textAt(values[Id], label(Id)),
        .tagTypeCode = catalogue.tagTypeCode,
        .startTime = timeAt(values[StartTime], label(StartTime)),
        .endTime = timeAt(values[EndTime], label(EndTime)),
        .startDay = timeAt(values[StartDay], label(StartDay)),
        .endDay = timeAt(values[EndDay], label(EndDay)),
        .comment = optionalTextAt(values[Comment], label(Comment)),
        .customName = catalogue.customName,
        .sessionId = optionalTextAt(values[SessionId], label(SessionId)),
        .color = catalogue.color,
        .abstractTagId = textAt(values[AbstractTagId], label(AbstractTagId)),
    };
}

// The ids a and b become ["a","b"]; building it with the JSON library also escapes quotes inside
// an id.
QString idListJson(const QStringList &ids)
{
    return QString::fromStdString(
        common::jsonArrayOf<nlohmann::json>(ids, &QString::toStdString).dump());
}

std::vector<TrainingSessionWithRoute> withTags(std::vector<TrainingSessionWithRoute> sessions,
                                               const std::vector<TagModel> &tags)
{
    QHash<QString, std::vector<TagModel>> bySession;
    for (const TagModel &tag : tags) {
        if (tag.sessionId) {
            // The comment is cleared on a copy, so route sessions carry tags without comments
            // while the list passed in keeps them.
            TagModel withoutComment = tag;
            withoutComment.comment.reset();
            bySession[*tag.sessionId].push_back(std::move(withoutComment));
        }
    }
    for (TrainingSessionWithRoute &session : sessions) {
        // Replaces whatever tags the session had; one without matches gets an empty list. The
        // lookup copies, so two entries with the same id both receive the tags.
        session.tags = bySession.value(session.id);
    }
    return sessions;
}

// Runs on a reader thread: the rows become models there, so the GUI thread neither maps nor
// frees the raw result (ten thousand rows of a metric query cost it over 10 ms).
struct SelectSessionTags
{
    // Owned by the functor, because the call runs on another thread and must not refer to the
    // caller's id list.
    QString idsJson;

    std::vector<TagModel> operator()(database::Session &session) const
    {
        std::vector<database::SqlValue> args;
        args.emplace_back(idsJson);
        const database::ResultRows rows = session.select(tagsStatement(), args);
        std::vector<TagModel> tags;
        // Without assignments there is nothing to join, so the catalogue read is skipped.
        if (rows.empty())
            return tags;
        const QHash<QString, CatalogueFields> catalogue =
            catalogueById(session.select(catalogueStatement()));
        tags.reserve(rows.size());
        for (const database::ResultRow &row : rows) {
            const auto &values = checkedValues<TagColumnCount>(row);
            // An assignment whose catalogue row is gone is not shown (as the join did).
            const auto entry =
                catalogue.constFind(textAt(values[AbstractTagId], tagColumnLabels[AbstractTagId]));
            if (entry != catalogue.cend())
                tags.push_back(tagModelAt(values, *entry));
        }
        return tags;
    }
};

SelectSessionTags selectSessionTags(const QStringList &sessionIds)
{
    return SelectSessionTags{idListJson(sessionIds)};
}

} // namespace

// The id list is taken by value and lives in the coroutine frame, but the database is a reference
// and must outlive the returned task.
QCoro::Task<std::vector<TagModel>> getTagsForSessions(database::TavroloDatabase &database,
                                                      QStringList sessionIds)
{
    // No ids can match no rows, so the database is not asked at all.
    if (sessionIds.isEmpty()) {
        co_return std::vector<TagModel>{};
    }
    // g++ 12 destroys a braced temporary inside a co_await expression twice: name it first.
    SelectSessionTags select = selectSessionTags(sessionIds);
    co_return co_await database.read(std::move(select));
}

QCoro::Task<std::vector<TrainingSessionWithRoute>>
fetchTagsForRouteSessions(database::TavroloDatabase &database,
                          std::vector<TrainingSessionWithRoute> sessions)
{
    QStringList ids;
    for (const TrainingSessionWithRoute &session : sessions) {
        ids << session.id;
    }
    std::vector<TagModel> tags;
    try {
        // Here the sessions have not been moved from yet, which lets the error path below return
        // them complete, with the tags they arrived with.
        tags = co_await getTagsForSessions(database, ids);
    } catch (...) {
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::getLogger().error(QStringLiteral("Error fetching tags for route sessions: ")
                                       + error.message,
                                   error.message);
        co_return sessions;
    }
    co_return withTags(std::move(sessions), tags);
}

} // namespace tavrolo::session_routes
