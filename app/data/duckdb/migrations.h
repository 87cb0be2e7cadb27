#pragma once

#include <set>
#include <span>

namespace tavrolo::samplestore {

class Connection;
class JobLog;

/// One forward-only schema step; the SQL is a fixed script of one or more statements.
struct DuckDBMigration
{
    int version;
    const char *name;
    const char *sql;
};

/// The migrations that bring a store file to the current schema (version 9), in ascending
/// version order.
[[nodiscard]] std::span<const DuckDBMigration> builtInMigrations();

/// Applies the migrations whose version is not yet recorded in "schema_migrations", in
/// ascending order, each with its record in one transaction. Stops at the first failure and
/// rethrows it.
void runMigrations(Connection &connection,
                   JobLog &log,
                   std::span<const DuckDBMigration> migrations = builtInMigrations());

/// The recorded versions; empty when the table cannot be read.
[[nodiscard]] std::set<int> appliedMigrationVersions(Connection &connection);

} // namespace tavrolo::samplestore
