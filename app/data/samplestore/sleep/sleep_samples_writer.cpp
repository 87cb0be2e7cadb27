/*
 * Turns the series texts of Oura, Garmin and Polar into a write batch and stores it in one
 * transaction. Each builder runs readSeries per series, which names the column and lets a parser
 * fill it, so all texts are read before the store is touched. The job then clears the named
 * columns of the sleep, upserts the new rows and deletes rows left without a value, in that order.
 * The batch is shared as const with the job and does not change once it is handed over.
 */
#include "data/samplestore/sleep/sleep_samples_writer.h"

#include "data/samplestore/chunk_appender.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/job_log.h"
#include "data/samplestore/mapping/id_mapping.h"
#include "data/samplestore/sleep/sleep_series_parsers.h"
#include "logging/log_manager.h"

#include <functional>
#include <string>

namespace tavrolo::samplestore {

namespace {

using namespace sleep_parsers;
using SleepColumn = SleepSampleColumn;

/// Names the column and lets the parser fill it, when the series was given.
template<typename Parse>
void readSeries(SleepSampleWriteBatch &batch,
                SleepColumn column,
                const std::optional<QString> &text,
                Parse parse)
{
    // Absent and empty differ: an absent series keeps its column out of the batch, while an empty
    // text names the column without values, and the save then only clears it.
    if (!text) {
        return;
    }
    batch.replaceColumn(column);
    parse(*text, batch.series(column));
}

// The layout of an appended row. The upsert copies it with SELECT *, which goes by position, so
// this order has to match the columns of sleep_samples.
std::vector<ColumnSpec> sleepAppendedColumns()
{
    std::vector<ColumnSpec> columns = {{"duckdb_sleep_id", ColumnKind::Integer},
                                       {"timestamp", ColumnKind::Timestamp}};
    columns.insert(columns.end(), sleepColumnSpecs.begin(), sleepColumnSpecs.end());
    return columns;
}

const char *columnName(SleepColumn column)
{
    return sleepColumnSpecs[static_cast<std::size_t>(column)].name;
}

/// The upsert of the batch's rows: only the batch's columns of existing rows change. Column
/// names come from the column table only.
std::string upsertSql(const std::vector<SleepColumn> &columns)
{
    // For Hr and Hrv the statement ends in "SET hr = EXCLUDED.hr, hrv = EXCLUDED.hrv". An empty
    // list would leave SET without an assignment; saveSleepSampleBatch returns early for a batch
    // without columns.
    std::string sql = "INSERT INTO sleep_samples SELECT * FROM appended_data "
                      "ON CONFLICT (duckdb_sleep_id, timestamp) DO UPDATE SET ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string name = columnName(columns[i]);
        sql += (i > 0 ? ", " : "") + name + " = EXCLUDED." + name;
    }
    return sql;
}

// Empties the column in every row of the sleep. The upsert only reaches instants in the new
// series, so an old hr at an instant the new series lacks would otherwise remain.
void clearColumn(Connection &connection, SleepColumn column, std::int64_t storeId)
{
    const std::string sql = std::string("UPDATE sleep_samples SET ") + columnName(column)
                            + " = NULL WHERE duckdb_sleep_id = ?";
    connection.prepare(sql.c_str()).bindInt64(1, storeId).execute();
}

// Runs within the transaction of saveSleepSampleBatch, so a failure in a later step also undoes
// the clearing.
void writeBatch(Connection &connection, const SleepSampleWriteBatch &batch)
{
    // Resolved first because each statement below addresses the sleep by this id, not by source
    // and provider id.
    const std::int64_t storeId =
        getOrCreateDuckDbSleepId(connection, batch.key().source, batch.key().id);
    for (const SleepColumn column : batch.columns()) {
        clearColumn(connection, column, storeId);
    }
    // Passes all seven series, including those the batch does not name. For existing rows the SET
    // list keeps the unnamed columns as they are.
    const WideRows rows = WideRows::fromColumns(batch.allSeries());
    // With only empty series there is nothing to append, and the clearing above is the whole
    // change.
    if (!rows.empty()) {
        const std::vector<ColumnSpec> columns = sleepAppendedColumns();
        const std::string sql = upsertSql(batch.columns());
        ChunkAppender appender(connection, columns, sql.c_str());
        const std::size_t rejected = appendWideRows(appender, storeId, rows);
        appender.finish();
        // A value outside its column's type does not fail the save. A heart rate of 300, for
        // example, is beyond the 0 to 255 of an unsigned tiny integer.
        if (rejected > 0) {
            connection.log().debug(
                QStringLiteral("[SampleStore] Sleep %1: %2 values did not fit their columns and "
                               "were stored as NULL")
                    .arg(batch.key().toString())
                    .arg(rejected));
        }
    }
    // Comes last, because clearing empties rows the upsert may fill again, and rejected values can
    // leave new rows empty. The condition must list every value column: a row whose only value is
    // in an unlisted column would be deleted.
    connection
        .prepare("DELETE FROM sleep_samples WHERE duckdb_sleep_id = ? AND hr IS NULL "
                 "AND hrv IS NULL AND breathing_rate IS NULL AND sleep_phase IS NULL "
                 "AND spo2 IS NULL AND stress IS NULL AND movement IS NULL")
        .bindInt64(1, storeId)
        .execute();
}

// std::function needs a copyable closure; the shared pointer makes such a copy cheap, as the
// series are not copied with it.
std::function<void(Connection &)> writeJob(std::shared_ptr<const SleepSampleWriteBatch> batch)
{
    return [batch = std::move(batch)](Connection &connection) { writeBatch(connection, *batch); };
}

void requireOpenStore(const std::shared_ptr<AbstractDuckDbService> &service)
{
    // Set only when the store cannot be used, so the log and the exception carry the same text.
    const char *problem = nullptr;
    if (!service) {
        problem = "DuckDB is not registered; sleep series cannot be stored";
    } else if (!service->isInitialized()) {
        problem = "DuckDB is not initialized; sleep series cannot be stored";
    }
    if (problem != nullptr) {
        logging::getLogger().warning(QString::fromUtf8(problem));
        throw SleepSamplesStorageUnavailableException(problem);
    }
}

} // namespace

// The lambdas may capture series by reference because readSeries calls them before it returns.
SleepSampleWriteBatch ouraSleepSampleBatch(const OuraSleepSeries &series)
{
    SleepSampleWriteBatch batch({QStringLiteral("oura"), series.sleepId});
    readSeries(
        batch, SleepColumn::Hr, series.heartRate, [&](const QString &text, ColumnValues &out) {
            parseOuraIntSeries(series.heartRateInterval,
                               QStringLiteral("heart rate"),
                               text,
                               series.heartRateStart,
                               out);
        });
    readSeries(batch, SleepColumn::Hrv, series.hrv, [&](const QString &text, ColumnValues &out) {
        parseOuraIntSeries(series.hrvInterval, QStringLiteral("HRV"), text, series.hrvStart, out);
    });
    readSeries(
        batch, SleepColumn::Movement, series.movement, [&](const QString &text, ColumnValues &out) {
            // Movement falls back to the heart rate start when there is no bedtime start; with
            // neither, a non-empty text throws.
            parseOuraMovementSeries(
                text, series.bedtimeStart ? series.bedtimeStart : series.heartRateStart, out);
        });
    readSeries(
        batch, SleepColumn::SleepPhase, series.phases, [&](const QString &text, ColumnValues &out) {
            // No fallback here: phases need bedtimeStart itself.
            parseOuraPhases(text, series.bedtimeStart, out);
        });
    return batch;
}

SleepSampleWriteBatch garminSleepSampleBatch(const GarminSleepSeries &series)
{
    SleepSampleWriteBatch batch({QStringLiteral("garmin"), series.summaryId});
    // Makes a parser for one label. The name is captured by value because the outer call has
    // already returned when the parser runs; start serves keys that are offsets in seconds.
    const auto intSeries = [&series](const char16_t *name) {
        return [&series, name](const QString &text, ColumnValues &out) {
            parseGarminIntSeries(text, QString::fromUtf16(name), series.start, out);
        };
    };
    readSeries(batch, SleepColumn::Hrv, series.hrv, intSeries(u"HRV"));
    readSeries(batch, SleepColumn::Stress, series.stress, intSeries(u"stress"));
    readSeries(batch, SleepColumn::Hr, series.heartRate, intSeries(u"heart rate"));
    readSeries(batch,
               SleepColumn::SleepPhase,
               series.sleepLevels,
               [&](const QString &text, auto &out) { parseGarminPhases(text, series.start, out); });
    readSeries(batch, SleepColumn::Spo2, series.spo2, intSeries(u"SpO2"));
    readSeries(
        batch,
        SleepColumn::BreathingRate,
        series.breathingRate,
        [&](const QString &text, auto &out) { parseGarminBreathing(text, series.start, out); });
    return batch;
}

SleepSampleWriteBatch polarSleepSampleBatch(const PolarSleepSeries &series)
{
    SleepSampleWriteBatch batch({QStringLiteral("polar"), series.date});
    // No start time is involved, since Polar's keys are absolute milliseconds.
    const auto intSeries = [](const char16_t *label) {
        return [label](const QString &text, ColumnValues &out) {
            parseTimestampIntSeries(text, QString::fromUtf16(label), out);
        };
    };
    readSeries(batch, SleepColumn::Hr, series.heartRate, intSeries(u"Polar heart rate"));
    readSeries(batch, SleepColumn::Hrv, series.hrv, intSeries(u"Polar HRV"));
    readSeries(batch, SleepColumn::BreathingRate, series.breathingRate, parseTimestampDoubleSeries);
    // Codes are stored as any integer without a range check; on reading, those outside 0 to 4
    // become awake.
    readSeries(batch, SleepColumn::SleepPhase, series.hypnogram, intSeries(u"Polar hypnogram"));
    return batch;
}

QCoro::Task<void> saveSleepSampleBatch(std::shared_ptr<AbstractDuckDbService> service,
                                       SleepSampleWriteBatch batch)
{
    // Checked before the store, so a save without any series succeeds even when the service is
    // null or closed.
    if (!batch.hasChanges()) {
        co_return;
    }
    requireOpenStore(service);
    // The batch is moved into shared ownership, which the job keeps for as long as it exists.
    co_await service->executeInTransaction(
        writeJob(std::make_shared<const SleepSampleWriteBatch>(std::move(batch))));
}

QCoro::Task<void> saveOuraSleepSamples(std::shared_ptr<AbstractDuckDbService> service,
                                       OuraSleepSeries series)
{
    // The batch is an argument, so it is built before the save starts: an unreadable text throws
    // SleepSamplesFormatException even if the store is closed too.
    co_await saveSleepSampleBatch(std::move(service), ouraSleepSampleBatch(series));
}

QCoro::Task<void> saveGarminSleepSamples(std::shared_ptr<AbstractDuckDbService> service,
                                         GarminSleepSeries series)
{
    co_await saveSleepSampleBatch(std::move(service), garminSleepSampleBatch(series));
}

QCoro::Task<void> savePolarSleepSamples(std::shared_ptr<AbstractDuckDbService> service,
                                        PolarSleepSeries series)
{
    co_await saveSleepSampleBatch(std::move(service), polarSleepSampleBatch(series));
}

} // namespace tavrolo::samplestore
