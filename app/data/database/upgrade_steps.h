#pragma once

#include <span>
#include <vector>

namespace tavrolo::database {

enum class UpgradeOperationKind {
    /// Adds the named columns of the target snapshot's table, in order.
    AddColumns,
    /// Adds the named column of the target snapshot's table unless the file's table has it.
    AddColumnIfMissing,
    /// "ALTER TABLE t DROP COLUMN c" for each named column; their values are not kept.
    DropColumns,
    /// Creates the named tables of the target snapshot, in order.
    CreateTables,
    /// "DROP TABLE IF EXISTS" of the table.
    DropTableIfExists,
    /// Creates the target snapshot's declared indexes, in list order.
    CreateSnapshotIndexes,
    /// Rebuilds the table to its target-snapshot definition, keeping its rows, indexes and
    /// triggers.
    RebuildTable,
    /// A statement of its own, run as it stands.
    Statement,
};

struct UpgradeOperation
{
    UpgradeOperationKind kind;
    /// The table, or for CreateTables nothing (the tables are the names).
    const char *table = nullptr;
    std::vector<const char *> names = {};
    const char *sql = nullptr;
};

/// The step from `from` to from + 1: its operations in order.
struct UpgradeStep
{
    int from;
    std::vector<UpgradeOperation> operations;
};

/// The steps from 4 to 5 up to 43 to 44, in order.
[[nodiscard]] std::span<const UpgradeStep> upgradeSteps();

/// The three indexes of the zone-revision references, made by the step into 39 and right
/// after a new file is created (no snapshot lists them).
[[nodiscard]] std::span<const char *const> zoneRevisionIndexStatements();

} // namespace tavrolo::database
