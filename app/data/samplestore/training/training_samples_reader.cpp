/*
 * Reads the samples of chosen training sessions back from DuckDB, either as per-session series or
 * reduced to the lowest heart rate. Both coroutines first check the service, reopen a closed store
 * and return early for an empty id list, then hand the service a job to run with a connection. The
 * series job builds one SQL text for all sessions, and the same query description tells the chunk
 * copier at which result position each stored column arrived. Rows come back chunk by chunk,
 * sorted by session and time, and are appended to the entry of their session. Failures inside a
 * job are logged and rethrown to the caller.
 */
#include "data/samplestore/training/training_samples_reader.h"

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/training/training_samples.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QElapsedTimer>

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace tavrolo::samplestore {

namespace {

// Marks a stored column that the query did not select. Zero could not serve, as it is a real
// result position (the session id).
constexpr std::size_t noColumn = static_cast<std::size_t>(-1);

/// The query text (column names only from the table above) and where each stored column
/// landed in the result.
struct SelectQuery
{
    std::string sql;
    // Indexed by stored column, holding the position in the result. If only heart rate is
    // requested, its entry is 2 and all others stay noColumn.
    std::array<std::size_t, trainingColumnCount> resultIndex{};
    // Counts stored columns, not requested channels, so a position adds two. It only feeds the
    // label of the timing line.
    std::size_t valueColumnCount = 0;
};

// The session id and the timestamp are always result columns 0 and 1, which ChunkCopier relies on.
// Requesting heart rate and position moves next from 2 to 5 and gives a valueColumnCount of 3.
SelectQuery buildQuery(const std::set<SampleColumn> &columns)
{
    SelectQuery query;
    query.resultIndex.fill(noColumn);
    query.sql = "SELECT sm.sqlite_session_id, ts.timestamp";
    std::size_t next = 2;
    const auto select = [&](TrainingColumn column) {
        query.sql += ", ts.";
        query.sql += trainingColumnSpecs[static_cast<std::size_t>(column)].name;
        query.resultIndex[static_cast<std::size_t>(column)] = next++;
    };
    for (const SampleColumn column : columns) { // std::set: enumeration order
        select(trainingColumn(column));
        // The second column must directly follow its first only in the SELECT text; readers find
        // both through resultIndex.
        if (common::hasSecondColumn(common::sampleChannelSpec(column))) {
            select(secondTrainingColumn(column));
        }
    }
    query.valueColumnCount = next - 2;
    // Sorting by session keeps the rows of one id together, so readSamples looks an id up once per
    // run, and sorting by timestamp makes each series grow in time order. The inner join drops
    // rows whose session has no mapping.
    query.sql += " FROM training_samples ts"
                 " INNER JOIN session_mapping sm ON ts.duckdb_session_id = sm.duckdb_session_id"
                 " WHERE list_contains(?, sm.sqlite_session_id)"
                 " ORDER BY sm.sqlite_session_id, ts.timestamp";
    return query;
}

// Fetch and processing times are sums over all chunks, while the query time is taken once.
struct Timings
{
    qint64 queryMs = 0;
    qint64 fetchMs = 0;
    qint64 processingMs = 0;
    std::size_t rows = 0;
};

/// Copies one chunk into the entries' series.
class ChunkCopier final
{
public:
    // Built anew for each chunk, because the views read that chunk's columns. Columns that were
    // not selected keep an empty optional.
    ChunkCopier(const SelectQuery &query, const DataChunk &chunk)
        : m_ids(chunk.column(0))
        , m_times(chunk.column(1))
    {
        for (std::size_t column = 0; column < trainingColumnCount; ++column) {
            if (query.resultIndex[column] != noColumn) {
                m_views[column].emplace(chunk.column(query.resultIndex[column]));
            }
        }
    }

    // A NULL cell appends nothing, so the series of one session can differ in length and must be
    // matched by time, not by index.
    void copyRow(std::size_t row, LapSamplesData &target) const
    {
        const std::int64_t time = m_times.timestampAt(row);
        using common::SampleChannel;
        // Heart rate is read as an integer and has its own path; copyNumber serves the channels
        // held as doubles.
        if (const ColumnView *hr = cell(SampleChannel::Hr, row)) {
            target.hrSamples.append(time, static_cast<int>(hr->int64At(row)));
        }
        copyNumber(SampleChannel::Altitude, row, time, target.altitudeSamples);
        copyNumber(SampleChannel::Distance, row, time, target.distanceSamples);
        copyNumber(SampleChannel::Speed, row, time, target.speedSamples);
        copyNumber(SampleChannel::Cadence, row, time, target.cadenceSamples);
        copyNumber(SampleChannel::Power, row, time, target.powerSamples);
        const ColumnView *latitude = cell(trainingColumn(SampleChannel::Position), row);
        const ColumnView *longitude = cell(secondTrainingColumn(SampleChannel::Position), row);
        // A point needs both halves: a row with a latitude but a NULL longitude adds no position.
        if (latitude && longitude) {
            target.positionSamples.append(
                time, GeoPoint{latitude->numberAt(row), longitude->numberAt(row)});
        }
    }

    [[nodiscard]] std::string_view idAt(std::size_t row) const { return m_ids.textAt(row); }

private:
    [[nodiscard]] const ColumnView *cell(common::SampleChannel channel, std::size_t row) const
    {
        return cell(trainingColumn(channel), row);
    }

    // Returns null both for a column that was not selected and for a NULL value, so callers need a
    // single check for the two cases.
    [[nodiscard]] const ColumnView *cell(TrainingColumn column, std::size_t row) const
    {
        const std::optional<ColumnView> &view = m_views[static_cast<std::size_t>(column)];
        if (!view || view->isNull(row)) {
            return nullptr;
        }
        return &*view;
    }

    void copyNumber(common::SampleChannel channel,
                    std::size_t row,
                    std::int64_t time,
                    SampleSeries<double> &series) const
    {
        if (const ColumnView *value = cell(channel, row)) {
            series.append(time, value->numberAt(row));
        }
    }

    std::array<std::optional<ColumnView>, trainingColumnCount> m_views;
    ColumnView m_ids;
    ColumnView m_times;
};

// Creates the entries from the requested ids before querying, which is why a session without rows
// still appears, with empty series.
std::vector<SessionSamples> readSamples(Connection &connection,
                                        const QStringList &sessionIds,
                                        const SelectQuery &query,
                                        Timings &timings)
{
    std::vector<SessionSamples> entries;
    std::unordered_map<std::string, std::size_t> indexById;
    for (const QString &id : sessionIds) {
        // The emplace fails for a repeated id, so the ids a, b, a give a index 0 and b index 1 and
        // no third entry. Entries do not grow after this loop, which keeps the target pointers
        // below valid.
        if (indexById.emplace(id.toStdString(), entries.size()).second) {
            entries.push_back({id, {}});
        }
    }
    QElapsedTimer timer;
    timer.start();
    PreparedStatement statement = connection.prepare(query.sql.c_str());
    statement.bindTextList(1, std::vector<QString>(sessionIds.begin(), sessionIds.end()));
    QueryResult result = statement.execute();
    // Each restart returns the time elapsed and starts over, so the query, fetch and processing
    // figures never overlap.
    timings.queryMs = timer.restart();
    for (;;) {
        DataChunk chunk = result.nextChunk();
        timings.fetchMs += timer.restart();
        // An invalid chunk ends the result; the time spent on that last fetch is still counted.
        if (!chunk.isValid()) {
            break;
        }
        const ChunkCopier copier(query, chunk);
        // Declared per chunk because it views text of the current chunk. A session that continues
        // in the next chunk is simply looked up again.
        std::string_view lastId;
        LapSamplesData *target = nullptr;
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            const std::string_view id = copier.idAt(row);
            // The null check forces a lookup on the first row, and again on every row that follows
            // one whose id was not found.
            if (target == nullptr || id != lastId) {
                const auto found = indexById.find(std::string(id));
                target = found != indexById.end() ? &entries[found->second].samples : nullptr;
                lastId = id;
                if (target == nullptr) {
                    continue;
                }
            }
            copier.copyRow(row, *target);
        }
        // Counts the rows fetched, including those skipped for lack of an entry.
        timings.rows += chunk.size();
        timings.processingMs += timer.restart();
    }
    return entries;
}

void printTimings(const QString &label, const Timings &timings)
{
    const QByteArray line = QStringLiteral("[%1] Query: %2ms, Fetch: %3ms, Processing: %4ms, "
                                           "Rows: %5\n")
                                .arg(label)
                                .arg(timings.queryMs)
                                .arg(timings.fetchMs)
                                .arg(timings.processingMs)
                                .arg(timings.rows)
                                .toUtf8();
    std::fputs(line.constData(), stdout);
    // Flushed so that the line shows at once even when standard output is buffered.
    std::fflush(stdout);
}

// Makes one attempt. The cause of a failure goes to the log only; the caller gets a
// SampleStoreStateError instead. The service is taken by reference, so the awaiting caller must
// hold its shared pointer until this finishes.
QCoro::Task<void> reopenIfClosed(AbstractDuckDbService &service)
{
    if (service.isInitialized()) {
        co_return;
    }
    // The logger is looked up after each suspension: the process logger may be replaced meanwhile.
    logging::getLogger().debug(
        QStringLiteral("DuckDB not initialized, attempting to reinitialize..."));
    try {
        co_await service.initialize();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to reinitialize DuckDB"),
                                   runtime::describeError(std::current_exception()).message);
        throw SampleStoreStateError("DuckDB is not initialized and failed to reinitialize");
    }
    logging::getLogger().debug(QStringLiteral("DuckDB reinitialization successful"));
}

// The job owns all it needs and refers to nothing in the coroutine that made it. Sharing the query
// keeps copies of the std::function from copying the SQL text and index table.
std::function<std::vector<SessionSamples>(Connection &)>
readJob(QStringList sessionIds, std::shared_ptr<const SelectQuery> query, QString label)
{
    return [sessionIds = std::move(sessionIds), query = std::move(query), label = std::move(label)](
               Connection &connection) {
        Timings timings;
        std::vector<SessionSamples> entries = readSamples(connection, sessionIds, *query, timings);
        printTimings(label, timings);
        return entries;
    };
}

} // namespace

QCoro::Task<std::vector<SessionSamples>>
getSessionSamplesFromDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                            QStringList sessionIds,
                            std::set<SampleColumn> columns)
{
    if (!service) {
        throw SampleStoreStateError("DuckDB is not initialized");
    }
    co_await reopenIfClosed(*service);
    // Checked after the reopening, so even an empty list throws when the store cannot be opened.
    if (sessionIds.isEmpty()) {
        co_return std::vector<SessionSamples>{};
    }
    std::shared_ptr<const SelectQuery> query =
        std::make_shared<const SelectQuery>(buildQuery(columns));
    // Must be built before the job is made, since sessionIds and query are moved from there.
    const QString label = QStringLiteral("Multiple Session Samples (%1 sessions, %2 columns)")
                              .arg(sessionIds.size())
                              .arg(query->valueColumnCount);
    try {
        co_return co_await service->executeWithConnection(
            readJob(std::move(sessionIds), std::move(query), label));
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to get multiple session samples from DuckDB"),
            runtime::describeError(std::current_exception()).message);
        throw;
    }
}

// Lets the database reduce the samples, so one row per session crosses over. The rows have no set
// order and sessions without a heart rate are absent, so callers must match by id, not by position
// in their list. An id listed twice still yields one pair.
QCoro::Task<std::vector<std::pair<QString, std::int64_t>>>
getSessionMinimumHeartRatesFromDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                      QStringList sessionIds)
{
    if (!service) {
        throw SampleStoreStateError("DuckDB is not initialized");
    }
    co_await reopenIfClosed(*service);
    if (sessionIds.isEmpty()) {
        co_return std::vector<std::pair<QString, std::int64_t>>{};
    }
    const auto read = [ids = std::move(sessionIds)](Connection &connection) {
        PreparedStatement statement = connection.prepare(
            "SELECT sm.sqlite_session_id, MIN(ts.hr) FROM training_samples ts"
            " INNER JOIN session_mapping sm ON ts.duckdb_session_id = sm.duckdb_session_id"
            " WHERE list_contains(?, sm.sqlite_session_id) AND ts.hr IS NOT NULL"
            " GROUP BY sm.sqlite_session_id");
        statement.bindTextList(1, std::vector<QString>(ids.begin(), ids.end()));
        QueryResult result = statement.execute();
        std::vector<std::pair<QString, std::int64_t>> minimums;
        for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
            const ColumnView id = chunk.column(0);
            // Needs no null check: the query leaves out NULL heart rates, so every group has a
            // minimum.
            const ColumnView lowest = chunk.column(1);
            for (std::size_t row = 0; row < chunk.size(); ++row) {
                const std::string_view text = id.textAt(row);
                // Copies the text into a QString, as the view refers to a chunk that the loop is
                // about to replace.
                minimums.emplace_back(
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    lowest.int64At(row));
            }
        }
        return minimums;
    };
    try {
        co_return co_await service->executeWithConnection(read);
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to get the sessions' lowest heart rates from DuckDB"),
            runtime::describeError(std::current_exception()).message);
        throw;
    }
}

} // namespace tavrolo::samplestore
