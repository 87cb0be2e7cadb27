/*
 * Bridges a session's in-memory sample series and the sample store. For saving, each lap becomes a
 * set of column views that point straight into its series, and the encoder reads those views, so
 * the session must stay alive and unchanged until encoding returns. The same walk over
 * sub-sessions, laps and channels answers whether there is any sample to store. Deletion works
 * apart from this, by id alone, inside one store transaction.
 */
#include "features/training/data/session_samples_store.h"

#include "common/sample_channels.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/model/training_session.h"

#include <type_traits>

namespace tavrolo::training {

namespace {

// Value i is read at byte offset i * stride from `values`: in a plain double series value 3 sits
// at byte 24. A stride wider than the value lets a column run through an array of structs.
template<typename V>
samplestore::SampleColumnView
columnView(std::span<const std::int64_t> times, const V *values, std::size_t stride)
{
    // The type tag below knows two cases, so any other type would be labelled Double.
    static_assert(std::is_same_v<V, std::int64_t> || std::is_same_v<V, double>);
    return {times,
            reinterpret_cast<const std::byte *>(values),
            stride,
            std::is_same_v<V, std::int64_t> ? samplestore::SampleValueType::Int64
                                            : samplestore::SampleValueType::Double};
}

template<typename V>
void addColumns(samplestore::LapSampleColumns &out,
                common::SampleChannel channel,
                const TimeSeries<V> &series)
{
    out[static_cast<std::size_t>(samplestore::trainingColumn(channel))] =
        columnView(series.micros(), series.values().data(), sizeof(V));
}

// One position series fills two columns, which share its times.
void addColumns(samplestore::LapSampleColumns &out,
                common::SampleChannel /*position*/,
                const PositionSeries &series)
{
    const Coordinate *points = series.values().data();
    const auto at = [&out](samplestore::TrainingColumn column) -> samplestore::SampleColumnView & {
        return out[static_cast<std::size_t>(column)];
    };
    // An empty series may have no data pointer, and a member's address must not be formed from
    // null.
    at(samplestore::trainingColumn(common::SampleChannel::Position)) =
        columnView(series.micros(), points ? &points->latitude : nullptr, sizeof(Coordinate));
    at(samplestore::secondTrainingColumn(common::SampleChannel::Position)) =
        columnView(series.micros(), points ? &points->longitude : nullptr, sizeof(Coordinate));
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

samplestore::EncodedSessionSamples encodedSessionSamplesOf(const TrainingSession &session,
                                                           const QString &sessionId)
{
    std::vector<samplestore::LapSampleColumns> laps;
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            // Laps without samples get an entry too, keeping entries in lap order. The reference
            // holds only until the next emplace_back.
            samplestore::LapSampleColumns &columns = laps.emplace_back();
            common::forEachSampleChannelSeries(
                lap.fields(),
                [&columns](const common::SampleChannelDefinition &definition, const auto &series) {
                    addColumns(columns, definition.channel, series);
                });
        }
    }
    // The views read the session's series, which live as long as `session`.
    return samplestore::encodeSessionSamples(sessionId, laps);
}

bool carriesSamples(const TrainingSession &session)
{
    bool carries = false;
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            common::forEachSampleChannelSeries(
                lap.fields(),
                [&carries](const common::SampleChannelDefinition &, const auto &series) {
                    // The visitor cannot stop early, so a found sample has to survive later empty
                    // series.
                    carries = carries || !series.isEmpty();
                });
        }
    }
    return carries;
}

QCoro::Task<void>
deleteTrainingSessionSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                             QString sessionId)
{
    // Owns the id in the coroutine frame until the awaited transaction ends.
    const DeleteSamples body{std::move(sessionId)};
    co_await store->executeInTransaction(body);
}

} // namespace tavrolo::training
