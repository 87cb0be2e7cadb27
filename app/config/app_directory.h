#pragma once

#include <QString>

namespace tavrolo::config {

/// The application folder: by default the folder "tavrolo" in the user's documents folder.
/// Does not create it.
[[nodiscard]] QString tavroloAppDirectory();

/// Replaces the application folder (tests, a custom storage location). An empty path
/// restores the default.
void setTavroloAppDirectoryOverride(const QString &path);

/// The database file "tavrolo.sqlite" and the sample store "tavrolo-duckdb.duckdb" in the
/// application folder.
[[nodiscard]] QString databaseFilePath();
[[nodiscard]] QString sampleStoreFilePath();

} // namespace tavrolo::config
