/*
 * Forwards tag reads from other parts of the program to the repository found in the service
 * registry. The coroutines hold the found repository in a local pointer, which keeps it alive
 * while they are suspended. Errors pass through to the caller, except in
 * getTrainingSessionIdsByTags, which logs them and answers with an empty map.
 */
#include "features/tags/data/tag_queries.h"

#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

namespace tavrolo::tags {

namespace {
std::shared_ptr<AbstractTagRepository> repository()
{
    return runtime::ServiceRegistry::instance().find<AbstractTagRepository>();
}

QCoro::Task<std::vector<TagModel>> tagsForRange(common::DateTime start, common::DateTime end)
{
    const auto tags = repository();
    // The repository takes the end first, so the two arguments change places here.
    const std::vector<TypedTag> typed = co_await tags->getTagsForRange(end, start);
    std::vector<TagModel> models;
    models.reserve(typed.size());
    for (const TypedTag &pair : typed)
        models.push_back(TagModel::fromEntity(pair));
    co_return models;
}

QCoro::Task<SessionIdsByTag> sessionIdsOrNone(QStringList tagIds)
{
    try {
        // The lookup sits inside the try block, so a failure there is logged and answered like a
        // failed read. Callers cannot tell either from a result without matches.
        const auto tags = repository();
        co_return co_await tags->getTrainingSessionIdsByTags(std::move(tagIds));
    } catch (...) {
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::getLogger().error(QStringLiteral("getTrainingSessionIdsByTags failed"),
                                   error.type + QStringLiteral(": ") + error.message);
    }
    co_return SessionIdsByTag{};
}
} // namespace

QCoro::Task<std::vector<TagModel>> getTagsForDateRange(common::DateTime start, common::DateTime end)
{
    return tagsForRange(start, end);
}

QCoro::Task<std::vector<TagModel>> getTagsForSessions(QStringList sessionIds)
{
    const auto tags = repository();
    co_return co_await tags->getTagsForSessions(std::move(sessionIds));
}

QCoro::Task<SessionIdsByTag> getTrainingSessionIdsByTags(QStringList tagIds)
{
    return sessionIdsOrNone(std::move(tagIds));
}

QCoro::Task<QStringList> getTagNameSuggestions()
{
    const auto tags = repository();
    co_return co_await tags->getTagNameSuggestions();
}

std::shared_ptr<void> getTagsForSessionStream(QString sessionId,
                                              std::function<void(std::vector<TagModel>)> onTags,
                                              std::function<void(std::exception_ptr)> onError)
{
    // Not a coroutine: an error in the lookup is thrown straight at the caller and does not go
    // through onError.
    return repository()->watchTagsForSession(
        std::move(sessionId), std::move(onTags), std::move(onError));
}

} // namespace tavrolo::tags
