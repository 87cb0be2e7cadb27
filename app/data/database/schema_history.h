#pragma once

#include <span>

namespace tavrolo::database::schema_history {

/// The first schema version with snapshots; a version-4 file is brought to it first.
inline constexpr int oldestSnapshotVersion = 5;
/// The current schema version: the newest snapshot.
inline constexpr int newestSnapshotVersion = 45;
/// The last version of an entry the newest snapshot still holds: a new version changes only
/// the entries it ends, not every current one.
inline constexpr int stillHeld = newestSnapshotVersion;
/// The first version whose definitions are written in the newer notation (one text of
/// nullability, default and constraints); older ones quote names in checks and write
/// "REFERENCES t (id)".
inline constexpr int newerNotationVersion = 28;

/// One column of a table over the versions that hold it. `definition` is the column's
/// nullability, default and constraints as one text ("NOT NULL REFERENCES devices(id)").
/// A column that moved between versions has one entry per place.
struct HistoryColumn
{
    const char *name;
    const char *sqlType;
    const char *definition;
    int firstVersion;
    int lastVersion;
};

/// A table constraint ("PRIMARY KEY(id)"); one without versions holds for the whole table.
struct HistoryConstraint
{
    const char *text;
    int firstVersion = 0;
    int lastVersion = 1000;
};

/// Every column a table ever had, in the order of its latest definition: leaving out the
/// columns a version lacks gives that version's column order.
struct HistoryTable
{
    const char *name;
    int firstVersion;
    int lastVersion;
    std::span<const HistoryColumn> columns;
    std::span<const HistoryConstraint> constraints;
};

/// A place in the snapshots' table order, for the versions it applies to.
struct ListedTable
{
    const char *name;
    int firstVersion = 0;
    int lastVersion = 1000;
};

/// A declared index: part of the snapshots of the versions given.
struct HistoryIndex
{
    const char *name;
    const char *statement;
    int firstVersion;
    int lastVersion;
};

[[nodiscard]] std::span<const HistoryTable> trainingTables();
[[nodiscard]] std::span<const HistoryTable> planningTables();
[[nodiscard]] std::span<const HistoryTable> ouraPolarTables();
[[nodiscard]] std::span<const HistoryTable> garminAppleIntervalsTables();

/// The order in which snapshots list their tables.
[[nodiscard]] std::span<const ListedTable> tableOrder();
/// The declared indexes, in list order after the tables.
[[nodiscard]] std::span<const HistoryIndex> indexes();

/// The table of that name (any version), or nullptr.
[[nodiscard]] const HistoryTable *findTable(const char *name);

} // namespace tavrolo::database::schema_history
