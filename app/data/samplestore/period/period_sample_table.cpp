/*
 * Saves and reads the narrow sample tables through one shared pair of functions, with a
 * PeriodSampleTable constant supplying the columns and SQL that differ per table. A save sorts the
 * rows, thins them to one per key, hands them to a ChunkAppender and lets the table's upsert
 * statement merge them. A read binds the range statement and decodes its result chunk by chunk.
 * Both directions rely on the column order source, timestamp, value, so the column list, the SQL
 * and the numeric indexes must change together.
 */
#include "data/samplestore/period/period_sample_table.h"

#include "data/samplestore/chunk_appender.h"
#include "data/samplestore/duckdb_connection.h"

#include <algorithm>
#include <cstdio>

namespace tavrolo::samplestore {

// The value is not required here, so a row without an hr is still written and, on a conflict,
// replaces the stored hr by NULL.
const PeriodSampleTable hrSampleTable{
    {{{"source", ColumnKind::UTinyInt},
      {"timestamp", ColumnKind::Timestamp},
      {"hr", ColumnKind::UTinyInt}}},
    "INSERT INTO hr_samples (source, timestamp, hr) SELECT source, timestamp, hr "
    "FROM appended_data ON CONFLICT (source, timestamp) DO UPDATE SET hr = EXCLUDED.hr",
    "SELECT source, timestamp, hr FROM hr_samples "
    "WHERE source = ? AND timestamp >= ? AND timestamp < ? ORDER BY timestamp",
    false};

const PeriodSampleTable metSampleTable{
    {{{"integration", ColumnKind::UTinyInt},
      {"timestamp", ColumnKind::Timestamp},
      {"met", ColumnKind::Real}}},
    "INSERT INTO met_samples (integration, timestamp, met) SELECT integration, timestamp, met "
    "FROM appended_data ON CONFLICT (integration, timestamp) DO UPDATE SET met = EXCLUDED.met",
    "SELECT integration, timestamp, met FROM met_samples "
    "WHERE integration = ? AND timestamp >= ? AND timestamp < ? ORDER BY timestamp",
    true};

// The steps column holds 0 to 65535. As the value is required, a row with 70000 or -1 steps is
// dropped and counted by upsertPeriodRows.
const PeriodSampleTable stepSampleTable{
    {{{"integration", ColumnKind::UTinyInt},
      {"timestamp", ColumnKind::Timestamp},
      {"steps", ColumnKind::USmallInt}}},
    "INSERT INTO step_samples (integration, timestamp, steps) "
    "SELECT integration, timestamp, steps FROM appended_data "
    "ON CONFLICT (integration, timestamp) DO UPDATE SET steps = EXCLUDED.steps",
    "SELECT integration, timestamp, steps FROM step_samples "
    "WHERE integration = ? AND timestamp >= ? AND timestamp < ? ORDER BY timestamp",
    true};

namespace {

/// Sorted by instant, then source; one row per (source, instant), the last given one. One
/// upsert statement cannot update the same row twice, so duplicates must go first. Rows mostly
/// come in that order already: they are then left where they are, and the duplicates go in
/// place, without a copy of the rows.
void sortAndKeepLast(std::vector<PeriodRow> &rows)
{
    const auto before = [](const PeriodRow &a, const PeriodRow &b) {
        return a.timeUs != b.timeUs ? a.timeUs < b.timeUs : a.source < b.source;
    };
    if (!std::is_sorted(rows.begin(), rows.end(), before)) {
        // The sort must be stable: rows with equal keys keep their given order, which is what lets
        // the last one win below.
        std::stable_sort(rows.begin(), rows.end(), before);
    }
    std::size_t kept = 0;
    // kept never runs ahead of the row being read, so no unread row is overwritten. Keys A, A, B
    // with values 1, 2, 3: A=1 is kept, A=2 replaces it, B moves to index 1, and the resize leaves
    // two rows.
    for (const PeriodRow &row : rows) {
        if (kept > 0 && rows[kept - 1].timeUs == row.timeUs
            && rows[kept - 1].source == row.source) {
            rows[kept - 1] = row;
        } else {
            rows[kept++] = row;
        }
    }
    rows.resize(kept);
}

} // namespace

std::size_t upsertPeriodRows(Connection &connection,
                             const PeriodSampleTable &table,
                             std::vector<PeriodRow> rows)
{
    // Duplicates go before the value check, so when the last row of a key has an unfit value,
    // nothing is written for that key, even if an earlier one would fit.
    sortAndKeepLast(rows);
    const ColumnKind valueKind = table.columns[2].kind;
    // Counts rows refused for their value, not duplicates: five rows with one duplicate and one
    // unfit value give 1.
    std::size_t dropped = 0;
    ChunkAppender appender(connection, table.columns, table.upsertSql);
    for (const PeriodRow &row : rows) {
        // The test for a missing value comes first, so the dereference after it only sees a
        // present one.
        if (table.valueRequired && (!row.value || !valueFitsColumn(valueKind, *row.value))) {
            ++dropped;
            continue;
        }
        appender.beginRow();
        appender.setInteger(0, row.source);
        appender.setTimestamp(1, row.timeUs);
        if (row.value) {
            appender.setNumber(2, *row.value);
        }
        appender.endRow();
    }
    appender.finish();
    return dropped;
}

std::vector<PeriodRow> readPeriodRows(Connection &connection,
                                      const PeriodSampleTable &table,
                                      int source,
                                      std::int64_t startUs,
                                      std::int64_t endUs)
{
    PreparedStatement statement = connection.prepare(table.rangeSql);
    // Parameters count from 1, result columns from 0. A sample exactly at endUs is left out, so
    // back-to-back ranges do not return it twice.
    statement.bindInt64(1, source).bindTimestamp(2, startUs).bindTimestamp(3, endUs);
    QueryResult result = statement.execute();
    std::vector<PeriodRow> rows;
    for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
        const ColumnView sources = chunk.column(0);
        const ColumnView times = chunk.column(1);
        const ColumnView values = chunk.column(2);
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            PeriodRow stored{static_cast<int>(sources.int64At(row)), times.timestampAt(row), {}};
            // A NULL stays an empty optional, which keeps "no value" apart from a stored 0.
            if (!values.isNull(row)) {
                stored.value = values.numberAt(row);
            }
            rows.push_back(stored);
        }
    }
    return rows;
}

void printReadTiming(const QString &tag, qint64 milliseconds, std::size_t rows)
{
    const QByteArray line = QStringLiteral("%1 DuckDB: %2ms (%3 samples)\n")
                                .arg(tag)
                                .arg(milliseconds)
                                .arg(rows)
                                .toUtf8();
    std::fputs(line.constData(), stdout);
    // Flushed so that the line appears at once even when standard output is a buffered pipe.
    std::fflush(stdout);
}

} // namespace tavrolo::samplestore
