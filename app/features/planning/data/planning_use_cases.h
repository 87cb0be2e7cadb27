/*
 * Builds the six planning writes from one class template, so that a use case comes down to a
 * params type, a failure type and a set of traits. Control goes from `writeLocal` through
 * `Traits::run` to the repository member named in the traits, and the id is logged once that has
 * finished; `mapFailure` turns an exception into the failure text of the use case. The two deletes
 * also answer a domain and an id through the iCloud config hooks, where saves and updates answer
 * null. The list syncs stand apart: they share no traits and hand the repository's list task to
 * their own base.
 */
#pragma once

#include "core/usecases/local_first_list_sync_use_case.h"
#include "core/usecases/local_first_write_use_case.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QString>

#include <memory>
#include <optional>
#include <type_traits>

// The save, update and delete use cases of planned sessions and templates over the local-first
// write base, and the two list syncs nothing runs yet.
namespace tavrolo::planning {

struct SavePlannedTrainingSessionParams
{
    // The id may still be empty here. The use case logs the value handed in, so the log line then
    // ends without an id, even when the repository assigns one during the save.
    PlannedTrainingSession plannedSession;
};

struct UpdatePlannedTrainingSessionParams
{
    PlannedTrainingSession plannedSession;
};

struct DeletePlannedTrainingSessionParams
{
    // Used three times by the delete: as the argument of the repository call, at the end of the
    // log line, and as the id answered by the iCloud config hook.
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
    // `mapFailure` brace-initialises the failure from a single string, so `message` has to stay
    // the first field of this struct and of the five write failures below.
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
    // Filled by position in `buildResult`, so the order `synced`, `count` must match the braces
    // there.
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
    // A coroutine, so an exception thrown while the repository's task is being created ends up in
    // the returned task, just like one thrown while that task runs. Either way the debug line at
    // the end is skipped: finding it in the log means that the repository's operation finished
    // without throwing.
    QCoro::Task<void> writeLocal(const typename Traits::Params &params) override
    {
        // `this->` is required: the base class depends on `Traits`, and an unqualified name is not
        // looked up in a dependent base. Holding the shared pointer in a local keeps the
        // repository alive until the write has finished.
        const std::shared_ptr<typename Traits::Repository> repository = this->localRepository();
        // Composed before the write, so nothing after the suspension reads `params`. Deleting the
        // template "t1" gives "DeleteTrainingSessionTemplateUseCase: Deleted template from local:
        // t1".
        const QString line = logTag() + QStringLiteral(": ") + QLatin1String(Traits::writtenText)
                             + Traits::idOf(params);
        auto task = Traits::run(*repository, params);
        co_await std::move(task);
        logging::getLogger().debug(line);
    }

    // Null for saves and updates; "plannedSessions" or "trainingTemplates" for the two deletes.
    std::optional<QString>
    iCloudConfigDeleteDomain(const typename Traits::Params &params) const override
    {
        return Traits::deleteDomain(params);
    }

    std::optional<QString>
    iCloudConfigDeleteId(const typename Traits::Params &params) const override
    {
        // Ties the id to the domain, so the two hooks are either both null or both set. Without
        // this check a save would answer the id of the row it has just written as a delete id.
        if (!Traits::deleteDomain(params))
            return std::nullopt;
        return Traits::idOf(params);
    }

    QString logTag() const override { return QString::fromLatin1(Traits::logTag); }

    typename Traits::Failure mapFailure(const std::exception_ptr &error) const override
    {
        // The prefix already ends in ": ", so the error text is appended directly: an error
        // described as "disk full" while saving a template gives "Failed to save template: disk
        // full". The braces need a failure type that is initialised from one string.
        return {QLatin1String(Traits::failurePrefix) + runtime::describeError(error).message};
    }
};

/// The texts of one write use case; `deleteDomain` is null for writes that delete nothing.
struct WriteTexts
{
    // The texts are converted as Latin-1 where they are used, so they have to stay within that
    // character set. `writtenText` and `failurePrefix` bring their own trailing ": ", while the
    // one after `logTag` is added in `writeLocal`.
    const char *logTag;
    const char *writtenText;
    const char *failurePrefix;
    const char *deleteDomain;
};

/// The traits of a write that hands the field `argument` of its params to the repository's
/// `operation`; the field is the id itself or a value carrying it.
template<typename P, typename F, typename R, auto argument, auto operation, const WriteTexts &texts>
struct WriteTraits
{
    using Params = P;
    using Failure = F;
    using Repository = R;
    // Copied out of `texts` so that `PlanningWriteUseCase` reads them through `Traits` alone. The
    // domain is not copied along, because it may be null and has to go through `deleteDomain()`.
    static constexpr const char *logTag = texts.logTag;
    static constexpr const char *writtenText = texts.writtenText;
    static constexpr const char *failurePrefix = texts.failurePrefix;

    // The id as passed in: empty when the repository is about to assign one.
    static QString idOf(const Params &params)
    {
        const auto &value = params.*argument;
        // `decltype(value)` is a const reference, so without the decay the comparison with
        // `QString` would be false even for a plain id. The branch not taken is discarded at
        // compile time, which matters because `QString` has no member `id`: a delete returns the
        // field itself, a save or update the `id` of the session or template.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
            return value;
        else
            return value.id;
    }

    static std::optional<QString> deleteDomain(const Params &)
    {
        // The pointer is tested before the conversion, so a write without a domain answers null
        // and not an empty string. The params stay unnamed, since the answer depends on the kind
        // of write and not on its value.
        if (texts.deleteDomain == nullptr)
            return std::nullopt;
        return QString::fromLatin1(texts.deleteDomain);
    }

    static QCoro::Task<void> run(Repository &repository, const Params &params)
    {
        // Not a coroutine: it calls the repository member through its pointer and returns the task
        // it gets. For a save of a planned session this amounts to
        // `repository.savePlannedSession(params.plannedSession)`. An operation fits here when it
        // takes the field as its one argument and returns a `QCoro::Task<void>`.
        return (repository.*operation)(params.*argument);
    }
};

// These objects are template arguments by reference, so they need static storage, and `inline`
// gives each a single address in the whole program. A plain `constexpr` would have one copy per
// translation unit, and the traits, and with them the bases of the use case classes, would be
// different types in each of them.
inline constexpr WriteTexts savePlannedSessionTexts{"SavePlannedTrainingSessionUseCase",
                                                    "Saved planned session to local: ",
                                                    "Failed to save planned session: ",
                                                    nullptr};
inline constexpr WriteTexts updatePlannedSessionTexts{"UpdatePlannedTrainingSessionUseCase",
                                                      "Updated planned session in local: ",
                                                      "Failed to update planned session: ",
                                                      nullptr};
// The fourth text is what makes this a delete for the iCloud config hooks. With null in its place
// the local delete would still run, but both hooks would answer null.
inline constexpr WriteTexts deletePlannedSessionTexts{"DeletePlannedTrainingSessionUseCase",
                                                      "Deleted planned session from local: ",
                                                      "Failed to delete planned session: ",
                                                      "plannedSessions"};
inline constexpr WriteTexts saveTemplateTexts{"SaveTrainingSessionTemplateUseCase",
                                              "Saved template to local: ",
                                              "Failed to save template: ",
                                              nullptr};
inline constexpr WriteTexts updateTemplateTexts{"UpdateTrainingSessionTemplateUseCase",
                                                "Updated template in local: ",
                                                "Failed to update template: ",
                                                nullptr};
inline constexpr WriteTexts deleteTemplateTexts{"DeleteTrainingSessionTemplateUseCase",
                                                "Deleted template from local: ",
                                                "Failed to delete template: ",
                                                "trainingTemplates"};

using PlannedSessions = AbstractPlannedTrainingSessionRepository;
using Templates = AbstractTrainingSessionTemplateRepository;

using SavePlannedSessionTraits = WriteTraits<SavePlannedTrainingSessionParams,
                                             SavePlannedTrainingSessionFailure,
                                             PlannedSessions,
                                             &SavePlannedTrainingSessionParams::plannedSession,
                                             &PlannedSessions::savePlannedSession,
                                             savePlannedSessionTexts>;
using UpdatePlannedSessionTraits = WriteTraits<UpdatePlannedTrainingSessionParams,
                                               UpdatePlannedTrainingSessionFailure,
                                               PlannedSessions,
                                               &UpdatePlannedTrainingSessionParams::plannedSession,
                                               &PlannedSessions::updatePlannedSession,
                                               updatePlannedSessionTexts>;
using DeletePlannedSessionTraits =
    WriteTraits<DeletePlannedTrainingSessionParams,
                DeletePlannedTrainingSessionFailure,
                PlannedSessions,
                &DeletePlannedTrainingSessionParams::plannedSessionId,
                &PlannedSessions::deletePlannedSession,
                deletePlannedSessionTexts>;
using SaveTemplateTraits = WriteTraits<SaveTrainingSessionTemplateParams,
                                       SaveTrainingSessionTemplateFailure,
                                       Templates,
                                       &SaveTrainingSessionTemplateParams::trainingTemplate,
                                       &Templates::saveTemplate,
                                       saveTemplateTexts>;
using UpdateTemplateTraits = WriteTraits<UpdateTrainingSessionTemplateParams,
                                         UpdateTrainingSessionTemplateFailure,
                                         Templates,
                                         &UpdateTrainingSessionTemplateParams::trainingTemplate,
                                         &Templates::updateTemplate,
                                         updateTemplateTexts>;
using DeleteTemplateTraits = WriteTraits<DeleteTrainingSessionTemplateParams,
                                         DeleteTrainingSessionTemplateFailure,
                                         Templates,
                                         &DeleteTrainingSessionTemplateParams::templateId,
                                         &Templates::deleteTemplate,
                                         deleteTemplateTexts>;

} // namespace internal

// Has no code of its own beyond the inherited constructors; a change in behaviour belongs in the
// traits or in `PlanningWriteUseCase`, where it reaches the other five writes too.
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

// Here both iCloud config hooks answer: a delete of "p1" gives the domain "plannedSessions" and
// the id "p1".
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

// Derives from the sync base directly, without traits, so a change made here has to be repeated by
// hand in the template sync below.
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
        // Passes the repository's task on without awaiting it, so an error raised while the list
        // is loading surfaces where the returned task is awaited. No `this->` is needed, because
        // the base is a concrete type here.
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

// The same shape as the planned session sync, with the template repository, its own result and
// failure types and the label "training templates".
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
