#pragma once

#include "common/date_time.h"
#include "data/database/abstract_tags_table.h"
#include "data/database/tags_table.h"
#include "features/training/session_routes/tag_model.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::tags {

using session_routes::TagModel;
using session_routes::TypedTag;

/// Session ids per tag assignment id.
using SessionIdsByTag = std::map<QString, QStringList>;

/// Every read and write of tag assignments and catalogue tags. "Joined" reads leave out an
/// assignment whose catalogue tag is missing. Storage errors reach the caller.
class AbstractTagRepository
{
public:
    virtual ~AbstractTagRepository() = default;

    /// The joined assignments whose day span overlaps the days from `start` to `end` (their
    /// first day not after `end`, their last day not before the day of `start`).
    virtual QCoro::Task<std::vector<TypedTag>> getTagsForRange(common::DateTime end,
                                                               common::DateTime start) = 0;
    /// The joined assignments of these sessions, in one select.
    virtual QCoro::Task<std::vector<TagModel>> getTagsForSessions(QStringList sessionIds) = 0;
    /// The joined assignments of one session: at once and again after every change of the
    /// tags or the catalogue, until the handle is dropped.
    [[nodiscard]] virtual std::shared_ptr<void>
    watchTagsForSession(QString sessionId,
                        std::function<void(std::vector<TagModel>)> onTags,
                        std::function<void(std::exception_ptr)> onError = {}) = 0;
    /// For each given assignment that is on a session, its session ids.
    virtual QCoro::Task<SessionIdsByTag> getTrainingSessionIdsByTags(QStringList tagIds) = 0;
    /// Every catalogue tag's display name, none empty, each once, in code-unit order.
    virtual QCoro::Task<QStringList> getTagNameSuggestions() = 0;
    virtual QCoro::Task<std::vector<TypedTag>> getAllTypedTags() = 0;
    virtual QCoro::Task<std::vector<database::AbstractTag>> getAbstractTags() = 0;
    /// The first catalogue tag, in table order, whose display name is `name` trimmed, compared
    /// case-folded.
    virtual QCoro::Task<std::optional<database::AbstractTag>>
    findAbstractTagByName(QString name) = 0;
    /// The whole catalogue, at once and again after every change of it, until the handle is
    /// dropped.
    [[nodiscard]] virtual std::shared_ptr<void>
    watchAbstractTags(std::function<void(std::vector<database::AbstractTag>)> onTags,
                      std::function<void(std::exception_ptr)> onError = {}) = 0;

    /// Insert, or replace every column of the assignment with that id.
    virtual QCoro::Task<void> insertTag(database::Tag tag) = 0;
    /// No row with that id is no error.
    virtual QCoro::Task<void> deleteTag(QString id) = 0;
    /// Insert, or replace every column of the catalogue tag with that id.
    virtual QCoro::Task<void> insertAbstractTag(database::AbstractTag tag) = 0;
    /// Sets the names, integration and colour of the catalogue tag `id`; the row's own id is
    /// not used.
    virtual QCoro::Task<void> updateAbstractTag(QString id, database::AbstractTag tag) = 0;
    /// In one transaction: the catalogue tag with every link and assignment that names it.
    virtual QCoro::Task<void> deleteAbstractTag(QString id) = 0;
};

} // namespace tavrolo::tags
