#pragma once

#include "data/samplestore/column_spec.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {

class Connection;

/// One of the narrow day-long tables keyed by (source, timestamp): hr_samples, met_samples,
/// step_samples. The SQL is fixed per table; every value is bound or appended.
struct PeriodSampleTable
{
    /// Source code, timestamp, value.
    std::array<ColumnSpec, 3> columns;
    /// Reads appended_data; a later save of the same (source, instant) replaces the value.
    const char *upsertSql;
    /// Parameters: source code, start (inclusive), end (exclusive). Gives source, time, value.
    const char *rangeSql;
    /// The value column is NOT NULL: a value that does not fit drops its row.
    bool valueRequired;
};

extern const PeriodSampleTable hrSampleTable;
extern const PeriodSampleTable metSampleTable;
extern const PeriodSampleTable stepSampleTable;

struct PeriodRow
{
    int source = 0;
    std::int64_t timeUs = 0;
    std::optional<double> value;
};

/// Upserts the rows (one (source, instant) once: the last of the list wins). Returns the rows
/// dropped because a required value did not fit its column.
std::size_t upsertPeriodRows(Connection &connection,
                             const PeriodSampleTable &table,
                             std::vector<PeriodRow> rows);

/// The rows of one source with start <= timestamp < end, in time order.
[[nodiscard]] std::vector<PeriodRow> readPeriodRows(Connection &connection,
                                                    const PeriodSampleTable &table,
                                                    int source,
                                                    std::int64_t startUs,
                                                    std::int64_t endUs);

/// The readers' timing line on standard output: "<tag> DuckDB: <ms>ms (<rows> samples)".
void printReadTiming(const QString &tag, qint64 milliseconds, std::size_t rows);

} // namespace tavrolo::samplestore
