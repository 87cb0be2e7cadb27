#pragma once

#include "features/training/data/save_training_session_use_case.h"

#include <QString>

#include <exception>

namespace tavrolo::training {

// The failures a save reports, each logged as it is made.

/// Logged as "SaveTrainingSessionUseCase: failed to save session".
[[nodiscard]] SaveTrainingSessionFailure databaseFailure(std::exception_ptr error);
/// Logged as the failed sample write of the session.
[[nodiscard]] SaveTrainingSessionFailure samplesFailure(const QString &sessionId,
                                                        std::exception_ptr error);
/// An error carrying the message.
[[nodiscard]] std::exception_ptr errorWithMessage(const QString &message);

} // namespace tavrolo::training
