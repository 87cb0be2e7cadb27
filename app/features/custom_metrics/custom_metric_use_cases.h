/*
 * Declares the parameters, outcomes and use cases for changing and syncing custom metrics. The
 * three writes share one base template and the sync has its own; each class fills in hooks for the
 * repository call, the log tag and the failure text. Parameters travel from the caller into
 * writeLocal, while an exception travels through mapFailure into a failure struct that carries a
 * single message. The delete use case also supplies a domain and an id for iCloud config deletion.
 */
#pragma once

#include "core/usecases/local_first_list_sync_use_case.h"
#include "core/usecases/local_first_write_use_case.h"
#include "features/custom_metrics/custom_metric_repository.h"

#include <QString>

namespace tavrolo::custom_metrics {

struct SaveCustomMetricParams
{
    CustomMetric metric;
};

// Carries both versions because a rename has to say which entry is replaced as well as what
// replaces it.
struct UpdateCustomMetricParams
{
    CustomMetric oldMetric;
    CustomMetric newMetric;
};

/// The whole metric: without an id it stands for every metric of its name.
struct DeleteCustomMetricParams
{
    CustomMetric metric;
};

// Shared by save, update and delete, so the message prefix is what tells the operations apart.
struct CustomMetricFailure
{
    /// "Failed to save metric: " (update, delete) and the error's text.
    QString message;
};

struct SyncResult
{
    /// Whether the list came through the cloud leg (never on this platform).
    bool fromCloud = false;
    // The number of metrics the sync reports, which the notifier writes to its debug log.
    int count = 0;
};

struct SyncFailure
{
    /// "Sync failed: " and the error's text.
    QString message;
};

using CustomMetricRepositoryPtr = std::shared_ptr<AbstractCustomMetricRepository>;

// Every local write drops the cached metric query results before it returns: a query of a
// custom metric must not answer from the definition it had before.

class SaveCustomMetricUseCase final
    : public usecases::LocalFirstWriteUseCase<SaveCustomMetricParams,
                                              CustomMetricFailure,
                                              AbstractCustomMetricRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    // Awaits the repository's save; the name is logged once the write has succeeded.
    QCoro::Task<void> writeLocal(const SaveCustomMetricParams &params) override;

    QString logTag() const override { return QStringLiteral("SaveCustomMetricUseCase"); }

    CustomMetricFailure mapFailure(const std::exception_ptr &error) const override;
};

class UpdateCustomMetricUseCase final
    : public usecases::LocalFirstWriteUseCase<UpdateCustomMetricParams,
                                              CustomMetricFailure,
                                              AbstractCustomMetricRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    // Hands the old and the new metric to the repository in one call, so replacing the entry is
    // the repository's job.
    QCoro::Task<void> writeLocal(const UpdateCustomMetricParams &params) override;

    QString logTag() const override { return QStringLiteral("UpdateCustomMetricUseCase"); }

    CustomMetricFailure mapFailure(const std::exception_ptr &error) const override;
};

class DeleteCustomMetricUseCase final
    : public usecases::LocalFirstWriteUseCase<DeleteCustomMetricParams,
                                              CustomMetricFailure,
                                              AbstractCustomMetricRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    QCoro::Task<void> writeLocal(const DeleteCustomMetricParams &params) override;

    // The domain and the id below describe the same deleted metric and belong together. The domain
    // is constant and does not depend on the parameters.
    std::optional<QString> iCloudConfigDeleteDomain(const DeleteCustomMetricParams &) const override
    {
        return QStringLiteral("customMetrics");
    }

    // Takes the metric's id, not its name, whereas the local delete receives the whole metric.
    std::optional<QString>
    iCloudConfigDeleteId(const DeleteCustomMetricParams &params) const override
    {
        return params.metric.id;
    }

    QString logTag() const override { return QStringLiteral("DeleteCustomMetricUseCase"); }

    CustomMetricFailure mapFailure(const std::exception_ptr &error) const override;
};

class SyncCustomMetricsUseCase final
    : public usecases::LocalFirstListSyncUseCase<CustomMetric,
                                                 SyncResult,
                                                 SyncFailure,
                                                 AbstractCustomMetricRepository>
{
public:
    using LocalFirstListSyncUseCase::LocalFirstListSyncUseCase;

protected:
    // Supplies the list from the repository; unlike the writes, it leaves cached query results
    // alone.
    QCoro::Task<std::vector<CustomMetric>> loadLocal() override;

    QString entityLabel() const override { return QStringLiteral("metrics"); }

    QString logTag() const override { return QStringLiteral("SyncCustomMetricsUseCase"); }

    // The braces fill SyncResult in declaration order, so {false, 3} means three metrics from the
    // local list. Reordering the fields of SyncResult breaks this line.
    SyncResult buildResult(bool fromCloud, int count) const override { return {fromCloud, count}; }

    SyncFailure mapFailure(const std::exception_ptr &error) const override;
};

} // namespace tavrolo::custom_metrics
