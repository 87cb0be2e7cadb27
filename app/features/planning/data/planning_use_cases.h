#pragma once

#include "core/usecases/local_first_list_sync_use_case.h"
#include "core/usecases/local_first_write_use_case.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QString>

#include <memory>

// The save, update and delete use cases of planned sessions and templates over the local-first
// write base, and the two list syncs nothing runs yet.
namespace tavrolo::planning {

struct SavePlannedTrainingSessionParams
{
    PlannedTrainingSession plannedSession;
};

struct UpdatePlannedTrainingSessionParams
{
    PlannedTrainingSession plannedSession;
};

struct DeletePlannedTrainingSessionParams
{
    QString plannedSessionId;
};

struct SaveTrainingSessionTemplateParams
{
    TrainingSessionTemplate trainingTemplate;
};

struct UpdateTrainingSessionTemplateParams
{
    TrainingSessionTemplate trainingTemplate;
};

struct DeleteTrainingSessionTemplateParams
{
    QString templateId;
};

/// Each failure carries its prefix and the error's text form.
struct SavePlannedTrainingSessionFailure
{
    QString message;
};

struct UpdatePlannedTrainingSessionFailure
{
    QString message;
};

struct DeletePlannedTrainingSessionFailure
{
    QString message;
};

struct SaveTrainingSessionTemplateFailure
{
    QString message;
};

struct UpdateTrainingSessionTemplateFailure
{
    QString message;
};

struct DeleteTrainingSessionTemplateFailure
{
    QString message;
};

struct SyncPlannedTrainingSessionsResult
{
    bool synced = false;
    int count = 0;
};

struct SyncPlannedTrainingSessionsFailure
{
    QString message;
};

struct SyncTrainingSessionTemplatesResult
{
    bool synced = false;
    int count = 0;
};

struct SyncTrainingSessionTemplatesFailure
{
    QString message;
};

namespace internal {

/// One write use case: `Traits` names its types, texts and repository operation.
template<typename Traits>
class PlanningWriteUseCase : public usecases::LocalFirstWriteUseCase<typename Traits::Params,
                                                                     typename Traits::Failure,
                                                                     typename Traits::Repository>
{
    using Base = usecases::LocalFirstWriteUseCase<typename Traits::Params,
                                                  typename Traits::Failure,
                                                  typename Traits::Repository>;

public:
    using Base::Base;

protected:
    QCoro::Task<void> writeLocal(const typename Traits::Params &params) override
    {
        const std::shared_ptr<typename Traits::Repository> repository = this->localRepository();
        const QString line = logTag() + QStringLiteral(": ") + QLatin1String(Traits::writtenText)
                             + Traits::idOf(params);
        auto task = Traits::run(*repository, params);
        co_await std::move(task);
        logging::getLogger().debug(line);
    }

    std::optional<QString>
    iCloudConfigDeleteDomain(const typename Traits::Params &params) const override
    {
        return Traits::deleteDomain(params);
    }

    std::optional<QString>
    iCloudConfigDeleteId(const typename Traits::Params &params) const override
    {
        if (!Traits::deleteDomain(params))
            return std::nullopt;
        return Traits::idOf(params);
    }

    QString logTag() const override { return QString::fromLatin1(Traits::logTag); }

    typename Traits::Failure mapFailure(const std::exception_ptr &error) const override
    {
        return {QLatin1String(Traits::failurePrefix) + runtime::describeError(error).message};
    }
};

struct SavePlannedSessionTraits
{
    using Params = SavePlannedTrainingSessionParams;
    using Failure = SavePlannedTrainingSessionFailure;
    using Repository = AbstractPlannedTrainingSessionRepository;
    static constexpr const char *logTag = "SavePlannedTrainingSessionUseCase";
    static constexpr const char *writtenText = "Saved planned session to local: ";
    static constexpr const char *failurePrefix = "Failed to save planned session: ";

    // The id as passed in: empty when the repository is about to assign one.
    static QString idOf(const Params &params) { return params.plannedSession.id; }

    static std::optional<QString> deleteDomain(const Params &) { return std::nullopt; }

    static QCoro::Task<void> run(Repository &repository, const Params &params)
    {
        return repository.savePlannedSession(params.plannedSession);
    }
};

struct UpdatePlannedSessionTraits
{
    using Params = UpdatePlannedTrainingSessionParams;
    using Failure = UpdatePlannedTrainingSessionFailure;
    using Repository = AbstractPlannedTrainingSessionRepository;
    static constexpr const char *logTag = "UpdatePlannedTrainingSessionUseCase";
    static constexpr const char *writtenText = "Updated planned session in local: ";
    static constexpr const char *failurePrefix = "Failed to update planned session: ";

    static QString idOf(const Params &params) { return params.plannedSession.id; }

    static std::optional<QString> deleteDomain(const Params &) { return std::nullopt; }

    static QCoro::Task<void> run(Repository &repository, const Params &params)
    {
        return repository.updatePlannedSession(params.plannedSession);
    }
};

struct DeletePlannedSessionTraits
{
    using Params = DeletePlannedTrainingSessionParams;
    using Failure = DeletePlannedTrainingSessionFailure;
    using Repository = AbstractPlannedTrainingSessionRepository;
    static constexpr const char *logTag = "DeletePlannedTrainingSessionUseCase";
    static constexpr const char *writtenText = "Deleted planned session from local: ";
    static constexpr const char *failurePrefix = "Failed to delete planned session: ";

    static QString idOf(const Params &params) { return params.plannedSessionId; }

    static std::optional<QString> deleteDomain(const Params &)
    {
        return QStringLiteral("plannedSessions");
    }

    static QCoro::Task<void> run(Repository &repository, const Params &params)
    {
        return repository.deletePlannedSession(params.plannedSessionId);
    }
};

struct SaveTemplateTraits
{
    using Params = SaveTrainingSessionTemplateParams;
    using Failure = SaveTrainingSessionTemplateFailure;
    using Repository = AbstractTrainingSessionTemplateRepository;
    static constexpr const char *logTag = "SaveTrainingSessionTemplateUseCase";
    static constexpr const char *writtenText = "Saved template to local: ";
    static constexpr const char *failurePrefix = "Failed to save template: ";

    static QString idOf(const Params &params) { return params.trainingTemplate.id; }

    static std::optional<QString> deleteDomain(const Params &) { return std::nullopt; }

    static QCoro::Task<void> run(Repository &repository, const Params &params)
    {
        return repository.saveTemplate(params.trainingTemplate);
    }
};

struct UpdateTemplateTraits
{
    using Params = UpdateTrainingSessionTemplateParams;
    using Failure = UpdateTrainingSessionTemplateFailure;
    using Repository = AbstractTrainingSessionTemplateRepository;
    static constexpr const char *logTag = "UpdateTrainingSessionTemplateUseCase";
    static constexpr const char *writtenText = "Updated template in local: ";
    static constexpr const char *failurePrefix = "Failed to update template: ";

    static QString idOf(const Params &params) { return params.trainingTemplate.id; }

    static std::optional<QString> deleteDomain(const Params &) { return std::nullopt; }

    static QCoro::Task<void> run(Repository &repository, const Params &params)
    {
        return repository.updateTemplate(params.trainingTemplate);
    }
};

struct DeleteTemplateTraits
{
    using Params = DeleteTrainingSessionTemplateParams;
    using Failure = DeleteTrainingSessionTemplateFailure;
    using Repository = AbstractTrainingSessionTemplateRepository;
    static constexpr const char *logTag = "DeleteTrainingSessionTemplateUseCase";
    static constexpr const char *writtenText = "Deleted template from local: ";
    static constexpr const char *failurePrefix = "Failed to delete template: ";

    static QString idOf(const Params &params) { return params.templateId; }

    static std::optional<QString> deleteDomain(const Params &)
    {
        return QStringLiteral("trainingTemplates");
    }

    static QCoro::Task<void> run(Repository &repository, const Params &params)
    {
        return repository.deleteTemplate(params.templateId);
    }
};

} // namespace internal

class SavePlannedTrainingSessionUseCase final
    : public internal::PlanningWriteUseCase<internal::SavePlannedSessionTraits>
{
public:
    using PlanningWriteUseCase::PlanningWriteUseCase;
};

class UpdatePlannedTrainingSessionUseCase final
    : public internal::PlanningWriteUseCase<internal::UpdatePlannedSessionTraits>
{
public:
    using PlanningWriteUseCase::PlanningWriteUseCase;
};

class DeletePlannedTrainingSessionUseCase final
    : public internal::PlanningWriteUseCase<internal::DeletePlannedSessionTraits>
{
public:
    using PlanningWriteUseCase::PlanningWriteUseCase;
};

class SaveTrainingSessionTemplateUseCase final
    : public internal::PlanningWriteUseCase<internal::SaveTemplateTraits>
{
public:
    using PlanningWriteUseCase::PlanningWriteUseCase;
};

class UpdateTrainingSessionTemplateUseCase final
    : public internal::PlanningWriteUseCase<internal::UpdateTemplateTraits>
{
public:
    using PlanningWriteUseCase::PlanningWriteUseCase;
};

class DeleteTrainingSessionTemplateUseCase final
    : public internal::PlanningWriteUseCase<internal::DeleteTemplateTraits>
{
public:
    using PlanningWriteUseCase::PlanningWriteUseCase;
};

class SyncPlannedTrainingSessionsUseCase final
    : public usecases::LocalFirstListSyncUseCase<PlannedTrainingSession,
                                                 SyncPlannedTrainingSessionsResult,
                                                 SyncPlannedTrainingSessionsFailure,
                                                 AbstractPlannedTrainingSessionRepository>
{
public:
    using LocalFirstListSyncUseCase::LocalFirstListSyncUseCase;

protected:
    QCoro::Task<std::vector<PlannedTrainingSession>> loadLocal() override
    {
        return localRepository()->getPlannedSessions();
    }

    QString entityLabel() const override { return QStringLiteral("planned sessions"); }

    QString logTag() const override { return QStringLiteral("SyncPlannedTrainingSessionsUseCase"); }

    SyncPlannedTrainingSessionsResult buildResult(bool synced, int count) const override
    {
        return {synced, count};
    }

    SyncPlannedTrainingSessionsFailure mapFailure(const std::exception_ptr &error) const override
    {
        return {QStringLiteral("Failed to sync planned sessions: ")
                + runtime::describeError(error).message};
    }
};

class SyncTrainingSessionTemplatesUseCase final
    : public usecases::LocalFirstListSyncUseCase<TrainingSessionTemplate,
                                                 SyncTrainingSessionTemplatesResult,
                                                 SyncTrainingSessionTemplatesFailure,
                                                 AbstractTrainingSessionTemplateRepository>
{
public:
    using LocalFirstListSyncUseCase::LocalFirstListSyncUseCase;

protected:
    QCoro::Task<std::vector<TrainingSessionTemplate>> loadLocal() override
    {
        return localRepository()->getTemplates();
    }

    QString entityLabel() const override { return QStringLiteral("training templates"); }

    QString logTag() const override
    {
        return QStringLiteral("SyncTrainingSessionTemplatesUseCase");
    }

    SyncTrainingSessionTemplatesResult buildResult(bool synced, int count) const override
    {
        return {synced, count};
    }

    SyncTrainingSessionTemplatesFailure mapFailure(const std::exception_ptr &error) const override
    {
        return {QStringLiteral("Failed to sync training templates: ")
                + runtime::describeError(error).message};
    }
};

} // namespace tavrolo::planning
