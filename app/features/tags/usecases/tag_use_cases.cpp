/*
 * Runs tag writes so that the outcome is logged and an error comes back as a value. Each call()
 * only builds a deferred write and its log texts and hands both to guarded(), which runs the
 * write, awaits it and maps an exception to a TagFailure. The deferred write captures copies of
 * the store and the arguments, so it does not reach back into the use case object while it runs.
 * removeTag() goes the other way and turns a returned failure into an exception.
 */
#include "features/tags/usecases/tag_use_cases.h"

#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::tags {

namespace {

// The texts of one write: success and error go to the log, while failurePrefix starts the message
// that the caller receives.
struct WriteLog
{
    QString success;
    QString error;
    // Ends in ": " because the error's message is appended directly: "Failed to assign tag: " and
    // "disk full" give "Failed to assign tag: disk full".
    QString failurePrefix;
};

/// Runs the write and turns its error into the use case's failure.
QCoro::Task<TagResult> guarded(std::function<QCoro::Task<void>()> write, WriteLog log)
{
    // Both parameters are taken by value and so live in the coroutine frame. The write's captures
    // therefore stay valid until the awaited task has finished, even where they are passed on by
    // reference.
    std::exception_ptr failure;
    try {
        // The write is called inside the try, so an exception thrown before it has produced a task
        // is caught as well, not just one from the await.
        auto task = write();
        co_await std::move(task);
        logging::getLogger().debug(log.success);
        co_return common::noValueSuccess;
    } catch (...) {
        failure = std::current_exception();
    }
    const runtime::ErrorDescription error = runtime::describeError(failure);
    // The log line also carries the error's type; the returned failure carries only the prefix and
    // the message.
    logging::getLogger().error(log.error, error.type + QStringLiteral(": ") + error.message);
    co_return common::Failure<TagFailure>{TagFailure{log.failurePrefix + error.message}};
}

// The text brings its own ": ", so the name "RemoveTagFromSessionUseCase" and ": Removed tag
// assignment a1" join to one line without further separators.
QString named(const char *useCase, const QString &text)
{
    return QLatin1String(useCase) + text;
}

// Undoes what guarded() does: the failure becomes a std::runtime_error again, with a fixed text
// when its message is empty, so the exception always says something.
QCoro::Task<void> removeOrThrow(QString id)
{
    const auto useCase = runtime::ServiceRegistry::instance().find<RemoveTagFromSessionUseCase>();
    auto task = useCase->call({std::move(id)});
    const TagResult result = co_await std::move(task);
    if (result.isFailure()) {
        const QString message = result.errorOrNull()->message;
        throw std::runtime_error(
            (message.isEmpty() ? QStringLiteral("Failed to remove tag") : message).toStdString());
    }
}

} // namespace

QCoro::Task<TagResult> AssignTagToSessionUseCase::call(AssignTagToSessionParams params)
{
    const char *name = "AssignTagToSessionUseCase";
    // Copied before the tag is moved into the write below; the log texts are built after that
    // move.
    const QString id = params.tag.id;
    std::function<QCoro::Task<void>()> write = [repository = m_store, tag = std::move(params.tag)] {
        return repository->insertTag(tag);
    };
    return guarded(std::move(write),
                   {named(name, QStringLiteral(": Assigned tag ") + id),
                    named(name, QStringLiteral(": Failed to assign tag ") + id),
                    QStringLiteral("Failed to assign tag: ")});
}

QCoro::Task<TagResult> RemoveTagFromSessionUseCase::call(RemoveTagFromSessionParams params)
{
    const char *name = "RemoveTagFromSessionUseCase";
    const QString id = params.id;
    // Captures the id by copy, since the log texts below still need it.
    std::function<QCoro::Task<void>()> write = [repository = m_store, id] {
        return repository->deleteTag(id);
    };
    return guarded(std::move(write),
                   {named(name, QStringLiteral(": Removed tag assignment ") + id),
                    named(name, QStringLiteral(": Failed to remove tag assignment ") + id),
                    QStringLiteral("Failed to remove tag: ")});
}

QCoro::Task<TagResult> AssignTagToTemplateUseCase::call(AssignTagToTemplateParams params)
{
    const char *name = "AssignTagToTemplateUseCase";
    // Shared by both log lines: tag "t1" and template "p7" give "Assigned tag t1 to template p7"
    // or "Failed to assign tag t1 to template p7".
    const QString what = params.tagId + QStringLiteral(" to template ") + params.templateId;
    std::function<QCoro::Task<void>()> write = [database = m_store, params] {
        return addTemplateTag(database, params.templateId, params.tagId);
    };
    return guarded(std::move(write),
                   {named(name, QStringLiteral(": Assigned tag ") + what),
                    named(name, QStringLiteral(": Failed to assign tag ") + what),
                    QStringLiteral("Failed to assign tag to template: ")});
}

QCoro::Task<TagResult> RemoveTagFromTemplateUseCase::call(RemoveTagFromTemplateParams params)
{
    const char *name = "RemoveTagFromTemplateUseCase";
    const QString what = params.tagId + QStringLiteral(" from template ") + params.templateId;
    // The write holds its own copy of params, because it runs inside guarded() and not in this
    // function's scope.
    std::function<QCoro::Task<void>()> write = [database = m_store, params] {
        return removeTemplateTag(database, params.templateId, params.tagId);
    };
    return guarded(std::move(write),
                   {named(name, QStringLiteral(": Removed tag ") + what),
                    named(name, QStringLiteral(": Failed to remove tag ") + what),
                    QStringLiteral("Failed to remove tag from template: ")});
}

// A null repository is accepted here and only shows up as a failure when call() runs the write.
SaveAbstractTagUseCase::SaveAbstractTagUseCase(std::shared_ptr<AbstractTagRepository> repository)
    : m_repository(std::move(repository))
{}

QCoro::Task<TagResult> SaveAbstractTagUseCase::call(database::AbstractTag tag)
{
    const char *name = "SaveAbstractTagUseCase";
    const QString id = tag.id;
    std::function<QCoro::Task<void>()> write = [repository = m_repository,
                                                tag = std::move(tag)]() -> QCoro::Task<void> {
        // Checked when the write runs, not when it is built, so guarded() logs the exception and
        // returns it as a failure starting with "Failed to save tag: ".
        if (!repository)
            throw std::logic_error("no tag repository");
        return repository->insertAbstractTag(tag);
    };
    return guarded(std::move(write),
                   {named(name, QStringLiteral(": Saved abstract tag ") + id),
                    named(name, QStringLiteral(": Failed to save abstract tag ") + id),
                    QStringLiteral("Failed to save tag: ")});
}

QCoro::Task<TagResult> UpdateAbstractTagUseCase::call(UpdateAbstractTagParams params)
{
    const char *name = "UpdateAbstractTagUseCase";
    // Copied first because params is moved into the write. This id selects the catalogue row and
    // is passed beside the tag; tag.id is not read here.
    const QString id = params.id;
    std::function<QCoro::Task<void>()> write = [repository = m_store, params = std::move(params)] {
        return repository->updateAbstractTag(params.id, params.tag);
    };
    return guarded(std::move(write),
                   {named(name, QStringLiteral(": Updated abstract tag ") + id),
                    named(name, QStringLiteral(": Failed to update abstract tag ") + id),
                    QStringLiteral("Failed to update tag: ")});
}

QCoro::Task<TagResult> DeleteAbstractTagUseCase::call(DeleteAbstractTagParams params)
{
    const char *name = "DeleteAbstractTagUseCase";
    const QString id = params.id;
    std::function<QCoro::Task<void>()> write = [repository = m_store, id] {
        return repository->deleteAbstractTag(id);
    };
    return guarded(std::move(write),
                   {named(name, QStringLiteral(": Deleted abstract tag ") + id),
                    named(name, QStringLiteral(": Failed to delete abstract tag ") + id),
                    QStringLiteral("Failed to delete tag: ")});
}

// Hands the inner task straight to the caller, so the exception surfaces where that task is
// awaited.
QCoro::Task<void> removeTag(QString id)
{
    return removeOrThrow(std::move(id));
}

} // namespace tavrolo::tags
