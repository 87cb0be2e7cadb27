#include "features/training/data/session_samples_store.h"

#include "common/sample_channels.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "features/training/model/training_session.h"

namespace tavrolo::training {

namespace {

template<typename V>
void addSeries(samplestore::LapSamples &out,
               common::SampleChannel channel,
               const TimeSeries<V> &series)
{
    for (std::size_t i = 0; i < series.size(); ++i) {
        out.add(channel, series.timeAt(i), static_cast<double>(series.valueAt(i)));
    }
}

void addSeries(samplestore::LapSamples &out,
               common::SampleChannel /*position*/,
               const PositionSeries &series)
{
    for (std::size_t i = 0; i < series.size(); ++i) {
        const Coordinate &point = series.valueAt(i);
        out.addPosition(series.timeAt(i), point.latitude, point.longitude);
    }
}

samplestore::LapSamples lapSamplesOf(const Lap &lap)
{
    samplestore::LapSamples out;
    const LapFields &f = lap.fields();
    common::forEachSampleChannelSeries(
        f, [&out](const common::SampleChannelDefinition &definition, const auto &series) {
            addSeries(out, definition.channel, series);
        });
    return out;
}

struct DeleteSamples
{
    QString sessionId;

    void operator()(samplestore::Connection &connection) const
    {
        connection
            .prepare("DELETE FROM training_samples WHERE duckdb_session_id IN "
                     "(SELECT duckdb_session_id FROM session_mapping WHERE sqlite_session_id = ?)")
            .bindText(1, sessionId)
            .execute();
    }
};

} // namespace

samplestore::TrainingSessionSamples sessionSamplesOf(const TrainingSession &session,
                                                     const QString &sessionId)
{
    samplestore::TrainingSessionSamples samples;
    samples.sessionId = sessionId;
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            samples.laps.push_back(lapSamplesOf(lap));
        }
    }
    return samples;
}

bool hasAnySample(const samplestore::TrainingSessionSamples &samples)
{
    for (const samplestore::LapSamples &lap : samples.laps) {
        for (std::size_t i = 0; i < samplestore::trainingColumnCount; ++i) {
            if (!lap.series(static_cast<samplestore::TrainingColumn>(i)).empty()) {
                return true;
            }
        }
    }
    return false;
}

QCoro::Task<void>
deleteTrainingSessionSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                             QString sessionId)
{
    const DeleteSamples body{std::move(sessionId)};
    co_await store->executeInTransaction(body);
}

} // namespace tavrolo::training
