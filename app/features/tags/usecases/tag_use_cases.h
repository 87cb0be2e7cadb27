#pragma once

#include "common/result.h"
#include "common/use_case.h"
#include "data/database/tags_table.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/data/template_tags.h"
#include "features/tags/session_tag_service.h"
#include "features/tags/session_tag_writes.h"

#include <QString>

#include <memory>

namespace tavrolo::tags {

using TagResult = common::Result<void, TagFailure>;

struct AssignTagToSessionParams
{
    database::Tag tag;
};

struct RemoveTagFromSessionParams
{
    QString id;
};

struct AssignTagToTemplateParams
{
    QString templateId;
    /// The catalogue tag's id.
    QString tagId;
};

struct RemoveTagFromTemplateParams
{
    QString templateId;
    QString tagId;
};

struct UpdateAbstractTagParams
{
    QString id;
    database::AbstractTag tag;
};

struct DeleteAbstractTagParams
{
    QString id;
};

// Every tag write goes through one of these: each logs its outcome under its own name and
// returns a TagFailure instead of throwing.

/// A tag write over the one store it writes to.
template<typename Params, typename Store>
class TagWriteUseCase : public common::UseCase<TagResult, Params>
{
public:
    explicit TagWriteUseCase(Store store)
        : m_store(std::move(store))
    {}

protected:
    Store m_store;
};

using TagRepositoryPtr = std::shared_ptr<AbstractTagRepository>;

/// Stores the assignment (an upsert on its id).
class AssignTagToSessionUseCase : public TagWriteUseCase<AssignTagToSessionParams, TagRepositoryPtr>
{
public:
    using TagWriteUseCase::TagWriteUseCase;
    QCoro::Task<TagResult> call(AssignTagToSessionParams params) override;
};

/// Deletes the assignment; an unknown id succeeds.
class RemoveTagFromSessionUseCase
    : public TagWriteUseCase<RemoveTagFromSessionParams, TagRepositoryPtr>
{
public:
    using TagWriteUseCase::TagWriteUseCase;
    QCoro::Task<TagResult> call(RemoveTagFromSessionParams params) override;
};

class AssignTagToTemplateUseCase : public TagWriteUseCase<AssignTagToTemplateParams, DatabasePtr>
{
public:
    using TagWriteUseCase::TagWriteUseCase;
    QCoro::Task<TagResult> call(AssignTagToTemplateParams params) override;
};

class RemoveTagFromTemplateUseCase
    : public TagWriteUseCase<RemoveTagFromTemplateParams, DatabasePtr>
{
public:
    using TagWriteUseCase::TagWriteUseCase;
    QCoro::Task<TagResult> call(RemoveTagFromTemplateParams params) override;
};

/// Changes a catalogue tag's names, integration and colour; an unknown id succeeds.
class UpdateAbstractTagUseCase : public TagWriteUseCase<UpdateAbstractTagParams, TagRepositoryPtr>
{
public:
    using TagWriteUseCase::TagWriteUseCase;
    QCoro::Task<TagResult> call(UpdateAbstractTagParams params) override;
};

/// Deletes a catalogue tag with its template links and assignments, in one transaction.
class DeleteAbstractTagUseCase : public TagWriteUseCase<DeleteAbstractTagParams, TagRepositoryPtr>
{
public:
    using TagWriteUseCase::TagWriteUseCase;
    QCoro::Task<TagResult> call(DeleteAbstractTagParams params) override;
};

/// Registered beside the others; a template's whole tag set is replaced with setTemplateTags.
class SetTemplateTagsUseCase
{};

/// For menus: runs the registered RemoveTagFromSessionUseCase and throws its failure's
/// message ("Failed to remove tag" when it has none).
QCoro::Task<void> removeTag(QString id);

} // namespace tavrolo::tags
