#pragma once

#include "features/tags/data/tag_repository.h"

namespace tavrolo::tags {

// The tag reads of other screens and subsystems: each looks the registered
// AbstractTagRepository up on every call and fails when none is registered.

/// The joined assignments whose day span overlaps the days from `start` to `end`.
QCoro::Task<std::vector<TagModel>> getTagsForDateRange(common::DateTime start,
                                                       common::DateTime end);
QCoro::Task<std::vector<TagModel>> getTagsForSessions(QStringList sessionIds);
/// An error is logged as "getTrainingSessionIdsByTags failed" and answers an empty map.
QCoro::Task<SessionIdsByTag> getTrainingSessionIdsByTags(QStringList tagIds);
QCoro::Task<QStringList> getTagNameSuggestions();
[[nodiscard]] std::shared_ptr<void>
getTagsForSessionStream(QString sessionId,
                        std::function<void(std::vector<TagModel>)> onTags,
                        std::function<void(std::exception_ptr)> onError = {});

} // namespace tavrolo::tags
