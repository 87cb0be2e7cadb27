#include "data/samplestore/migrations.h"

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/job_log.h"
#include "runtime/tasks.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace tavrolo::samplestore {

namespace {

constexpr const char *createMigrationTable = R"sql(
CREATE TABLE IF NOT EXISTS schema_migrations (
    version INTEGER PRIMARY KEY,
    name VARCHAR NOT NULL,
    applied_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP
))sql";

constexpr const char *createAllTables = R"sql(
CREATE TABLE IF NOT EXISTS schema_migrations (
    version INTEGER PRIMARY KEY,
    name VARCHAR NOT NULL,
    applied_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
CREATE SEQUENCE IF NOT EXISTS session_id_seq START 1;
CREATE SEQUENCE IF NOT EXISTS activity_id_seq START 1;
CREATE SEQUENCE IF NOT EXISTS sleep_id_seq START 1;
CREATE TABLE IF NOT EXISTS session_mapping (
    duckdb_session_id INTEGER PRIMARY KEY,
    sqlite_session_id VARCHAR NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS training_samples (
    duckdb_session_id INTEGER NOT NULL,
    timestamp TIMESTAMP NOT NULL,
    hr UTINYINT,
    altitude REAL,
    latitude DOUBLE,
    longitude DOUBLE,
    distance REAL,
    speed REAL,
    cadence USMALLINT,
    power USMALLINT,
    rr_interval REAL,
    steps INTEGER,
    active_energy REAL,
    effort_score REAL,
    estimated_effort_score REAL,
    physical_effort REAL,
    PRIMARY KEY (duckdb_session_id, timestamp)
);
CREATE TABLE IF NOT EXISTS activity_mapping (
    duckdb_activity_id INTEGER PRIMARY KEY,
    source UTINYINT NOT NULL,
    sqlite_activity_id VARCHAR NOT NULL,
    UNIQUE (source, sqlite_activity_id)
);
CREATE TABLE IF NOT EXISTS activity_samples (
    duckdb_activity_id INTEGER NOT NULL,
    timestamp TIMESTAMP NOT NULL,
    met REAL,
    activity_class UTINYINT,
    steps USMALLINT,
    zone_index UTINYINT,
    zone_duration INTEGER,
    hr UTINYINT,
    PRIMARY KEY (duckdb_activity_id, timestamp)
);
CREATE TABLE IF NOT EXISTS sleep_mapping (
    duckdb_sleep_id INTEGER PRIMARY KEY,
    source UTINYINT NOT NULL,
    sqlite_sleep_id VARCHAR NOT NULL,
    UNIQUE (source, sqlite_sleep_id)
);
CREATE TABLE IF NOT EXISTS sleep_samples (
    duckdb_sleep_id INTEGER NOT NULL,
    timestamp TIMESTAMP NOT NULL,
    hr UTINYINT,
    hrv USMALLINT,
    breathing_rate REAL,
    sleep_phase UTINYINT,
    spo2 UTINYINT,
    stress UTINYINT,
    movement REAL,
    PRIMARY KEY (duckdb_sleep_id, timestamp)
);
CREATE TABLE IF NOT EXISTS generic_period_samples (
    timestamp TIMESTAMP NOT NULL,
    value REAL NOT NULL,
    type UTINYINT NOT NULL,
    integration UTINYINT NOT NULL,
    PRIMARY KEY (type, integration, timestamp)
);
CREATE TABLE IF NOT EXISTS hr_samples (
    source UTINYINT NOT NULL,
    timestamp TIMESTAMP NOT NULL,
    hr UTINYINT NOT NULL,
    PRIMARY KEY (source, timestamp)
);
CREATE TABLE IF NOT EXISTS met_samples (
    integration UTINYINT NOT NULL,
    timestamp TIMESTAMP NOT NULL,
    met REAL NOT NULL,
    PRIMARY KEY (integration, timestamp)
);
CREATE TABLE IF NOT EXISTS step_samples (
    integration UTINYINT NOT NULL,
    timestamp TIMESTAMP NOT NULL,
    steps USMALLINT NOT NULL,
    PRIMARY KEY (integration, timestamp)
);
)sql";

// Files made by an early version of migration 1 carry idx_training_time; DuckDB refuses to
// alter a table that has an index, so the column additions drop it first (migration 8 drops
// it anyway).
constexpr const char *addRunningColumns = R"sql(
DROP INDEX IF EXISTS idx_training_time;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS running_stride_length REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS running_ground_contact_time REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS running_vertical_oscillation REAL;
)sql";

constexpr const char *addCyclingColumns = R"sql(
DROP INDEX IF EXISTS idx_training_time;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS stance_time_balance REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS left_right_balance REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS left_torque_effectiveness REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS right_torque_effectiveness REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS left_pedal_smoothness REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS right_pedal_smoothness REAL;
)sql";

// The writer keeps one row per session and instant by itself (a session's rows are replaced
// in one transaction, its instants merged first), so the key index only cost: it made up about
// four fifths of the file and most of a save's time. The rows move to a table without it, in
// key order.
constexpr const char *dropTrainingSamplesKey = R"sql(
CREATE TABLE training_samples_unkeyed AS
SELECT * FROM training_samples ORDER BY duckdb_session_id, timestamp;
ALTER TABLE training_samples_unkeyed ALTER COLUMN duckdb_session_id SET NOT NULL;
ALTER TABLE training_samples_unkeyed ALTER COLUMN timestamp SET NOT NULL;
DROP TABLE training_samples;
ALTER TABLE training_samples_unkeyed RENAME TO training_samples;
)sql";

// A route's points are only ever replaced whole (deleted and appended with sequences 0..n-1 in
// one transaction), so the key index only slowed a save: deleting and re-inserting its entries
// took most of the time. The rows move to a table without it, in key order.
constexpr const char *dropRoutePointsKey = R"sql(
CREATE TABLE route_points_unkeyed AS
SELECT * FROM route_points ORDER BY route_id, sequence;
ALTER TABLE route_points_unkeyed ALTER COLUMN route_id SET NOT NULL;
ALTER TABLE route_points_unkeyed ALTER COLUMN sequence SET NOT NULL;
ALTER TABLE route_points_unkeyed ALTER COLUMN latitude SET NOT NULL;
ALTER TABLE route_points_unkeyed ALTER COLUMN longitude SET NOT NULL;
DROP TABLE route_points;
ALTER TABLE route_points_unkeyed RENAME TO route_points;
)sql";

// A save's rows wait here, one row per session in a compact encoding, until enough have gathered
// to be merged into training_samples in one bulk append (staged_training_samples.h).
constexpr const char *createTrainingSamplesStaged = R"sql(
CREATE TABLE IF NOT EXISTS training_samples_staged (
    duckdb_session_id INTEGER NOT NULL,
    replaces UTINYINT NOT NULL,
    row_count INTEGER NOT NULL,
    rows BLOB NOT NULL
);
)sql";

// The effort of each session per 15 minutes, kept by the writer beside its samples, so that daily
// efforts over years read a few rows per session instead of every sample.
constexpr const char *createTrainingEffortBuckets = R"sql(
CREATE TABLE IF NOT EXISTS training_effort_buckets (
    duckdb_session_id INTEGER NOT NULL,
    bucket_start TIMESTAMP NOT NULL,
    first_at TIMESTAMP NOT NULL,
    last_at TIMESTAMP NOT NULL,
    previous_score DOUBLE,
    effort DOUBLE NOT NULL
);
)sql";

// The last staging order of the side file merged into the tables, written by the merge's own
// transaction.
constexpr const char *createTrainingStagingMark = R"sql(
CREATE TABLE IF NOT EXISTS training_staging_mark (merged_up_to BIGINT NOT NULL);
INSERT INTO training_staging_mark SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM training_staging_mark);
)sql";

constexpr DuckDBMigration builtIn[] = {
    {1, "create_all_tables", createAllTables},
    {2, "hr_samples_hr_nullable", "ALTER TABLE hr_samples ALTER COLUMN hr DROP NOT NULL;"},
    {3,
     "create_route_points_table",
     R"sql(
CREATE TABLE IF NOT EXISTS route_points (
    route_id VARCHAR NOT NULL,
    sequence INTEGER NOT NULL,
    latitude DOUBLE NOT NULL,
    longitude DOUBLE NOT NULL,
    elevation DOUBLE,
    distance_from_start DOUBLE,
    PRIMARY KEY (route_id, sequence)
);
)sql"},
    {4, "add_running_biomechanics_columns", addRunningColumns},
    {5, "add_cycling_biomechanics_columns", addCyclingColumns},
    {6,
     "drop_redundant_indexes",
     R"sql(
DROP INDEX IF EXISTS idx_route_points_route_id;
DROP INDEX IF EXISTS idx_hr_source;
DROP INDEX IF EXISTS idx_met_integration;
DROP INDEX IF EXISTS idx_steps_integration;
DROP INDEX IF EXISTS idx_activity_mapping_source;
)sql"},
    {7,
     "drop_generic_period_type_integration_index",
     "DROP INDEX IF EXISTS idx_generic_period_type_integration;"},
    {8,
     "drop_timestamp_indexes",
     R"sql(
DROP INDEX IF EXISTS idx_training_time;
DROP INDEX IF EXISTS idx_activity_time;
DROP INDEX IF EXISTS idx_sleep_time;
DROP INDEX IF EXISTS idx_generic_period_time;
DROP INDEX IF EXISTS idx_hr_time;
DROP INDEX IF EXISTS idx_met_time;
DROP INDEX IF EXISTS idx_steps_time;
)sql"},
    {9, "drop_training_samples_key", dropTrainingSamplesKey},
    {10, "drop_route_points_key", dropRoutePointsKey},
    {11, "create_training_samples_staged", createTrainingSamplesStaged},
    {12, "create_training_effort_buckets", createTrainingEffortBuckets},
    {13, "fill_training_effort_buckets", fillEffortBucketsSql},
    {14, "create_training_staging_mark", createTrainingStagingMark},
};

QString versionList(const std::set<int> &versions)
{
    QStringList parts;
    for (const int version : versions) {
        parts << QString::number(version);
    }
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

void applyMigration(Connection &connection, const DuckDBMigration &migration)
{
    connection.execute("BEGIN TRANSACTION");
    try {
        connection.execute(migration.sql);
        connection
            .prepare("INSERT INTO schema_migrations (version, name, applied_at) "
                     "VALUES (?, ?, CURRENT_TIMESTAMP)")
            .bindInt64(1, migration.version)
            .bindText(2, QString::fromUtf8(migration.name))
            .execute();
        connection.execute("COMMIT");
    } catch (...) {
        try {
            connection.execute("ROLLBACK");
        } catch (...) {
            // The first error is the one that matters.
        }
        throw;
    }
}

} // namespace

std::span<const DuckDBMigration> builtInMigrations()
{
    return builtIn;
}

std::set<int> appliedMigrationVersions(Connection &connection)
{
    std::set<int> versions;
    try {
        QueryResult result = connection.query("SELECT version FROM schema_migrations");
        for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
            const ColumnView column = chunk.column(0);
            for (std::size_t row = 0; row < chunk.size(); ++row) {
                if (!column.isNull(row)) {
                    versions.insert(static_cast<int>(column.int64At(row)));
                }
            }
        }
    } catch (...) {
        // An unreadable table counts as no migration applied: every step is idempotent.
        versions.clear();
    }
    return versions;
}

void runMigrations(Connection &connection, JobLog &log, std::span<const DuckDBMigration> migrations)
{
    connection.execute(createMigrationTable);
    const std::set<int> applied = appliedMigrationVersions(connection);
    std::vector<DuckDBMigration> pending;
    for (const DuckDBMigration &migration : migrations) {
        if (!applied.contains(migration.version)) {
            pending.push_back(migration);
        }
    }
    std::sort(pending.begin(), pending.end(), [](const auto &a, const auto &b) {
        return a.version < b.version;
    });
    if (pending.empty()) {
        return;
    }
    log.info(QStringLiteral("Running %1 DuckDB migrations (already applied: %2)")
                 .arg(pending.size())
                 .arg(versionList(applied)));
    for (const DuckDBMigration &migration : pending) {
        const QString name = QString::fromUtf8(migration.name);
        log.debug(QStringLiteral("Applying migration %1: %2").arg(migration.version).arg(name));
        try {
            applyMigration(connection, migration);
        } catch (...) {
            log.error(
                QStringLiteral("Failed to apply migration %1: %2").arg(migration.version).arg(name),
                runtime::describeError(std::current_exception()).message);
            throw;
        }
        log.info(QStringLiteral("Migration %1 applied successfully").arg(migration.version));
    }
    log.info(QStringLiteral("DuckDB schema updated (applied versions: %1)")
                 .arg(versionList(appliedMigrationVersions(connection))));
}

} // namespace tavrolo::samplestore
