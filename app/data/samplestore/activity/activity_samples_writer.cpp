/*
 * Turns the activity series of three providers into batches of timed column values and makes
 * DuckDB hold exactly one such batch per record. The parsers place samples on a wall-clock axis in
 * microseconds and key them by time, so when two items fall on one instant the later one wins. The
 * save function passes the batch to the service as a job for one transaction. Inside it, writeDay
 * resolves the record's store id, merges the stored instants with the new rows and then deletes,
 * updates or appends. Both lists must ascend for that merge to work.
 */
#include "data/samplestore/activity/activity_samples_writer.h"

#include "data/samplestore/chunk_appender.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/json_object_entries.h"
#include "data/samplestore/mapping/id_mapping.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/sample_time.h"
#include "data/samplestore/series_text.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tavrolo::samplestore {

namespace {

using common::DateTime;
using Column = ActivitySampleColumn;

// Length of one class slot: the item at index 3 lies 900 seconds after the start of the series.
constexpr std::int64_t classSlotUs = 300 * microsPerSecond;

// Stored activity class codes by name; any other name is 0.
constexpr std::array<const char16_t *, 6> classNames = {
    u"rest", u"inactive", u"low", u"medium", u"high", u"non_wear"};

// Oura's class_5_min digits: 0 non-wear, 1 rest, 2 inactive, 3 low, 4 medium, 5 high.
constexpr std::array<int, 6> classCodeOfOuraDigit = {5, 0, 1, 2, 3, 4};

// The position in classNames is the stored code, so reordering that array would change the meaning
// of rows already written.
int classCode(QStringView name)
{
    // List items may carry spaces and capitals: splitting "rest, Low" at the comma leaves " Low",
    // which becomes "low" and gives code 2.
    const QString lower = name.trimmed().toString().toLower();
    for (std::size_t code = 0; code < classNames.size(); ++code) {
        if (lower == QStringView(classNames[code])) {
            return static_cast<int>(code);
        }
    }
    return 0;
}

bool isDigitString(QStringView text)
{
    // The empty check is needed because all_of is true for an empty range. The explicit bounds
    // accept ASCII digits only, so digitValue() later yields 0 to 9.
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Accepts both notations of the class series and picks one by whether the trimmed text is digits
// only. For "013" the codes are 5 at the start, 0 after 300 seconds and 2 after 600 seconds.
void readOuraClasses(const QString &text, std::int64_t startUs, ColumnValues &series)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (isDigitString(trimmed)) {
        for (qsizetype index = 0; index < trimmed.size(); ++index) {
            const auto digit = static_cast<std::size_t>(trimmed[index].digitValue());
            // Digits 6 to 9 have no entry in the table; the bounds check turns them into code 0
            // instead of reading past its end.
            const int code = digit < classCodeOfOuraDigit.size() ? classCodeOfOuraDigit[digit] : 0;
            series.insert_or_assign(startUs + index * classSlotUs, code);
        }
        // Without this return the digit string would also go through the name list below, and its
        // first slot would be overwritten.
        return;
    }
    if (text.isEmpty()) {
        return;
    }
    const auto items = QStringView(text).split(u',');
    for (qsizetype index = 0; index < items.size(); ++index) {
        series.insert_or_assign(startUs + index * classSlotUs, classCode(items[index]));
    }
}

// An item that does not parse is skipped but still uses up its index, so the values after it keep
// their own times.
void readOuraMet(const QString &text, double interval, std::int64_t startUs, ColumnValues &series)
{
    if (text.isEmpty()) {
        return;
    }
    const auto items = QStringView(text).split(u',');
    for (qsizetype index = 0; index < items.size(); ++index) {
        const auto value = parseSeriesReal(items[index]);
        // The offset is cut to whole seconds. With an interval of 60, index 2 lies at 120 seconds;
        // with 0.5, indexes 2 and 3 both lie at 1 second and the later value replaces the earlier.
        const auto offset = secondsToMicros(std::trunc(static_cast<double>(index) * interval));
        if (value && offset) {
            series.insert_or_assign(startUs + *offset, *value);
        }
    }
}

/// The items of a Polar list whose parts are all integers, `parts` of them.
std::vector<std::vector<std::int64_t>> polarItems(const QString &text, qsizetype parts)
{
    // With two parts expected, "1000;5,7,abc;3" yields only {1000, 5}: "7" has too few parts, and
    // "abc" does not parse. Callers can therefore index the parts without checking the size.
    std::vector<std::vector<std::int64_t>> items;
    if (text.isEmpty()) {
        return items;
    }
    for (const QStringView item : QStringView(text).split(u',')) {
        const auto texts = item.split(u';');
        if (texts.size() != parts) {
            continue;
        }
        std::vector<std::int64_t> values;
        for (const QStringView part : texts) {
            if (const auto value = parseSeriesInteger(part)) {
                values.push_back(*value);
            }
        }
        // Parts that failed to parse were not pushed, so a shorter list marks an item to drop as a
        // whole. Keeping it would shift the later parts into the wrong position.
        if (values.size() == static_cast<std::size_t>(parts)) {
            items.push_back(std::move(values));
        }
    }
    return items;
}

/// The stored wall-clock time of a Polar sample: the local time of its epoch milliseconds.
std::optional<std::int64_t> polarWallClock(std::int64_t millis)
{
    // Without a result from the conversion there is no usable time, and the caller skips that
    // sample.
    const auto micros = millisToMicros(millis);
    if (!micros) {
        return std::nullopt;
    }
    return wallClockMicros(DateTime::fromMicrosecondsSinceEpoch(*micros));
}

// A save replaces the stored day in place: instants that are gone are deleted, kept ones
// updated where a value changed and new ones appended. Deleting and re-inserting the same keys
// costs DuckDB's primary-key index several times what an update does, and a re-synced day
// mostly keeps its instants.
constexpr const char *incomingTable = "activity_samples_incoming";

// SQL for updating kept rows through a temporary table. The statements belong together and run in
// the order create, fill, update, drop.
struct KeptRowStatements
{
    std::string createIncoming;
    std::string update;
    std::string dropIncoming;
};

// Builds the column lists from activityColumnSpecs, so a column added there is copied, assigned
// and compared without touching the SQL here.
KeptRowStatements makeKeptRowStatements()
{
    std::string valueColumns;
    std::string assignments;
    std::string changes;
    for (const ColumnSpec &column : activityColumnSpecs) {
        const std::string name = column.name;
        // Taken before the name is appended, so the first column gets no comma. The same separator
        // serves the assignments, which grow in step.
        const std::string separator = valueColumns.empty() ? "" : ", ";
        valueColumns += separator + name;
        assignments += separator + name + " = incoming." + name;
        // IS DISTINCT FROM treats NULL as a comparable value: a change between NULL and a number
        // counts, while NULL against NULL does not. With <> such a change would be missed.
        changes += (changes.empty() ? "" : " OR ") + std::string("stored.") + name
                   + " IS DISTINCT FROM incoming." + name;
    }
    const std::string incoming = incomingTable;
    // LIMIT 0 copies the column names and types but no rows. The initializers follow the member
    // order of KeptRowStatements.
    return {
        "CREATE OR REPLACE TEMP TABLE " + incoming + " AS SELECT duckdb_activity_id, timestamp, "
            + valueColumns + " FROM activity_samples LIMIT 0",
        "UPDATE activity_samples AS stored SET " + assignments + " FROM " + incoming
            + " AS incoming WHERE stored.duckdb_activity_id = incoming.duckdb_activity_id"
              " AND stored.timestamp = incoming.timestamp AND ("
            + changes + ")",
        "DROP TABLE " + incoming,
    };
}

const KeptRowStatements &keptRowStatements()
{
    // Built on the first call and shared afterwards; C++ makes this initialization safe when
    // several threads arrive at once.
    static const KeptRowStatements statements = makeKeptRowStatements();
    return statements;
}

std::vector<ColumnSpec> activityAppendedColumns()
{
    // The two key columns come first and the value columns follow in the order of
    // activityColumnSpecs. The same list serves the main and the temporary table, which share
    // these names.
    std::vector<ColumnSpec> columns = {{"duckdb_activity_id", ColumnKind::Integer},
                                       {"timestamp", ColumnKind::Timestamp}};
    columns.insert(columns.end(), activityColumnSpecs.begin(), activityColumnSpecs.end());
    return columns;
}

/// The instants stored for the record, ascending.
std::vector<std::int64_t> storedInstants(Connection &connection, std::int64_t storeId)
{
    // The ORDER BY is required by splitDay, which walks the result once and never looks back.
    QueryResult result = connection
                             .prepare("SELECT timestamp FROM activity_samples"
                                      " WHERE duckdb_activity_id = ? ORDER BY timestamp")
                             .bindInt64(1, storeId)
                             .execute();
    std::vector<std::int64_t> instants;
    for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
        const ColumnView column = chunk.column(0);
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            instants.push_back(column.timestampAt(row));
        }
    }
    return instants;
}

/// The stored instants missing from the new rows, and the new rows split into those whose
/// instant is stored already and those that are new. Both sides ascend.
struct DaySplit
{
    std::vector<std::int64_t> gone;
    WideRows kept;
    WideRows added;
};

// Merges two ascending lists in one pass. With stored 10, 20, 30 and new rows at 20, 25, gone
// becomes 10, 30, kept holds 20 and added holds 25. If there are no new rows, every stored instant
// ends up in gone.
DaySplit splitDay(const std::vector<std::int64_t> &stored, const WideRows &rows)
{
    DaySplit split;
    std::vector<std::size_t> kept;
    std::vector<std::size_t> added;
    std::size_t next = 0;
    for (std::size_t row = 0; row < rows.times.size(); ++row) {
        // Stored instants smaller than the current row can't match a later row either, because the
        // rows ascend.
        while (next < stored.size() && stored[next] < rows.times[row]) {
            split.gone.push_back(stored[next++]);
        }
        const bool isStored = next < stored.size() && stored[next] == rows.times[row];
        (isStored ? kept : added).push_back(row);
        next += isStored ? 1 : 0;
    }
    // Whatever is left in the stored list lies after the last new row and so has no counterpart.
    split.gone.insert(
        split.gone.end(), stored.begin() + static_cast<std::ptrdiff_t>(next), stored.end());
    split.kept = rows.select(kept);
    split.added = rows.select(added);
    return split;
}

void appendRows(Connection &connection,
                const char *table,
                std::int64_t storeId,
                const WideRows &rows)
{
    const std::vector<ColumnSpec> columns = activityAppendedColumns();
    // The appender lives only for this call. Rows still in its chunk reach the table through
    // finish(), so leaving that out would lose them without an error.
    ChunkAppender appender(connection, table, columns);
    (void)appendWideRows(appender, storeId, rows);
    appender.finish();
}

// Needs to run inside a transaction, since a failure between the steps would otherwise leave a mix
// of old and new rows. The three parts of the split share no instant, so no step touches rows of
// another.
void writeDay(Connection &connection, const ActivitySampleWriteBatch &batch)
{
    const std::int64_t storeId =
        getOrCreateDuckDbActivityId(connection, batch.source, batch.recordId);
    const DaySplit split =
        splitDay(storedInstants(connection, storeId), WideRows::fromColumns(batch.series));
    if (!split.gone.empty()) {
        connection
            .prepare("DELETE FROM activity_samples WHERE duckdb_activity_id = ?"
                     " AND timestamp IN (SELECT unnest(?))")
            .bindInt64(1, storeId)
            .bindTimestampList(2, split.gone)
            .execute();
    }
    // The kept rows are loaded in bulk into the temporary table and applied by one UPDATE, which
    // skips rows without a changed value. Dropping the table at the end leaves the connection
    // without it.
    if (!split.kept.empty()) {
        const KeptRowStatements &statements = keptRowStatements();
        connection.execute(statements.createIncoming.c_str());
        appendRows(connection, incomingTable, storeId, split.kept);
        connection.execute(statements.update.c_str());
        connection.execute(statements.dropIncoming.c_str());
    }
    if (!split.added.empty()) {
        appendRows(connection, "activity_samples", storeId, split.added);
    }
}

std::function<void(Connection &)> writeJob(std::shared_ptr<const ActivitySampleWriteBatch> batch)
{
    // The job owns the batch through a shared pointer, so it stays alive until the job has run,
    // and copying the std::function does not copy the samples.
    return [batch = std::move(batch)](Connection &connection) { writeDay(connection, *batch); };
}

/// "Garmin", "Oura", "Polar" for the log lines.
QString providerName(const QString &source)
{
    // Only the first letter changes, "oura" to "Oura". The empty check matters because at(0) needs
    // at least one character.
    return source.isEmpty() ? source : source.at(0).toUpper() + source.mid(1);
}

} // namespace

// Adds each entry's offset to the day's wall-clock start. With a start of 1000000, a zone offset
// of 3600 and the entry "15": 62, the value 62 is stored at second 1003615. Text that is empty or
// can't be decoded gives a batch without samples.
ActivitySampleWriteBatch garminActivitySampleBatch(const GarminActivitySeries &series)
{
    ActivitySampleWriteBatch batch{QStringLiteral("garmin"), series.summaryId, {}};
    const QString &text = series.timeOffsetHeartRateSamples;
    if (text.isEmpty() || text == u"{}") {
        return batch;
    }
    const auto dayStart = secondsToMicros(static_cast<double>(series.startTimeInSeconds)
                                          + static_cast<double>(series.startTimeOffsetInSeconds));
    const auto entries = decodeJsonObjectEntries(text.toStdString());
    if (!dayStart || !entries) {
        return batch;
    }
    for (const auto &[key, value] : *entries) {
        const auto offset = parseSeriesInteger(QString::fromStdString(key));
        const auto offsetUs = offset ? secondsToMicros(static_cast<double>(*offset)) : std::nullopt;
        if (!offsetUs || !value.is_number()) {
            break; // the first malformed entry ends the series
        }
        // A fractional bpm is cut toward zero, so 61.9 is stored as 61.
        const double bpm = value.is_number_integer()
                               ? static_cast<double>(value.get<std::int64_t>())
                               : std::trunc(value.get<double>());
        batch[Column::Hr].insert_or_assign(*dayStart + *offsetUs, bpm);
    }
    return batch;
}

ActivitySampleWriteBatch ouraActivitySampleBatch(const OuraActivitySeries &series)
{
    ActivitySampleWriteBatch batch{QStringLiteral("oura"), series.id, {}};
    // Both series count from this one start. At the default interval of 60 seconds, every fifth
    // MET value falls on the instant of a class slot.
    const std::int64_t startUs = wallClockMicros(series.start);
    readOuraMet(series.met, series.metInterval, startUs, batch[Column::Met]);
    readOuraClasses(series.activityClasses, startUs, batch[Column::ActivityClass]);
    return batch;
}

// The day's ISO text serves as the record id, so saving the same day again replaces its earlier
// samples.
ActivitySampleWriteBatch polarActivitySampleBatch(const PolarActivitySeries &series)
{
    ActivitySampleWriteBatch batch{QStringLiteral("polar"), series.day.toIso8601String(), {}};
    for (const auto &item : polarItems(series.steps, 2)) {
        if (const auto time = polarWallClock(item[0])) {
            batch[Column::Steps].insert_or_assign(*time, static_cast<double>(item[1]));
        }
    }
    for (const auto &item : polarItems(series.zones, 3)) {
        if (const auto time = polarWallClock(item[0])) {
            // Zone and duration come from one item and share its instant, which keeps the pair
            // together in time.
            batch[Column::ZoneIndex].insert_or_assign(*time, static_cast<double>(item[1]));
            batch[Column::ZoneDuration].insert_or_assign(*time, static_cast<double>(item[2]));
        }
    }
    return batch;
}

QCoro::Task<void> saveActivitySampleBatch(std::shared_ptr<AbstractDuckDbService> service,
                                          ActivitySampleWriteBatch batch)
{
    if (!service) {
        logging::getLogger().debug(
            QStringLiteral("DuckDB service not registered - skipping activity samples write"));
        co_return;
    }
    if (!service->isInitialized()) {
        co_return;
    }
    // Read before the batch is moved into the job below, because the log messages in the handlers
    // still need it.
    const QString provider = providerName(batch.source);
    try {
        co_await service->executeInTransaction(
            writeJob(std::make_shared<const ActivitySampleWriteBatch>(std::move(batch))));
    } catch (const SampleStoreStateError &) {
        // The store closed under the write: the caller hears of it.
        logging::getLogger().error(QStringLiteral("Error saving %1 activity samples").arg(provider),
                                   runtime::describeError(std::current_exception()).message);
        // Only this kind of error leaves the function. Other failures end in the warning below, so
        // a caller can't tell them from a successful save.
        throw;
    } catch (...) {
        logging::getLogger().warning(
            QStringLiteral("Failed to write %1 samples to DuckDB: ").arg(provider)
            + runtime::describeError(std::current_exception()).message);
    }
}

QCoro::Task<void> saveGarminActivitySamples(std::shared_ptr<AbstractDuckDbService> service,
                                            GarminActivitySeries series)
{
    // The batch is built before the callee checks the service and outside its try block, so an
    // exception from the conversion goes straight to the caller.
    co_await saveActivitySampleBatch(std::move(service), garminActivitySampleBatch(series));
}

QCoro::Task<void> saveOuraActivitySamples(std::shared_ptr<AbstractDuckDbService> service,
                                          OuraActivitySeries series)
{
    co_await saveActivitySampleBatch(std::move(service), ouraActivitySampleBatch(series));
}

QCoro::Task<void> savePolarActivitySamples(std::shared_ptr<AbstractDuckDbService> service,
                                           PolarActivitySeries series)
{
    co_await saveActivitySampleBatch(std::move(service), polarActivitySampleBatch(series));
}

} // namespace tavrolo::samplestore
