#pragma once

#include "common/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace tavrolo::storage {

/// What the configuration sync reads of a merge's outcome.
struct ConfigMergeResult
{
    int totalConflictCount = 0;
};

/// The merge of the configuration files between the local and the cloud-drive settings
/// folders (the settings subsystem provides it). Each call merges into its target folder and
/// completes with the outcome or the error text of a failed file-system step.
class ConfigMergeService
{
public:
    virtual ~ConfigMergeService() = default;

    [[nodiscard]] virtual QCoro::Task<common::Result<ConfigMergeResult, QString>>
    mergeICloudIntoLocal(QString cloudSettingsFolder, QString localSettingsFolder) = 0;
    [[nodiscard]] virtual QCoro::Task<common::Result<ConfigMergeResult, QString>>
    mergeLocalIntoICloud(QString cloudSettingsFolder, QString localSettingsFolder) = 0;
};

} // namespace tavrolo::storage
