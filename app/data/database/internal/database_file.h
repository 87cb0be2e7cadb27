#pragma once

#include <QString>

namespace tavrolo::database::internal {

/// The opening steps before any connection exists: makes the application folder and an empty
/// file when missing, checks the file can be written and sets the write-ahead log on it.
/// Returns the file's path; throws DatabaseException when the file cannot be written.
[[nodiscard]] QString prepareDatabaseFile(const QString &folder, const QString &fileName);

} // namespace tavrolo::database::internal
