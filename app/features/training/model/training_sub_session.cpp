#include "features/training/model/training_sub_session.h"

#include "features/training/model/internal/map_codec.h"

namespace tavrolo::training {

namespace {

using namespace internal;

using F = TrainingSubSessionFields;

// Reading is lenient: missing or null gives the empty value and numbers of either kind
// convert. The times, the duration and the lap list must be there.
template<typename Owner, typename T>
constexpr auto lenient(const char *key, T Owner::*member)
{
    return mapKey(key, member, Presence::DefaultWhenMissing, Numbers::AnyNumber);
}

template<typename Owner, typename T>
constexpr auto required(const char *key, T Owner::*member)
{
    return mapKey(key, member, Presence::Required);
}

const auto kMapKeys = std::make_tuple(
    lenient("id", &F::id),
    lenient("session_id", &F::sessionId),
    lenient("type", &F::type),
    // The start once more, for readers that expect a "date"; only "start_time" is read.
    mapKey("date", &F::startTime, Presence::WriteOnly),
    required("start_time", &F::startTime),
    required("end_time", &F::endTime),
    lenient("cadence_average", &F::cadenceAverage),
    lenient("distance", &F::totalDistance),
    lenient("distance_units", &F::distanceUnits),
    required("duration", &F::duration),
    lenient("duration_units", &F::durationUnits),
    lenient("calories", &F::caloriesTotal),
    lenient("pace_average", &F::paceAverage),
    lenient("altitude_average", &F::altitudeAverage),
    lenient("altitude_max", &F::altitudeMax),
    lenient("altitude_min", &F::altitudeMin),
    lenient("ascent_total", &F::ascentTotal),
    lenient("descent_total", &F::descentTotal),
    lenient("cadence_max", &F::cadenceMax),
    lenient("pace_max", &F::paceMax),
    lenient("speed_max", &F::speedMax),
    lenient("speed_avg", &F::speedAvg),
    lenient("notes", &F::notes),
    lenient("power_average", &F::powerAverage),
    lenient("trigger_method", &F::triggerMethod),
    lenient("power_max", &F::powerMax),
    lenient("steps_total", &F::stepsTotal),
    lenient("strides_total", &F::stridesTotal),
    lenient("stride_length_average", &F::strideLengthAverage),
    lenient("hr_average", &F::hrAverage),
    lenient("hr_max", &F::hrMax),
    required("laps", &F::laps),
    lenient("training_effect", &F::exerciseLoad),
    lenient("aerobic_training_effect", &F::aerobicTrainingEffect),
    lenient("anaerobic_training_effect", &F::anaerobicTrainingEffect),
    lenient("primary_benefit", &F::primaryBenefit),
    lenient("hr_duration_in_zones", &F::hrDurationInZones),
    lenient("pace_percentage_in_zones", &F::pacePercentageInZones),
    lenient("pace_duration_in_zones", &F::paceDurationInZones));

const auto kCompared = std::make_tuple(shown("id", &F::id),
                                       shown("sessionId", &F::sessionId),
                                       shown("type", &F::type),
                                       shown("startTime", &F::startTime),
                                       shown("endTime", &F::endTime),
                                       shown("cadenceAverage", &F::cadenceAverage),
                                       shown("totalDistance", &F::totalDistance),
                                       shown("distanceUnits", &F::distanceUnits),
                                       shown("duration", &F::duration),
                                       shown("durationUnits", &F::durationUnits),
                                       shown("caloriesTotal", &F::caloriesTotal),
                                       shown("paceAverage", &F::paceAverage),
                                       shown("altitudeAverage", &F::altitudeAverage),
                                       shown("altitudeMax", &F::altitudeMax),
                                       shown("altitudeMin", &F::altitudeMin),
                                       shown("ascentTotal", &F::ascentTotal),
                                       shown("descentTotal", &F::descentTotal),
                                       shown("cadenceMax", &F::cadenceMax),
                                       shown("speedMax", &F::speedMax),
                                       shown("speedAvg", &F::speedAvg),
                                       shown("notes", &F::notes),
                                       shown("powerAverage", &F::powerAverage),
                                       shown("triggerMethod", &F::triggerMethod),
                                       shown("powerMax", &F::powerMax),
                                       shown("stepsTotal", &F::stepsTotal),
                                       shown("stridesTotal", &F::stridesTotal),
                                       shown("strideLengthAverage", &F::strideLengthAverage),
                                       shown("hrAverage", &F::hrAverage),
                                       shown("hrMax", &F::hrMax),
                                       shown("laps", &F::laps),
                                       hidden(&F::hrDurationInZones),
                                       hidden(&F::pacePercentageInZones),
                                       hidden(&F::paceDurationInZones));

const auto kChanges = std::make_tuple(
    change(&TrainingSubSessionChanges::id, &TrainingSubSessionFields::id),
    change(&TrainingSubSessionChanges::sessionId, &TrainingSubSessionFields::sessionId),
    change(&TrainingSubSessionChanges::startTime, &TrainingSubSessionFields::startTime),
    change(&TrainingSubSessionChanges::endTime, &TrainingSubSessionFields::endTime),
    change(&TrainingSubSessionChanges::cadenceAverage, &TrainingSubSessionFields::cadenceAverage),
    change(&TrainingSubSessionChanges::totalDistance, &TrainingSubSessionFields::totalDistance),
    change(&TrainingSubSessionChanges::duration, &TrainingSubSessionFields::duration),
    change(&TrainingSubSessionChanges::caloriesTotal, &TrainingSubSessionFields::caloriesTotal),
    change(&TrainingSubSessionChanges::altitudeAverage, &TrainingSubSessionFields::altitudeAverage),
    change(&TrainingSubSessionChanges::altitudeMax, &TrainingSubSessionFields::altitudeMax),
    change(&TrainingSubSessionChanges::altitudeMin, &TrainingSubSessionFields::altitudeMin),
    change(&TrainingSubSessionChanges::cadenceMax, &TrainingSubSessionFields::cadenceMax),
    change(&TrainingSubSessionChanges::speedMax, &TrainingSubSessionFields::speedMax),
    change(&TrainingSubSessionChanges::speedAvg, &TrainingSubSessionFields::speedAvg),
    change(&TrainingSubSessionChanges::powerAverage, &TrainingSubSessionFields::powerAverage),
    change(&TrainingSubSessionChanges::powerMax, &TrainingSubSessionFields::powerMax),
    change(&TrainingSubSessionChanges::hrAverage, &TrainingSubSessionFields::hrAverage),
    change(&TrainingSubSessionChanges::hrMax, &TrainingSubSessionFields::hrMax));

} // namespace

TrainingSubSession::TrainingSubSession(QString id,
                                       common::DateTime startTime,
                                       common::DateTime endTime,
                                       common::Microseconds duration,
                                       TrainingSubSessionOptions options)
    : m_fields{std::move(options), std::move(id), startTime, endTime, duration}
{}

TrainingSubSession::TrainingSubSession(TrainingSubSessionFields fields)
    : m_fields(std::move(fields))
{}

MapResult<TrainingSubSession> TrainingSubSession::fromMap(const nlohmann::ordered_json &map)
{
    TrainingSubSessionFields fields;
    if (auto failure = readMap(map, fields, kMapKeys)) {
        return tl::unexpected(std::move(*failure));
    }
    return TrainingSubSession(std::move(fields));
}

nlohmann::ordered_json TrainingSubSession::toMap() const
{
    return writeMap(m_fields, kMapKeys);
}

std::string TrainingSubSession::toJson() const
{
    return toMap().dump();
}

TrainingSubSession TrainingSubSession::copyWith(std::vector<Lap> laps,
                                                const TrainingSubSessionChanges &changes) const
{
    TrainingSubSessionFields fields = m_fields;
    applyChanges(fields, changes, kChanges);
    fields.laps = std::move(laps);
    return TrainingSubSession(std::move(fields));
}

QString TrainingSubSession::toString() const
{
    return describeFields("TrainingSubSession", m_fields, kCompared);
}

bool TrainingSubSession::hasPositionSamples() const
{
    return std::any_of(m_fields.laps.begin(), m_fields.laps.end(), [](const Lap &lap) {
        return !lap.positionSamples().isEmpty();
    });
}

PositionSeries TrainingSubSession::positionSamples() const
{
    std::vector<const PositionSeries *> withSamples;
    std::size_t total = 0;
    for (const Lap &lap : m_fields.laps) {
        if (!lap.positionSamples().isEmpty()) {
            withSamples.push_back(&lap.positionSamples());
            total += lap.positionSamples().size();
        }
    }
    if (withSamples.size() == 1) {
        return *withSamples.front();
    }
    PositionSeries::Builder merged;
    merged.reserve(total);
    for (const PositionSeries *series : withSamples) {
        for (std::size_t i = 0; i < series->size(); ++i) {
            merged.insert(series->timeAt(i), series->valueAt(i));
        }
    }
    return std::move(merged).build();
}

bool TrainingSubSession::operator==(const TrainingSubSession &other) const
{
    return this == &other || equalFields(m_fields, other.m_fields, kCompared);
}

std::size_t qHash(const TrainingSubSession &value, std::size_t seed)
{
    return hashFields(value.fields(), kCompared, seed);
}

} // namespace tavrolo::training
