/*
 * Loads samples from the sample store and converts them to the training model, keyed by session
 * id. Both queries first get an open store through one helper, which logs and returns null when
 * there is none, and they turn read errors into a log entry. An empty result can therefore mean no
 * data, no store or a failed read, and only the log tells these apart.
 */
#include "features/training/data/queries/get_training_samples.h"

#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_lookup.h"
#include "data/samplestore/training/training_samples_reader.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <memory>
#include <vector>

namespace tavrolo::training {

namespace {

// Times and values are parallel columns: the value at index i belongs to the time at index i, so
// neither may be filtered or reordered alone. Building the vector from a range converts each
// element from In to Out.
template<typename Out, typename In>
TimeSeries<Out> toSeries(const samplestore::SampleSeries<In> &series)
{
    std::vector<Out> values(series.values.begin(), series.values.end());
    return TimeSeries<Out>::fromColumns(series.timesUs, std::move(values), true);
}

PositionSeries toPositions(const samplestore::SampleSeries<samplestore::GeoPoint> &series)
{
    std::vector<Coordinate> values;
    values.reserve(series.size());
    for (const samplestore::GeoPoint &point : series.values) {
        // The braces fill Coordinate by position, so latitude has to come first.
        values.push_back({point.latitude, point.longitude});
    }
    return PositionSeries::fromColumns(series.timesUs, std::move(values), true);
}

// Heart rate and steps become 64-bit integers, positions become coordinates and the other series
// become doubles. Designated initializers must follow the order in which the fields are declared.
TrainingSamplesData toSamplesData(const samplestore::LapSamplesData &s)
{
    return TrainingSamplesData(TrainingSamplesDataFields{
        .hrSamples = toSeries<std::int64_t>(s.hrSamples),
        .altitudeSamples = toSeries<double>(s.altitudeSamples),
        .positionSamples = toPositions(s.positionSamples),
        .distanceSamples = toSeries<double>(s.distanceSamples),
        .speedSamples = toSeries<double>(s.speedSamples),
        .stepSamples = toSeries<std::int64_t>(s.stepSamples),
        .activeEnergySamples = toSeries<double>(s.activeEnergySamples),
        .cadenceSamples = toSeries<double>(s.cadenceSamples),
        .powerSamples = toSeries<double>(s.powerSamples),
    });
}

// Works only on its argument and touches no shared state, which lets getTrainingSamples run it on
// a worker thread. If a session id occurs twice, the later entry replaces the earlier one.
SamplesBySession samplesBySession(const std::vector<samplestore::SessionSamples> &loaded)
{
    SamplesBySession converted;
    for (const samplestore::SessionSamples &entry : loaded) {
        converted.insert(entry.sessionId, toSamplesData(entry.samples));
    }
    return converted;
}

/// The registered sample store when it is open; else none, with a warning under `caller`.
std::shared_ptr<samplestore::AbstractDuckDbService>
openSampleStore(runtime::ServiceRegistry &registry, const QString &caller)
{
    const auto store = samplestore::registeredSampleStore(registry);
    if (!store) {
        logging::getLogger().warning(u'[' + caller
                                     + QStringLiteral("] DuckDB service not registered, no "
                                                      "training samples available"));
        return nullptr;
    }
    // A store that is registered but not yet open is handled like a missing one, so callers have a
    // single null check to make.
    if (!store->isInitialized()) {
        logging::getLogger().warning(
            u'[' + caller
            + QStringLiteral("] DuckDB not initialized, no training samples available"));
        return nullptr;
    }
    return store;
}

} // namespace

std::set<samplestore::SampleColumn> allSampleColumns()
{
    // Relies on the enum values running without gaps from 0 to sampleColumnCount - 1; a gap would
    // put a value in the set that names no column.
    std::set<samplestore::SampleColumn> columns;
    for (int i = 0; i < samplestore::sampleColumnCount; ++i) {
        columns.insert(static_cast<samplestore::SampleColumn>(i));
    }
    return columns;
}

QCoro::Task<SamplesBySession> getTrainingSamples(runtime::ServiceRegistry &registry,
                                                 QStringList sessionIds,
                                                 std::set<samplestore::SampleColumn> columns)
{
    SamplesBySession result;
    // Checked before the store is opened, so asking for no sessions logs no warning.
    if (sessionIds.isEmpty()) {
        co_return result;
    }
    const auto store = openSampleStore(registry, QStringLiteral("getTrainingSamples"));
    if (!store) {
        co_return result;
    }
    // Keeps the error so that it can be logged once, after the try block, whether reading or
    // converting threw.
    std::exception_ptr failure;
    try {
        std::vector<samplestore::SessionSamples> read =
            co_await samplestore::getSessionSamplesFromDuckDB(store, sessionIds, columns);
        // The conversion lambda shares ownership of the loaded samples, so they stay alive while a
        // worker reads them, and copying the lambda does not copy them.
        const auto loaded =
            std::make_shared<const std::vector<samplestore::SessionSamples>>(std::move(read));
        // Many sessions' or one long session's samples take milliseconds to convert: on the
        // worker pool when there is one, so the window keeps drawing.
        const auto convert = [loaded] { return samplesBySession(*loaded); };
        if (const auto pool = registry.tryFind<runtime::WorkerPool>()) {
            // `result` is assigned only after the whole conversion is done, so a failure leaves it
            // empty, not half filled.
            result = co_await pool->run(convert);
        } else {
            result = convert();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logging::getLogger().error(
            QStringLiteral("[getTrainingSamples] Failed to load training samples from DuckDB"),
            runtime::errorMessage(failure));
    }
    co_return result;
}

QCoro::Task<QHash<QString, std::int64_t>> getMinimumHeartRates(runtime::ServiceRegistry &registry,
                                                               QStringList sessionIds)
{
    QHash<QString, std::int64_t> result;
    if (sessionIds.isEmpty()) {
        co_return result;
    }
    const auto store = openSampleStore(registry, QStringLiteral("getMinimumHeartRates"));
    if (!store) {
        co_return result;
    }
    try {
        // The read is awaited once, before the loop starts, so the loop itself never suspends and
        // a failed read leaves the result empty.
        for (const auto &[id, lowest] :
             co_await samplestore::getSessionMinimumHeartRatesFromDuckDB(store, sessionIds)) {
            // Sessions the store returns no figure for get no entry. Callers should test
            // contains(id), since value(id) gives 0 for a missing id.
            result.insert(id, lowest);
        }
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("[getMinimumHeartRates] Failed to read the lowest heart rates"),
            runtime::errorMessage(std::current_exception()));
    }
    co_return result;
}

} // namespace tavrolo::training
