#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace tavrolo::training {

class TrainingSession;

/// A write aimed at a session that is not stored.
class SessionNotFoundError final : public std::runtime_error
{
public:
    explicit SessionNotFoundError(const QString &sessionId);
};

struct SaveSessionOptions
{
    bool requireDuckDbSamples = false;
    bool shouldOverride = false;
};

/// Stores a session through the registered SaveTrainingSessionUseCase (or one made over
/// `database` for this call). Throws the error that stopped the save.
QCoro::Task<void> saveTrainingSession(database::TavroloDatabase &database,
                                      runtime::ServiceRegistry &registry,
                                      TrainingSession session,
                                      SaveSessionOptions options = {});

/// Stores a copy of the session under a new id (a trimmed copy, for example).
QCoro::Task<void> saveTrainingSessionWithId(database::TavroloDatabase &database,
                                            runtime::ServiceRegistry &registry,
                                            TrainingSession session,
                                            QString id);

/// Writes only the notes column of the stored session `sessionId`; samples, scores and every
/// other column stay as stored. Throws the database's error, and SessionNotFoundError when no
/// row has that id.
QCoro::Task<void>
updateTrainingSessionNotes(database::TavroloDatabase &database, QString sessionId, QString notes);

/// Deletes a session's rows in one transaction (an unknown id deletes nothing), then its
/// samples from the sample store when one is open. Throws the database's error, and the
/// sample store's without deleting anything when that store did not open at start-up.
QCoro::Task<void> deleteTrainingSession(database::TavroloDatabase &database,
                                        runtime::ServiceRegistry &registry,
                                        QString sessionId);

} // namespace tavrolo::training
