/*
 * Declares the database-backed implementation of the tag repository interface. Reads return tasks
 * or, for the two watches, a handle that keeps the subscription going; writes return tasks that
 * finish once the database call has. The database pointer is the only state, so results are read
 * afresh on each call.
 */
#pragma once

#include "data/database/database_fwd.h"
#include "features/tags/data/tag_repository.h"

#include <memory>

namespace tavrolo::tags {

/// The tag repository over the relational store; it keeps no cache.
class SqliteTagRepository final : public AbstractTagRepository
{
public:
    explicit SqliteTagRepository(std::shared_ptr<database::TavroloDatabase> database);

    // The end comes first, unlike in getTagsForDateRange, which takes the start first.
    QCoro::Task<std::vector<TypedTag>> getTagsForRange(common::DateTime end,
                                                       common::DateTime start) override;
    QCoro::Task<std::vector<TagModel>> getTagsForSessions(QStringList sessionIds) override;
    // Dropping the returned handle ends the watch, so the caller must store it for as long as it
    // wants updates.
    [[nodiscard]] std::shared_ptr<void>
    watchTagsForSession(QString sessionId,
                        std::function<void(std::vector<TagModel>)> onTags,
                        std::function<void(std::exception_ptr)> onError = {}) override;
    QCoro::Task<SessionIdsByTag> getTrainingSessionIdsByTags(QStringList tagIds) override;
    QCoro::Task<QStringList> getTagNameSuggestions() override;
    QCoro::Task<std::vector<TypedTag>> getAllTypedTags() override;
    QCoro::Task<std::vector<database::AbstractTag>> getAbstractTags() override;
    QCoro::Task<std::optional<database::AbstractTag>> findAbstractTagByName(QString name) override;
    [[nodiscard]] std::shared_ptr<void>
    watchAbstractTags(std::function<void(std::vector<database::AbstractTag>)> onTags,
                      std::function<void(std::exception_ptr)> onError = {}) override;

    QCoro::Task<void> insertTag(database::Tag tag) override;
    QCoro::Task<void> deleteTag(QString id) override;
    QCoro::Task<void> insertAbstractTag(database::AbstractTag tag) override;
    // The id argument selects the row; the id inside tag has no effect.
    QCoro::Task<void> updateAbstractTag(QString id, database::AbstractTag tag) override;
    QCoro::Task<void> deleteAbstractTag(QString id) override;

private:
    // Shared, not borrowed: tasks and watches take copies of this pointer and may outlive the
    // repository. It is dereferenced without a null check, so it must be set.
    std::shared_ptr<database::TavroloDatabase> m_database;
};

} // namespace tavrolo::tags
