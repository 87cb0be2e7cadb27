#pragma once

#include "core/usecases/local_first_list_sync_use_case.h"
#include "core/usecases/local_first_write_use_case.h"
#include "features/training/data/queries/session_scripts.h"

#include <QString>

namespace tavrolo::custom_scripting {

using training::AbstractCustomScriptRepository;

struct SaveCustomScriptParams
{
    QString name{};
    QString source{};
    training::ScriptType type = training::ScriptType::Session;
    QStringList usedMetrics{};
    std::vector<metric_query::TavroloQuerableMetric> resultQuerableVariables{};
};

struct DeleteCustomScriptParams
{
    QString id;
};

struct UpdateCustomScriptParams
{
    training::CustomTavroloScript script;
};

/// "Failed to save script: " and the error's text.
struct SaveCustomScriptFailure
{
    QString message;
};

/// "Failed to delete script: " and the error's text.
struct DeleteCustomScriptFailure
{
    QString message;
};

struct UpdateCustomScriptFailure
{
    QString message;
};

struct SyncCustomScriptsResult
{
    bool fromCloud = false;
    int count = 0;
};

struct SyncCustomScriptsFailure
{
    QString message;
};

// A successful local write drops the cached metric query results: the scripts' custom
// metrics must be computed again.

class SaveCustomScriptUseCase final
    : public usecases::LocalFirstWriteUseCase<SaveCustomScriptParams,
                                              SaveCustomScriptFailure,
                                              AbstractCustomScriptRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    QCoro::Task<void> writeLocal(const SaveCustomScriptParams &params) override;

    QString logTag() const override { return QStringLiteral("SaveCustomScriptUseCase"); }

    SaveCustomScriptFailure mapFailure(const std::exception_ptr &error) const override;
};

class DeleteCustomScriptUseCase final
    : public usecases::LocalFirstWriteUseCase<DeleteCustomScriptParams,
                                              DeleteCustomScriptFailure,
                                              AbstractCustomScriptRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    QCoro::Task<void> writeLocal(const DeleteCustomScriptParams &params) override;

    std::optional<QString> iCloudConfigDeleteDomain(const DeleteCustomScriptParams &) const override
    {
        return QStringLiteral("customScripts");
    }

    std::optional<QString>
    iCloudConfigDeleteId(const DeleteCustomScriptParams &params) const override
    {
        return params.id;
    }

    QString logTag() const override { return QStringLiteral("DeleteCustomScriptUseCase"); }

    DeleteCustomScriptFailure mapFailure(const std::exception_ptr &error) const override;
};

/// Registered beside the others; no screen calls it: its local write stores the script under
/// its name.
class UpdateCustomScriptUseCase final
    : public usecases::LocalFirstWriteUseCase<UpdateCustomScriptParams,
                                              UpdateCustomScriptFailure,
                                              AbstractCustomScriptRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    QCoro::Task<void> writeLocal(const UpdateCustomScriptParams &params) override;

    QString logTag() const override { return QStringLiteral("UpdateCustomScriptUseCase"); }

    UpdateCustomScriptFailure mapFailure(const std::exception_ptr &error) const override;
};

/// Registered beside the others; no screen calls it: it lists the local scripts.
class SyncCustomScriptsUseCase final
    : public usecases::LocalFirstListSyncUseCase<training::CustomTavroloScript,
                                                 SyncCustomScriptsResult,
                                                 SyncCustomScriptsFailure,
                                                 AbstractCustomScriptRepository>
{
public:
    using LocalFirstListSyncUseCase::LocalFirstListSyncUseCase;

protected:
    QCoro::Task<std::vector<training::CustomTavroloScript>> loadLocal() override;

    QString entityLabel() const override { return QStringLiteral("scripts"); }

    QString logTag() const override { return QStringLiteral("SyncCustomScriptsUseCase"); }

    SyncCustomScriptsResult buildResult(bool fromCloud, int count) const override
    {
        return {fromCloud, count};
    }

    SyncCustomScriptsFailure mapFailure(const std::exception_ptr &error) const override;
};

} // namespace tavrolo::custom_scripting
