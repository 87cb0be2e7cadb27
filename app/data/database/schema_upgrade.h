#pragma once

#include <QString>

namespace tavrolo::database {

class Session;

/// The oldest stored version the upgrade steps start from.
inline constexpr int oldestUpgradableVersion = 4;

/// Brings a file from `from` to `to` one step at a time. Each step and its stored version
/// run in one transaction, so a failed step leaves the file at the version before it and a
/// later opening retries it. Before the first step the file is copied aside
/// ("<file>.pre-v<from>.bak"). Throws DatabaseStateError for a downgrade and
/// std::invalid_argument ("Unknown migration from N") for a version without steps.
void runMigrationSteps(Session &session, int from, int to);

/// The indexes a new file gets right after its tables.
void createZoneRevisionIndexes(Session &session);

/// The copy made before upgrading the database file at `databasePath` from `from`.
[[nodiscard]] QString preUpgradeCopyPath(const QString &databasePath, int from);

} // namespace tavrolo::database
