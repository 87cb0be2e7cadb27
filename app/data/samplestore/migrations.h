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

/// The migrations that bring a store file to the current schema (version 13), in ascending
/// version order.
[[nodiscard]] std::span<const DuckDBMigration> builtInMigrations();

/// Fills "training_effort_buckets" from the stored training samples: what the upgrade of a store
/// made before the buckets existed runs (the writer computes the same buckets at save).
inline constexpr const char *fillEffortBucketsSql = R"sql(
INSERT INTO training_effort_buckets
SELECT duckdb_session_id, time_bucket(INTERVAL 15 MINUTE, timestamp) AS bucket_start,
       min(timestamp), max(timestamp), first(previous ORDER BY timestamp),
       sum(CASE WHEN previous IS NULL OR score < previous THEN score ELSE score - previous END)
FROM (SELECT duckdb_session_id, timestamp, CAST(effort_score AS DOUBLE) AS score,
             lag(CAST(effort_score AS DOUBLE))
                 OVER (PARTITION BY duckdb_session_id ORDER BY timestamp) AS previous
      FROM training_samples WHERE effort_score IS NOT NULL)
GROUP BY duckdb_session_id, bucket_start;
)sql";

/// Applies the migrations whose version is not yet recorded in "schema_migrations", in
/// ascending order, each with its record in one transaction. Stops at the first failure and
/// rethrows it.
void runMigrations(Connection &connection,
                   JobLog &log,
                   std::span<const DuckDBMigration> migrations = builtInMigrations());

/// The recorded versions; empty when the table cannot be read.
[[nodiscard]] std::set<int> appliedMigrationVersions(Connection &connection);

} // namespace tavrolo::samplestore
