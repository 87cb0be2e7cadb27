#include "features/training/session_routes/session_tags.h"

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

// Only the columns a model shows; read by their labels, resolved once per result.
QString tagsStatement()
{
    return QStringLiteral(
        "SELECT tags.id AS id, tags.abstract_tag_id AS abstract_tag_id, tags.start_time AS "
        "start_time, tags.end_time AS end_time, tags.start_day AS start_day, tags.end_day AS "
        "end_day, tags.session_id AS session_id, tags.comment AS comment, tags.integration AS "
        "integration, abstract_tags.tag_type_code AS tag_type_code, abstract_tags.custom_name AS "
        "custom_name, abstract_tags.color AS color\nFROM tags\nINNER JOIN abstract_tags ON "
        "abstract_tags.id = tags.abstract_tag_id\nWHERE tags.session_id IN (SELECT value FROM "
        "json_each(?))");
}

enum TagColumn {
    Id,
    AbstractTagId,
    StartTime,
    EndTime,
    StartDay,
    EndDay,
    SessionId,
    Comment,
    Integration,
    TagTypeCode,
    CustomName,
    Color,
    ColumnCount,
};

constexpr std::array<const char *, ColumnCount> tagColumnLabels = {
    "id",
    "abstract_tag_id",
    "start_time",
    "end_time",
    "start_day",
    "end_day",
    "session_id",
    "comment",
    "integration",
    "tag_type_code",
    "custom_name",
    "color",
};

/// Where each column's value lies in the rows of one result.
std::array<std::size_t, ColumnCount> columnPlaces(const database::ResultRow &row)
{
    std::array<std::size_t, ColumnCount> places{};
    const QStringList &labels = row.labels();
    for (std::size_t column = 0; column < places.size(); ++column) {
        const auto at = labels.indexOf(QLatin1String(tagColumnLabels[column]));
        if (at < 0)
            throw std::logic_error("the joined tag read lacks a column");
        places[column] = static_cast<std::size_t>(at);
    }
    return places;
}

TagModel tagModelAt(const database::ResultRow &row,
                    const std::array<std::size_t, ColumnCount> &places)
{
    const std::vector<database::SqlValue> &values = row.values();
    const auto value = [&](TagColumn column) -> const database::SqlValue & {
        return values[places[static_cast<std::size_t>(column)]];
    };
    const auto text = [&](TagColumn column) {
        const database::SqlValue &at = value(column);
        if (database::isNull(at))
            database::detail::failNullRead("tags", tagColumnLabels[column]);
        return database::FieldTraits<QString>::fromSql(at, tagColumnLabels[column]);
    };
    const auto optionalText = [&](TagColumn column) -> std::optional<QString> {
        const database::SqlValue &at = value(column);
        if (database::isNull(at))
            return std::nullopt;
        return database::FieldTraits<QString>::fromSql(at, tagColumnLabels[column]);
    };
    const auto time = [&](TagColumn column) {
        const database::SqlValue &at = value(column);
        if (database::isNull(at))
            database::detail::failNullRead("tags", tagColumnLabels[column]);
        return database::FieldTraits<common::DateTime>::fromSql(at, tagColumnLabels[column]);
    };
    return TagModel{
        .integration = text(Integration),
        .id = text(Id),
        .tagTypeCode = text(TagTypeCode),
        .startTime = time(StartTime),
        .endTime = time(EndTime),
        .startDay = time(StartDay),
        .endDay = time(EndDay),
        .comment = optionalText(Comment),
        .customName = optionalText(CustomName),
        .sessionId = optionalText(SessionId),
        .color = text(Color),
        .abstractTagId = text(AbstractTagId),
    };
}

QString idListJson(const QStringList &ids)
{
    nlohmann::json list = nlohmann::json::array();
    for (const QString &id : ids) {
        list.push_back(id.toStdString());
    }
    return QString::fromStdString(list.dump());
}

std::vector<TrainingSessionWithRoute> withTags(std::vector<TrainingSessionWithRoute> sessions,
                                               const std::vector<TagModel> &tags)
{
    QHash<QString, std::vector<TagModel>> bySession;
    for (const TagModel &tag : tags) {
        if (tag.sessionId) {
            TagModel withoutComment = tag;
            withoutComment.comment.reset();
            bySession[*tag.sessionId].push_back(std::move(withoutComment));
        }
    }
    for (TrainingSessionWithRoute &session : sessions) {
        session.tags = bySession.value(session.id);
    }
    return sessions;
}

} // namespace

QCoro::Task<std::vector<TagModel>> getTagsForSessions(database::TavroloDatabase &database,
                                                      QStringList sessionIds)
{
    std::vector<TagModel> tags;
    if (sessionIds.isEmpty()) {
        co_return tags;
    }
    // g++ 12 miscompiles braced temporaries inside a co_await expression.
    std::vector<database::SqlValue> args;
    args.emplace_back(idListJson(sessionIds));
    const database::ResultRows rows =
        co_await database.customSelect(tagsStatement(), std::move(args));
    if (rows.empty()) {
        co_return tags;
    }
    tags.reserve(rows.size());
    const auto places = columnPlaces(rows.front());
    for (const database::ResultRow &row : rows) {
        tags.push_back(tagModelAt(row, places));
    }
    co_return tags;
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
