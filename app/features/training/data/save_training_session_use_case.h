#pragma once

#include "data/result/result.h"
#include "features/training/model/training_session.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::training {

struct SaveTrainingSessionParams
{
    TrainingSession session;
    /// Replace rows whose ids are stored already instead of keeping them.
    bool shouldOverride = false;
    /// The samples must reach the sample store (opened on demand); a failed write fails.
    bool requireDuckDbSamples = false;
    /// Store the session under this id, with fresh sub-session and lap ids.
    std::optional<QString> forcedId{};
};

/// The relational part of the save failed (or any step but the sample write).
struct SaveTrainingSessionDatabaseError
{
    std::exception_ptr error;
    QString stackTrace;
};

/// The sample-store write failed while it was required.
struct SaveTrainingSessionDuckDbSamplesError
{
    std::exception_ptr error;
    QString stackTrace;
};

using SaveTrainingSessionFailure =
    std::variant<SaveTrainingSessionDatabaseError, SaveTrainingSessionDuckDbSamplesError>;

/// Opens a sample store when a required sample write finds none registered.
using SampleStoreOpener =
    std::function<QCoro::Task<std::shared_ptr<samplestore::AbstractDuckDbService>>()>;

/// Stores a session: in one transaction the session's old rows go and its new rows are
/// inserted; then its samples replace the stored ones in the sample store (when one is open).
/// A session read back from storage is saved with its original instants.
class SaveTrainingSessionUseCase final
{
public:
    SaveTrainingSessionUseCase(database::TavroloDatabase &database,
                               runtime::ServiceRegistry &registry,
                               SampleStoreOpener openSampleStore = {});

    QCoro::Task<result::Result<void, SaveTrainingSessionFailure>>
    call(SaveTrainingSessionParams params);

    /// The session under `forcedId`: sub-sessions and laps get ids from their start times and
    /// the current time, all pointing to the new id.
    [[nodiscard]] static TrainingSession withForcedId(const TrainingSession &session,
                                                      const QString &forcedId);

private:
    QCoro::Task<std::shared_ptr<samplestore::AbstractDuckDbService>> sampleStore(bool required);

    database::TavroloDatabase &m_database;
    runtime::ServiceRegistry &m_registry;
    SampleStoreOpener m_openSampleStore;
};

} // namespace tavrolo::training
