#include "features/training/session_routes/session_tags.h"

#include "data/database/abstract_tags_table.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QHash>

namespace tavrolo::session_routes {

namespace {

QString tagsStatement()
{
    return QStringLiteral("SELECT ")
           + database::prefixedColumns<database::Tags>(QStringLiteral("t")) + QStringLiteral(", ")
           + database::prefixedColumns<database::AbstractTags>(QStringLiteral("a"))
           + QStringLiteral("\nFROM tags\nINNER JOIN abstract_tags ON abstract_tags.id = "
                            "tags.abstract_tag_id\nWHERE tags.session_id IN (SELECT value FROM "
                            "json_each(?))");
}

QString idListJson(const QStringList &ids)
{
    nlohmann::json list = nlohmann::json::array();
    for (const QString &id : ids) {
        list.push_back(id.toStdString());
    }
    return QString::fromStdString(list.dump());
}

TagModel tagModelOf(const database::ResultRow &row)
{
    const database::Tag tag = database::mapRow<database::Tags>(row, QStringLiteral("t"));
    const database::AbstractTag abstractTag =
        database::mapRow<database::AbstractTags>(row, QStringLiteral("a"));
    return TagModel::fromEntity({tag, abstractTag});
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
    tags.reserve(rows.size());
    for (const database::ResultRow &row : rows) {
        tags.push_back(tagModelOf(row));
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
