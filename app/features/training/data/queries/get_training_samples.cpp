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
        values.push_back({point.latitude, point.longitude});
    }
    return PositionSeries::fromColumns(series.timesUs, std::move(values), true);
}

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

SamplesBySession samplesBySession(const std::vector<samplestore::SessionSamples> &loaded)
{
    SamplesBySession converted;
    for (const samplestore::SessionSamples &entry : loaded) {
        converted.insert(entry.sessionId, toSamplesData(entry.samples));
    }
    return converted;
}

} // namespace

std::set<samplestore::SampleColumn> allSampleColumns()
{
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
    if (sessionIds.isEmpty()) {
        co_return result;
    }
    const auto store = samplestore::registeredSampleStore(registry);
    if (!store) {
        logging::getLogger().warning(QStringLiteral(
            "[getTrainingSamples] DuckDB service not registered, no training samples available"));
        co_return result;
    }
    std::exception_ptr failure;
    try {
        if (!store->isInitialized()) {
            logging::getLogger().warning(QStringLiteral(
                "[getTrainingSamples] DuckDB not initialized, no training samples available"));
            co_return result;
        }
        std::vector<samplestore::SessionSamples> read =
            co_await samplestore::getSessionSamplesFromDuckDB(store, sessionIds, columns);
        const auto loaded =
            std::make_shared<const std::vector<samplestore::SessionSamples>>(std::move(read));
        // Many sessions' or one long session's samples take milliseconds to convert: on the
        // worker pool when there is one, so the window keeps drawing.
        const auto convert = [loaded] { return samplesBySession(*loaded); };
        if (const auto pool = registry.tryFind<runtime::WorkerPool>()) {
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

} // namespace tavrolo::training
