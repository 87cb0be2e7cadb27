/*
 * Reads and writes step and MET samples with one shared pair of coroutines, readRange and save; a
 * PeriodKind supplies the table, the log texts and the rounding. Sample times and range bounds
 * both pass through wallClockMicros, so that they can be compared in the table. Failures of the
 * database work are logged as warnings and go no further: a read then returns no samples and a
 * save ends normally.
 */
#include "data/samplestore/period/met_step_samples.h"

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/integration_codes.h"
#include "data/samplestore/period/period_sample_table.h"
#include "data/samplestore/sample_time.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QElapsedTimer>

#include <cmath>
#include <functional>

namespace tavrolo::samplestore {

namespace {

using common::DateTime;

/// What differs between the MET and the step repository: the table and the texts.
struct PeriodKind
{
    // Jobs copy this pointer and not the table description, so the description must outlive them.
    const PeriodSampleTable *table;
    const char16_t *noun; // "step", "MET"
    const char16_t *readTag;
    // When set, toRows cuts the fraction off before writing.
    bool truncates;
};

// readRange and save keep a reference to their kind across suspension, so a kind must live as long
// as the program, as these constants do; a temporary would dangle.
const PeriodKind stepKind{&stepSampleTable, u"step", u"[Step Samples]", true};
const PeriodKind metKind{&metSampleTable, u"MET", u"[MET Samples]", false};

// Reads of both kinds are limited to this source code, whereas save stores rows under the code of
// each sample's own integration.
constexpr int polarCode = 0;

QString text(const char16_t *value)
{
    // Without a length, fromUtf16 reads up to the terminating zero, which the u"" literals supply.
    return QString::fromUtf16(value);
}

/// The store when it is open, else null; a missing store is logged.
std::shared_ptr<AbstractDuckDbService>
openPeriodStore(std::shared_ptr<AbstractDuckDbService> service)
{
    if (!service) {
        logging::getLogger().debug(QStringLiteral("DuckDB service not available"));
        return nullptr;
    }
    // A store that exists but is not initialized is treated like a missing one, only without the
    // log line above.
    return service->isInitialized() ? service : nullptr;
}

std::function<std::size_t(Connection &)> upsertJob(const PeriodKind &kind,
                                                   std::vector<PeriodRow> rows)
{
    const PeriodSampleTable *table = kind.table;
    // The rows are moved out of the capture, hence mutable, and the job can deliver them only
    // once.
    return [table, rows = std::move(rows)](Connection &connection) mutable {
        return upsertPeriodRows(connection, *table, std::move(rows));
    };
}

std::function<std::vector<PeriodRow>(Connection &)>
rangeJob(const PeriodKind &kind, std::int64_t startUs, std::int64_t endUs)
{
    const PeriodSampleTable *table = kind.table;
    const QString tag = text(kind.readTag);
    return [table, startUs, endUs, tag](Connection &connection) {
        QElapsedTimer timer;
        timer.start();
        std::vector<PeriodRow> rows = readPeriodRows(connection, *table, polarCode, startUs, endUs);
        printReadTiming(tag, timer.elapsed(), rows.size());
        return rows;
    };
}

std::vector<PeriodRow> toRows(const PeriodKind &kind, const std::vector<PeriodSample> &samples)
{
    std::vector<PeriodRow> rows;
    rows.reserve(samples.size());
    for (const PeriodSample &sample : samples) {
        // Truncation goes toward zero: 12.9 steps are stored as 12, while a MET value of 12.9
        // stays as it is.
        rows.push_back({sourceToInt(sample.integration),
                        wallClockMicros(sample.timestamp),
                        kind.truncates ? std::trunc(sample.value) : sample.value});
    }
    return rows;
}

QCoro::Task<std::vector<PeriodSample>> readRange(const PeriodKind &kind,
                                                 std::shared_ptr<AbstractDuckDbService> store,
                                                 DateTime start,
                                                 DateTime end)
{
    const auto service = openPeriodStore(std::move(store));
    std::vector<PeriodSample> samples;
    if (!service) {
        logging::getLogger().debug(
            QStringLiteral("DuckDB not available, would query SQLite instead"));
        co_return samples;
    }
    std::vector<PeriodRow> rows;
    try {
        // The bounds must be converted exactly as toRows converts sample times, or the range would
        // be shifted against the stored rows.
        rows = co_await service->executeWithConnection(
            rangeJob(kind, wallClockMicros(start), wallClockMicros(end)));
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("DuckDB %1 query failed: ").arg(text(kind.noun))
                                     + runtime::describeError(std::current_exception()).message);
        co_return samples;
    }
    samples.reserve(rows.size());
    for (const PeriodRow &row : rows) {
        // A null value is returned as 0.0, so callers cannot tell it from a stored zero.
        samples.push_back({intToSource(row.source),
                           DateTime::fromMicrosecondsSinceEpoch(row.timeUs, true),
                           row.value.value_or(0.0)});
    }
    co_return samples;
}

QCoro::Task<void> save(const PeriodKind &kind,
                       std::shared_ptr<AbstractDuckDbService> store,
                       std::vector<PeriodSample> samples)
{
    const QString noun = text(kind.noun);
    if (const auto service = openPeriodStore(std::move(store))) {
        std::vector<PeriodRow> rows = toRows(kind, samples);
        // Taken before the rows are moved into the job, because a moved-from vector no longer
        // tells the size.
        const std::size_t count = rows.size();
        try {
            // An empty batch opens no transaction.
            if (count > 0) {
                const std::size_t dropped =
                    co_await service->executeInTransaction(upsertJob(kind, std::move(rows)));
                // The upsert reports how many rows it dropped: 10 rows with 2 dropped are logged
                // as 8 saved.
                logging::getLogger().debug(
                    QStringLiteral("Saved %1 %2 samples to DuckDB").arg(count - dropped).arg(noun));
            }
        } catch (...) {
            // Not rethrown, so a caller that saves several kinds in turn goes on to the next one.
            logging::getLogger().warning(
                QStringLiteral("Failed to write %1 samples to DuckDB: ").arg(noun)
                + runtime::describeError(std::current_exception()).message);
        }
    }
    logging::getLogger().debug(QStringLiteral("Saved %1 samples").arg(noun));
}

} // namespace

QCoro::Task<std::vector<PeriodSample>>
getStepSamplesForRange(std::shared_ptr<AbstractDuckDbService> service, DateTime start, DateTime end)
{
    // This is a plain function that hands on the task of readRange, so it needs no coroutine frame
    // of its own.
    return readRange(stepKind, std::move(service), start, end);
}

QCoro::Task<std::vector<PeriodSample>>
getMetSamplesForRange(std::shared_ptr<AbstractDuckDbService> service, DateTime start, DateTime end)
{
    return readRange(metKind, std::move(service), start, end);
}

QCoro::Task<void> saveStepSamples(std::shared_ptr<AbstractDuckDbService> service,
                                  std::vector<PeriodSample> samples)
{
    return save(stepKind, std::move(service), std::move(samples));
}

QCoro::Task<void> saveMetSamples(std::shared_ptr<AbstractDuckDbService> service,
                                 std::vector<PeriodSample> samples)
{
    return save(metKind, std::move(service), std::move(samples));
}

} // namespace tavrolo::samplestore
