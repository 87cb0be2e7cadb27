/*
 * Stores heart-rate days as rows of source code, microseconds since the epoch and bpm, and reads
 * such rows back as samples. The public coroutines check the store, build a job as a std::function
 * and await the service, which runs it with a Connection. A failed read is logged as a warning and
 * gives an empty result, while a failed write is logged as an error and rethrown.
 */
#include "data/samplestore/period/hr_samples.h"

#include "common/local_calendar.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/integration_codes.h"
#include "data/samplestore/period/period_sample_table.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/sample_store_lookup.h"
#include "data/samplestore/sample_time.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <limits>

namespace tavrolo::samplestore {

namespace {

using common::DateTime;

// getHrSamplesByDate selects rows by this code, while hrRows stores what sourceToInt returns, so
// the two must agree on the number.
constexpr int appleHealthCode = 4;

std::vector<PeriodRow> hrRows(const std::vector<ContinuousHrData> &days)
{
    // Counting first allows a single allocation: days with 3 and 2 readings reserve 5 rows.
    std::size_t count = 0;
    for (const ContinuousHrData &day : days) {
        count += day.data().size();
    }
    std::vector<PeriodRow> rows;
    rows.reserve(count);
    for (const ContinuousHrData &day : days) {
        // The source belongs to the whole day, so its code is looked up once and not per reading.
        const int source = sourceToInt(day.integration());
        for (const auto &[time, bpm] : day.data()) {
            rows.push_back({source, time.microsecondsSinceEpoch(), static_cast<double>(bpm)});
        }
    }
    return rows;
}

// A list of days can be non-empty and still hold no reading, so testing days.empty() would not be
// enough.
bool holdsSamples(const std::vector<ContinuousHrData> &days)
{
    return std::any_of(
        days.begin(), days.end(), [](const ContinuousHrData &day) { return !day.data().empty(); });
}

// The rows are built, and the days freed, on the store's thread: a month of 5-second samples
// would hold the window's thread for a tenth of a second.
std::function<void(Connection &)> upsertJob(std::vector<ContinuousHrData> days)
{
    // The lambda is mutable because it empties its captured days. The job is therefore good for
    // one run: a second call would find no days and write no rows.
    return [days = std::move(days)](Connection &connection) mutable {
        std::vector<PeriodRow> rows = hrRows(days);
        // Swapping with a temporary releases the memory before the upsert starts, so days and rows
        // are not both held during the write; clear() would keep the vector's capacity.
        std::vector<ContinuousHrData>().swap(days);
        (void)upsertPeriodRows(connection, hrSampleTable, std::move(rows));
    };
}

std::function<std::vector<PeriodRow>(Connection &)>
rangeJob(int source, std::int64_t startUs, std::int64_t endUs, QString tag)
{
    // The captures are copies, so the job does not depend on the caller's variables when it runs
    // on another thread.
    return [source, startUs, endUs, tag = std::move(tag)](Connection &connection) {
        // Started inside the job, the timer measures the read itself and not the wait until the
        // service runs the job.
        QElapsedTimer timer;
        timer.start();
        std::vector<PeriodRow> rows =
            readPeriodRows(connection, hrSampleTable, source, startUs, endUs);
        printReadTiming(tag, timer.elapsed(), rows.size());
        return rows;
    };
}

HrSample toSample(const PeriodRow &row)
{
    HrSample sample{intToSource(row.source),
                    DateTime::fromMicrosecondsSinceEpoch(row.timeUs, true),
                    std::nullopt};
    // A null value stays nullopt, so it can be told from a real 0. The cast drops the fraction:
    // 72.9 becomes 72.
    if (row.value) {
        sample.hr = static_cast<int>(*row.value);
    }
    return sample;
}

// Call it only from within a catch block, since std::current_exception() is null elsewhere.
void logFailure(const QString &message)
{
    logging::getLogger().warning(message
                                 + runtime::describeError(std::current_exception()).message);
}

// The parameters are taken by value so that the coroutine frame owns them while it is suspended.
QCoro::Task<void> writeHrDays(std::shared_ptr<AbstractDuckDbService> service,
                              std::vector<ContinuousHrData> days,
                              QString failureMessage)
{
    try {
        co_await service->executeInTransaction(upsertJob(std::move(days)));
    } catch (...) {
        logging::getLogger().error(failureMessage,
                                   runtime::describeError(std::current_exception()).message);
        throw;
    }
}

} // namespace

QCoro::Task<std::map<DateTime, std::vector<HrSample>>>
getHrSamplesByDate(std::shared_ptr<AbstractDuckDbService> service, DateTime start, DateTime end)
{
    std::map<DateTime, std::vector<HrSample>> days;
    if (!isOpenSampleStore(service)) {
        co_return days;
    }
    std::vector<PeriodRow> rows;
    try {
        rows = co_await service->executeWithConnection(rangeJob(appleHealthCode,
                                                                start.microsecondsSinceEpoch(),
                                                                end.microsecondsSinceEpoch(),
                                                                QStringLiteral("[HR Batch]")));
    } catch (...) {
        logFailure(QStringLiteral("DuckDB batch query failed: "));
        co_return days;
    }
    // A year holds a hundred thousand samples: the zone is asked once a week, not per sample.
    common::LocalCalendar calendar;
    std::int64_t lastDayNumber = std::numeric_limits<std::int64_t>::min();
    std::vector<HrSample> *day = nullptr;
    for (const PeriodRow &row : rows) {
        // The day is counted in local time, although toSample returns the instant in UTC. Readings
        // at 23:59 and 00:01 local time thus fall under two keys, whatever their UTC dates.
        const std::int64_t dayNumber =
            calendar.dayNumber(DateTime::fromMicrosecondsSinceEpoch(row.timeUs, false));
        // The map is searched only when the day changes. The kept pointer stays valid because
        // inserting into a std::map does not move its existing values.
        if (!day || dayNumber != lastDayNumber) {
            day = &days[calendar.localMidnight(dayNumber)];
            lastDayNumber = dayNumber;
        }
        day->push_back(toSample(row));
    }
    co_return days;
}

QCoro::Task<std::vector<HrSample>> getHrSamplesForRange(
    std::shared_ptr<AbstractDuckDbService> service, DateTime start, DateTime end, QString source)
{
    std::vector<HrSample> samples;
    if (!isOpenSampleStore(service)) {
        co_return samples;
    }
    std::vector<PeriodRow> rows;
    try {
        rows = co_await service->executeWithConnection(rangeJob(sourceToInt(source),
                                                                start.microsecondsSinceEpoch(),
                                                                end.microsecondsSinceEpoch(),
                                                                QStringLiteral("[HR Samples]")));
    } catch (...) {
        logFailure(QStringLiteral("DuckDB HR query failed: "));
        co_return samples;
    }
    samples.reserve(rows.size());
    for (const PeriodRow &row : rows) {
        samples.push_back(toSample(row));
    }
    co_return samples;
}

QCoro::Task<void> saveHrSamples(std::shared_ptr<AbstractDuckDbService> service,
                                std::vector<ContinuousHrData> days)
{
    // This test must precede the store check: the other way round, saving nothing to a closed
    // store would throw.
    if (!holdsSamples(days)) {
        co_return;
    }
    if (!isOpenSampleStore(service)) {
        throw SampleStoreStateError("DuckDB is unavailable; HR samples cannot be stored");
    }
    co_await writeHrDays(
        std::move(service), std::move(days), QStringLiteral("Failed to save HR samples to DuckDB"));
}

QCoro::Task<void> saveContinuousHrSamples(std::shared_ptr<AbstractDuckDbService> service,
                                          std::vector<ContinuousHrData> days)
{
    // Only the missing store is passed over in silence; a write that fails on an open store still
    // reaches the caller through writeHrDays.
    if (!isOpenSampleStore(service)) {
        co_return;
    }
    if (!holdsSamples(days)) {
        co_return;
    }
    co_await writeHrDays(std::move(service),
                         std::move(days),
                         QStringLiteral("Failed to save continuous HR samples to DuckDB"));
}

} // namespace tavrolo::samplestore
