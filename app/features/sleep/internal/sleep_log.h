#pragma once

#include "logging/log_level.h"

#include <QString>

#include <optional>

namespace tavrolo::sleep::internal {

/// Writes a line to the application log. The mappers and parsers also run on worker threads,
/// where the log may not be written: there the line is handed to the application's thread.
void sleepLog(logging::LogLevel level,
              const QString &message,
              const std::optional<QString> &error = std::nullopt);

} // namespace tavrolo::sleep::internal
