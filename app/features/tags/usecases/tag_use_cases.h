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

/// Stores the assignment (an upsert on its id).
class AssignTagToSessionUseCase : public common::UseCase<TagResult, AssignTagToSessionParams>
{
public:
    explicit AssignTagToSessionUseCase(std::shared_ptr<AbstractTagRepository> repository);
    QCoro::Task<TagResult> call(AssignTagToSessionParams params) override;

private:
    std::shared_ptr<AbstractTagRepository> m_repository;
};

/// Deletes the assignment; an unknown id succeeds.
class RemoveTagFromSessionUseCase : public common::UseCase<TagResult, RemoveTagFromSessionParams>
{
public:
    explicit RemoveTagFromSessionUseCase(std::shared_ptr<AbstractTagRepository> repository);
    QCoro::Task<TagResult> call(RemoveTagFromSessionParams params) override;

private:
    std::shared_ptr<AbstractTagRepository> m_repository;
};

class AssignTagToTemplateUseCase : public common::UseCase<TagResult, AssignTagToTemplateParams>
{
public:
    explicit AssignTagToTemplateUseCase(DatabasePtr database);
    QCoro::Task<TagResult> call(AssignTagToTemplateParams params) override;

private:
    DatabasePtr m_database;
};

class RemoveTagFromTemplateUseCase : public common::UseCase<TagResult, RemoveTagFromTemplateParams>
{
public:
    explicit RemoveTagFromTemplateUseCase(DatabasePtr database);
    QCoro::Task<TagResult> call(RemoveTagFromTemplateParams params) override;

private:
    DatabasePtr m_database;
};

/// Changes a catalogue tag's names, integration and colour; an unknown id succeeds.
class UpdateAbstractTagUseCase : public common::UseCase<TagResult, UpdateAbstractTagParams>
{
public:
    explicit UpdateAbstractTagUseCase(std::shared_ptr<AbstractTagRepository> repository);
    QCoro::Task<TagResult> call(UpdateAbstractTagParams params) override;

private:
    std::shared_ptr<AbstractTagRepository> m_repository;
};

/// Deletes a catalogue tag with its template links and assignments, in one transaction.
class DeleteAbstractTagUseCase : public common::UseCase<TagResult, DeleteAbstractTagParams>
{
public:
    explicit DeleteAbstractTagUseCase(std::shared_ptr<AbstractTagRepository> repository);
    QCoro::Task<TagResult> call(DeleteAbstractTagParams params) override;

private:
    std::shared_ptr<AbstractTagRepository> m_repository;
};

/// Registered beside the others; a template's whole tag set is replaced with setTemplateTags.
class SetTemplateTagsUseCase
{};

/// For menus: runs the registered RemoveTagFromSessionUseCase and throws its failure's
/// message ("Failed to remove tag" when it has none).
QCoro::Task<void> removeTag(QString id);

} // namespace tavrolo::tags
