/*
 * Turns an exception pointer into the failure value a save returns, logging its message on the
 * way, and can wrap a plain message in such a pointer when no exception was thrown.
 */
#include "features/training/data/internal/save_failures.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::training {

SaveTrainingSessionFailure databaseFailure(std::exception_ptr error)
{
    logging::getLogger().error(QStringLiteral("SaveTrainingSessionUseCase: failed to save session"),
                               runtime::errorMessage(error));
    // Moved only here, after the log call above has read the message from it.
    return SaveTrainingSessionDatabaseError{std::move(error)};
}

SaveTrainingSessionFailure samplesFailure(const QString &sessionId, std::exception_ptr error)
{
    logging::getLogger().error(
        QStringLiteral("Failed to save samples to DuckDB for session %1").arg(sessionId),
        runtime::errorMessage(error));
    return SaveTrainingSessionDuckDbSamplesError{std::move(error)};
}

std::exception_ptr errorWithMessage(const QString &message)
{
    return std::make_exception_ptr(std::runtime_error(message.toStdString()));
}

} // namespace tavrolo::training
