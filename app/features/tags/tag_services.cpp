/*
 * Connects one tag repository to the interfaces through which other modules read and change tags,
 * and enters them in the service registry. Small adapters share the repository pointer and pass
 * calls on, converting rows or flattening results where the interface wants another shape. Reads
 * go straight to the repository, whereas the session service sends its writes through use cases
 * looked up in the registry. The use cases are built on demand from factories, while the
 * repository and most adapters are registered as finished objects.
 */
#include "features/tags/tag_services.h"

#include "core/metric_query/tag_enrichment.h"
#include "core/metric_query_engine/metric_value_suggestions_provider.h"
#include "data/search/generic_search.h"
#include "features/tags/data/sqlite_tag_repository.h"
#include "features/tags/session_tag_service.h"
#include "features/tags/session_tag_writes.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "features/training/session_routes/session_tags.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

namespace tavrolo::tags {

namespace {

using RepositoryPtr = std::shared_ptr<AbstractTagRepository>;

// The values are matched to the members of RowTag by position, so a change in the order of those
// members has to be repeated here.
metric_query::RowTag rowTagOf(const TagModel &tag)
{
    return {tag.id,
            tag.customName,
            tag.tagTypeCode,
            tag.color,
            tag.sessionId,
            tag.startDay,
            tag.endDay,
            tag.abstractTagId};
}

std::vector<metric_query::RowTag> rowTagsOf(const std::vector<TagModel> &tags)
{
    std::vector<metric_query::RowTag> rows;
    rows.reserve(tags.size());
    for (const TagModel &tag : tags)
        rows.push_back(rowTagOf(tag));
    return rows;
}

// Takes the usual start and end but passes the end first, as getTagsForRange expects. The
// repository pointer is a by-value parameter, so the coroutine keeps the repository alive while it
// waits.
QCoro::Task<std::vector<TagModel>>
tagModelsForRange(RepositoryPtr repository, common::DateTime start, common::DateTime end)
{
    const std::vector<TypedTag> typed = co_await repository->getTagsForRange(end, start);
    std::vector<TagModel> models;
    models.reserve(typed.size());
    for (const TypedTag &pair : typed)
        models.push_back(TagModel::fromEntity(pair));
    co_return models;
}

// The overrides are plain functions that give a copy of the pointer to a static coroutine. The
// coroutine never touches this object, so a pending read remains valid if the source is destroyed
// meanwhile. Turning the helpers into non-static member coroutines would lose that.
class RepositoryRowTagSource final : public metric_query::RowTagSource
{
public:
    explicit RepositoryRowTagSource(RepositoryPtr repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<std::vector<metric_query::RowTag>> tagsForSessions(QStringList sessionIds) override
    {
        return sessionRowTags(m_repository, std::move(sessionIds));
    }

    QCoro::Task<std::vector<metric_query::RowTag>> tagsForDateRange(common::DateTime start,
                                                                    common::DateTime end) override
    {
        return rangeRowTags(m_repository, start, end);
    }

private:
    static QCoro::Task<std::vector<metric_query::RowTag>> sessionRowTags(RepositoryPtr repository,
                                                                         QStringList ids)
    {
        // The session read already yields tag models, so one conversion is enough. The range read
        // below goes through tagModelsForRange first, because the repository returns typed pairs
        // there.
        co_return rowTagsOf(co_await repository->getTagsForSessions(std::move(ids)));
    }

    static QCoro::Task<std::vector<metric_query::RowTag>>
    rangeRowTags(RepositoryPtr repository, common::DateTime start, common::DateTime end)
    {
        co_return rowTagsOf(co_await tagModelsForRange(std::move(repository), start, end));
    }

    RepositoryPtr m_repository;
};

// Needs no coroutine of its own: the free function receives a copy of the pointer, and its task is
// returned unchanged.
class RepositoryDateRangeTagQuery final : public session_routes::AbstractDateRangeTagQuery
{
public:
    explicit RepositoryDateRangeTagQuery(RepositoryPtr repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<std::vector<TagModel>> getTagsForDateRange(common::DateTime start,
                                                           common::DateTime end) override
    {
        return tagModelsForRange(m_repository, start, end);
    }

private:
    RepositoryPtr m_repository;
};

// Looks the use cases up at every write and does not keep them. Both must therefore be registered
// before the first write, which registerTagServices does ahead of creating this service.
class RepositorySessionTagService final : public SessionTagService
{
public:
    RepositorySessionTagService(RepositoryPtr repository, runtime::ServiceRegistry &registry)
        : m_repository(std::move(repository))
        , m_registry(registry)
    {}

    QCoro::Task<std::vector<TagModel>> tagsForSession(QString sessionId) override
    {
        // A single session is read through the query for many, as a list of one.
        return m_repository->getTagsForSessions(QStringList{sessionId});
    }

    QCoro::Task<std::vector<database::AbstractTag>> abstractTags() override
    {
        return m_repository->getAbstractTags();
    }

    QCoro::Task<common::Result<void, TagFailure>> assignTagToSession(database::Tag tag) override
    {
        return m_registry.find<AssignTagToSessionUseCase>()->call({std::move(tag)});
    }

    QCoro::Task<common::Result<void, TagFailure>> removeTagFromSession(QString tagId) override
    {
        return m_registry.find<RemoveTagFromSessionUseCase>()->call({std::move(tagId)});
    }

private:
    RepositoryPtr m_repository;
    // A plain reference, so the registry must outlive this service.
    runtime::ServiceRegistry &m_registry;
};

class RepositorySessionTagStream final : public SessionTagStream
{
public:
    explicit RepositorySessionTagStream(RepositoryPtr repository)
        : m_repository(std::move(repository))
    {}

    std::shared_ptr<void>
    watchSessionTags(QString sessionId, std::function<void(std::vector<TagModel>)> onTags) override
    {
        // The returned handle is the repository's own and controls how long the watch lasts. An
        // error in the watch goes to the log, and this handler does not call onTags, so a screen
        // is not told of it.
        return m_repository->watchTagsForSession(
            std::move(sessionId), std::move(onTags), [](const std::exception_ptr &error) {
                logging::getLogger().error(QStringLiteral("Failed to watch session tags"),
                                           runtime::errorMessage(error));
            });
    }

private:
    RepositoryPtr m_repository;
};

// Gives the search one flat list of sessions in place of the repository's lists by tag.
class RepositoryTaggedSessionLookup final : public search::TaggedSessionLookup
{
public:
    explicit RepositoryTaggedSessionLookup(RepositoryPtr repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<QStringList> getTrainingSessionIdsByTags(QStringList tagIds) override
    {
        return flattened(m_repository, std::move(tagIds));
    }

private:
    // Static with its own pointer copy, so the lookup does not depend on the adapter's lifetime.
    // Any exception becomes an empty list after logging, which the search cannot tell from a
    // lookup without matches.
    static QCoro::Task<QStringList> flattened(RepositoryPtr repository, QStringList tagIds)
    {
        QStringList sessionIds;
        try {
            const SessionIdsByTag byTag =
                co_await repository->getTrainingSessionIdsByTags(std::move(tagIds));
            // Joins the lists of the tags, so a session under any one of them is included. If one
            // tag has s1 and s2 and another has s2 and s3, the joined list holds s2 twice until
            // removeDuplicates below leaves s1, s2, s3.
            for (const auto &[tagId, ids] : byTag)
                sessionIds << ids;
        } catch (...) {
            const runtime::ErrorDescription error =
                runtime::describeError(std::current_exception());
            logging::getLogger().error(QStringLiteral("getTrainingSessionIdsByTags failed"),
                                       error.type + QStringLiteral(": ") + error.message);
            co_return QStringList{};
        }
        sessionIds.removeDuplicates();
        co_return sessionIds;
    }

    RepositoryPtr m_repository;
};

// The filter editors' values of a tags variable: the stored catalogue's names.
class RepositoryTagNameSuggestions final : public metric_query_engine::TagNameSuggestionSource
{
public:
    explicit RepositoryTagNameSuggestions(RepositoryPtr repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<QStringList> tagNameSuggestions() override
    {
        return m_repository->getTagNameSuggestions();
    }

private:
    RepositoryPtr m_repository;
};

} // namespace

void registerTagNameSuggestions(runtime::ServiceRegistry &registry)
{
    // The repository is looked up when the factory runs, not here. This call may therefore come
    // before registerTagServices, provided nobody asks for the suggestions until the repository is
    // registered. The captured reference requires the registry to outlive the factory.
    registry.lazyPut<metric_query_engine::TagNameSuggestionSource>([&registry] {
        return std::make_shared<RepositoryTagNameSuggestions>(
            registry.find<AbstractTagRepository>());
    });
}

void registerTagServices(runtime::ServiceRegistry &registry,
                         std::shared_ptr<database::TavroloDatabase> database)
{
    // One instance serves all the registrations below that take a repository. The factories
    // capture shared pointers by value, so repository and database live on after this function
    // returns.
    const RepositoryPtr repository = std::make_shared<SqliteTagRepository>(database);
    registry.put<AbstractTagRepository>(repository);

    registry.lazyPut<AssignTagToSessionUseCase>(
        [repository] { return std::make_shared<AssignTagToSessionUseCase>(repository); });
    registry.lazyPut<RemoveTagFromSessionUseCase>(
        [repository] { return std::make_shared<RemoveTagFromSessionUseCase>(repository); });
    // The template use cases take the database itself, because template links are written by
    // functions over the database and not by the repository.
    registry.lazyPut<AssignTagToTemplateUseCase>(
        [database] { return std::make_shared<AssignTagToTemplateUseCase>(database); });
    registry.lazyPut<RemoveTagFromTemplateUseCase>(
        [database] { return std::make_shared<RemoveTagFromTemplateUseCase>(database); });
    registry.lazyPut<SaveAbstractTagUseCase>(
        [repository] { return std::make_shared<SaveAbstractTagUseCase>(repository); });
    registry.lazyPut<UpdateAbstractTagUseCase>(
        [repository] { return std::make_shared<UpdateAbstractTagUseCase>(repository); });
    registry.lazyPut<DeleteAbstractTagUseCase>(
        [repository] { return std::make_shared<DeleteAbstractTagUseCase>(repository); });
    registry.lazyPut<SetTemplateTagsUseCase>(
        [] { return std::make_shared<SetTemplateTagsUseCase>(); });

    // From here on the adapters are created at once. Their constructors just store what they are
    // given and look nothing up, so their order among themselves does not matter.
    registry.put<metric_query::RowTagSource>(std::make_shared<RepositoryRowTagSource>(repository));
    registry.put<session_routes::AbstractDateRangeTagQuery>(
        std::make_shared<RepositoryDateRangeTagQuery>(repository));
    // Also receives the registry, for the use case lookups it makes on writes.
    registry.put<SessionTagService>(
        std::make_shared<RepositorySessionTagService>(repository, registry));
    registry.put<SessionTagStream>(std::make_shared<RepositorySessionTagStream>(repository));
    registry.put<search::TaggedSessionLookup>(
        std::make_shared<RepositoryTaggedSessionLookup>(repository));
}

} // namespace tavrolo::tags
