/*
 * Keeps an in-memory copy of the tag catalogue and signals listeners when the copy or the last
 * error changes. initialize() sets up a repository watch whose callbacks replace the copy or
 * record an error. Inserts and updates go through use cases and leave the copy alone, so their
 * rows arrive by the watch. A coroutine here may still be suspended when the notifier is
 * destroyed, so each holds a QPointer to it and tests that after awaiting. dispose() ends the
 * watch and silences the signal.
 */
#include "features/tags/tags_notifier.h"

#include "data/database/tag_storage.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "runtime/tasks.h"

#include <QPointer>

#include <stdexcept>

namespace tavrolo::tags {

// Only a missing custom name falls back to the type code; one that is set but empty is returned as
// it is.
QString abstractTagName(const database::AbstractTag &tag)
{
    return tag.customName.value_or(tag.tagTypeCode);
}

TagsNotifier::TagsNotifier(std::shared_ptr<AbstractTagRepository> repository,
                           std::shared_ptr<SaveAbstractTagUseCase> saveAbstractTag,
                           std::shared_ptr<UpdateAbstractTagUseCase> updateAbstractTag,
                           QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_saveAbstractTag(std::move(saveAbstractTag))
    , m_updateAbstractTag(std::move(updateAbstractTag))
{}

TagsNotifier::~TagsNotifier() = default;

void TagsNotifier::notify()
{
    if (!m_disposed)
        emit changed();
}

// Passing nullopt clears the error. The text is stored before the signal, so a slot that reads
// lastError() sees the new value.
void TagsNotifier::recordError(std::optional<QString> text)
{
    m_lastError = std::move(text);
    notify();
}

QCoro::Task<void> TagsNotifier::initialize()
{
    // The subscription doubles as the "started" flag. If setting up the watch throws, it stays
    // empty and a later call can try again; after dispose() a call does nothing.
    if (m_subscription || m_disposed)
        co_return;
    const QPointer<TagsNotifier> self(this);
    notify();
    try {
        if (!m_repository)
            throw std::logic_error("no tag repository");
        m_subscription = m_repository->watchAbstractTags(
            [self](std::vector<database::AbstractTag> tags) {
                if (!self)
                    return;
                // Each delivery replaces the whole list, so a tag missing from it disappears from
                // the suggestions too.
                self->m_abstractTags = std::move(tags);
                self->notify();
            },
            [self](std::exception_ptr error) {
                if (self)
                    self->recordError(QStringLiteral("Failed to load abstract tags: ")
                                      + runtime::errorMessage(error));
            });
        auto load = loadTypedTags();
        co_await std::move(load);
        // The notifier may have been destroyed during the await, so no member may be touched
        // before this test.
        if (!self)
            co_return;
        recordError(std::nullopt);
    } catch (...) {
        if (!self)
            co_return;
        recordError(QStringLiteral("Failed to initialize tags: ") + runtime::errorMessage());
    }
    notify();
}

QCoro::Task<void> TagsNotifier::loadTypedTags()
{
    const QPointer<TagsNotifier> self(this);
    // This copy keeps the repository alive for the suspended read even if the notifier goes away
    // meanwhile.
    const std::shared_ptr<AbstractTagRepository> repository = m_repository;
    try {
        if (!repository)
            throw std::logic_error("no tag repository");
        auto read = repository->getAllTypedTags();
        (void)co_await std::move(read);
        if (self)
            self->notify();
    } catch (...) {
        if (self)
            self->recordError(QStringLiteral("Failed to load typed tags: ")
                              + runtime::errorMessage());
    }
}

std::vector<database::AbstractTag>
TagsNotifier::getAbstractTagSuggestions(const QString &text) const
{
    if (text.isEmpty())
        return m_abstractTags;
    const QString wanted = database::foldedTagName(text);
    std::vector<database::AbstractTag> found;
    // Only the shown name is compared: "run" finds a tag with the custom name "Long Run", but not
    // one with type code "run" and custom name "Easy".
    for (const database::AbstractTag &tag : m_abstractTags) {
        if (database::foldedTagName(abstractTagName(tag)).contains(wanted))
            found.push_back(tag);
    }
    return found;
}

QCoro::Task<void> TagsNotifier::insertAbstractTag(database::AbstractTag tag)
{
    const QPointer<TagsNotifier> self(this);
    const auto useCase = m_saveAbstractTag;
    if (!useCase) {
        recordError(QStringLiteral("Failed to insert tag"));
        co_return;
    }
    auto task = useCase->call(std::move(tag));
    const TagResult result = co_await std::move(task);
    // Success records nothing and sends no signal from here; a failure without a message gets the
    // fixed text.
    if (self && result.isFailure()) {
        const QString message = result.errorOrNull()->message;
        self->recordError(message.isEmpty() ? QStringLiteral("Failed to insert tag") : message);
    }
}

QCoro::Task<void> TagsNotifier::updateAbstractTag(QString id, database::AbstractTag tag)
{
    const QPointer<TagsNotifier> self(this);
    // The local copy keeps the use case alive across the await, independently of the notifier.
    const auto useCase = m_updateAbstractTag;
    if (!useCase) {
        recordError(QStringLiteral("Failed to update tag"));
        co_return;
    }
    auto task = useCase->call({std::move(id), std::move(tag)});
    const TagResult result = co_await std::move(task);
    if (self && result.isFailure()) {
        const QString message = result.errorOrNull()->message;
        self->recordError(message.isEmpty() ? QStringLiteral("Failed to update tag") : message);
    }
}

std::shared_ptr<void>
TagsNotifier::abstractTagsStream(std::function<void(std::vector<database::AbstractTag>)> onTags,
                                 std::function<void(std::exception_ptr)> onError) const
{
    // Without a repository the handle is empty and neither callback is ever called.
    if (!m_repository)
        return {};
    return m_repository->watchAbstractTags(std::move(onTags), std::move(onError));
}

std::shared_ptr<void>
TagsNotifier::abstractTagModelsStream(std::function<void(std::vector<AbstractTagModel>)> onTags,
                                      std::function<void(std::exception_ptr)> onError) const
{
    // Wraps the row stream and converts each delivery in full. onTags must hold a function,
    // because calling an empty std::function throws.
    return abstractTagsStream(
        [onTags = std::move(onTags)](std::vector<database::AbstractTag> rows) {
            std::vector<AbstractTagModel> models;
            models.reserve(rows.size());
            for (const database::AbstractTag &row : rows)
                models.push_back(AbstractTagModel::fromEntity(row));
            onTags(std::move(models));
        },
        std::move(onError));
}

void TagsNotifier::dispose()
{
    // Disposal is final, as initialize() returns at once afterwards. Handles given out by the
    // stream methods belong to their callers and are not dropped here.
    m_subscription.reset();
    m_disposed = true;
}

} // namespace tavrolo::tags
