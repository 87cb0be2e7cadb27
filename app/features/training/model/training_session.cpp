#include "features/training/model/training_session.h"

#include "features/training/model/internal/map_codec.h"

namespace tavrolo::training {

namespace {

using namespace internal;

using F = TrainingSessionFields;

// The session's own keys are strict: a required key must be there with its exact kind, so
// an integer where a real is expected fails.
template<typename Owner, typename T>
constexpr auto required(const char *key, T Owner::*member)
{
    return mapKey(key, member, Presence::Required);
}

template<typename Owner, typename T>
constexpr auto orEmpty(const char *key, T Owner::*member, Numbers numbers = Numbers::Exact)
{
    return mapKey(key, member, Presence::DefaultWhenMissing, numbers);
}

template<typename Owner, typename T>
constexpr auto nullable(const char *key, T Owner::*member, Numbers numbers = Numbers::Exact)
{
    return mapKey(key, member, Presence::NoneWhenMissing, numbers);
}

constexpr auto kTrainingEffect = [] {
    auto key = orEmpty("training_effect", &F::exerciseLoad, Numbers::AnyNumber);
    key.noneWritesZero = true;
    return key;
}();

const auto kMapKeys = std::make_tuple(
    required("id", &F::id),
    required("type", &F::type),
    required("integration", &F::integration),
    required("sessions", &F::sessions),
    required("date", &F::date),
    required("startTime", &F::startTime),
    required("endTime", &F::endTime),
    required("cadence_average", &F::cadenceAverage),
    required("distance", &F::totalDistance),
    required("distanceUnits", &F::distanceUnits),
    required("duration", &F::duration),
    required("durationUnits", &F::durationUnits),
    required("calories", &F::caloriesTotal),
    required("pace_average", &F::paceAverage),
    required("altitude_average", &F::altitudeAverage),
    required("altitude_max", &F::altitudeMax),
    required("altitude_min", &F::altitudeMin),
    required("ascent_total", &F::ascentTotal),
    required("descent_total", &F::descentTotal),
    required("cadence_max", &F::cadenceMax),
    required("speed_max", &F::speedMax),
    required("speed_avg", &F::speedAvg),
    required("notes", &F::notes),
    required("power_average", &F::powerAverage),
    required("trigger_method", &F::triggerMethod),
    required("power_max", &F::powerMax),
    required("steps_total", &F::stepsTotal),
    orEmpty("strides_total", &F::stridesTotal),
    orEmpty("stride_length_average", &F::strideLengthAverage),
    required("hr_average", &F::hrAverage),
    required("hr_max", &F::hrMax),
    nullable("device", &F::device),
    // Null for a session whose device has no stored row yet (every fresh import).
    nullable("device_id", &F::deviceId),
    nullable("session_devices", &F::sessionDevices),
    // The loads, RPE, nutrition shares and running index are read back as written, so a
    // session that travels as JSON keeps them.
    nullable("cardio_load", &F::polarCardioLoad, Numbers::AnyNumber),
    nullable("muscle_load", &F::polarMuscleLoad, Numbers::AnyNumber),
    nullable("perceived_load", &F::polarPerceivedLoad, Numbers::AnyNumber),
    nullable("cardio_load_interpretation", &F::polarCardioLoadInterpretation),
    nullable("muscle_load_interpretation", &F::polarMuscleLoadInterpretation),
    nullable("perceived_load_interpretation", &F::polarPerceivedLoadInterpretation),
    nullable("user_rpe", &F::userRpe),
    nullable("protein_percentage", &F::proteinPercentage),
    nullable("fat_percentage", &F::fatPercentage),
    nullable("carbs_percentage", &F::carbsPercentage),
    nullable("running_index", &F::runningIndex),
    nullable("hr_pace_factor", &F::hrPaceFactor, Numbers::AnyNumber),
    nullable("hr_power_factor", &F::hrPowerFactor, Numbers::AnyNumber),
    nullable("decoupling", &F::decoupling, Numbers::AnyNumber),
    nullable("running_economy", &F::runningEconomy, Numbers::AnyNumber),
    nullable("hr_zone_1", &F::hrZone1),
    nullable("hr_zone_2", &F::hrZone2),
    nullable("hr_zone_3", &F::hrZone3),
    nullable("hr_zone_4", &F::hrZone4),
    nullable("hr_zone_5", &F::hrZone5),
    nullable("hr_zone_6", &F::hrZone6),
    nullable("hr_zone_7", &F::hrZone7),
    nullable("hr_zone_8", &F::hrZone8),
    kTrainingEffect,
    orEmpty("aerobic_training_effect", &F::aerobicTrainingEffect, Numbers::AnyNumber),
    orEmpty("anaerobic_training_effect", &F::anaerobicTrainingEffect, Numbers::AnyNumber),
    orEmpty("primary_benefit", &F::primaryBenefit),
    orEmpty("pace_max", &F::paceMax, Numbers::AnyNumber),
    orEmpty("hr_duration_in_zones", &F::hrDurationInZones),
    orEmpty("pace_percentage_in_zones", &F::pacePercentageInZones),
    orEmpty("pace_duration_in_zones", &F::paceDurationInZones),
    nullable("pace_zone_1", &F::paceZone1),
    nullable("pace_zone_2", &F::paceZone2),
    nullable("pace_zone_3", &F::paceZone3),
    nullable("pace_zone_4", &F::paceZone4),
    nullable("pace_zone_5", &F::paceZone5));

const auto kCompared = std::make_tuple(shown("id", &F::id),
                                       shown("type", &F::type),
                                       shown("integration", &F::integration),
                                       shown("sessions", &F::sessions),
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
                                       shown("device", &F::device),
                                       hidden(&F::deviceId),
                                       hidden(&F::hrDurationInZones),
                                       hidden(&F::pacePercentageInZones),
                                       hidden(&F::paceDurationInZones),
                                       hidden(&F::exerciseLoad),
                                       hidden(&F::aerobicTrainingEffect),
                                       hidden(&F::anaerobicTrainingEffect),
                                       hidden(&F::primaryBenefit),
                                       hidden(&F::polarCardioLoad),
                                       hidden(&F::polarMuscleLoad),
                                       hidden(&F::polarPerceivedLoad),
                                       hidden(&F::polarCardioLoadInterpretation),
                                       hidden(&F::polarMuscleLoadInterpretation),
                                       hidden(&F::polarPerceivedLoadInterpretation),
                                       hidden(&F::userRpe),
                                       hidden(&F::hrPaceFactor),
                                       hidden(&F::hrPowerFactor),
                                       hidden(&F::decoupling),
                                       hidden(&F::runningEconomy));

const auto kChanges = std::make_tuple(
    change(&TrainingSessionChanges::id, &TrainingSessionFields::id),
    change(&TrainingSessionChanges::type, &TrainingSessionFields::type),
    change(&TrainingSessionChanges::sessions, &TrainingSessionFields::sessions),
    change(&TrainingSessionChanges::startTime, &TrainingSessionFields::startTime),
    change(&TrainingSessionChanges::endTime, &TrainingSessionFields::endTime),
    change(&TrainingSessionChanges::totalDistance, &TrainingSessionFields::totalDistance),
    change(&TrainingSessionChanges::duration, &TrainingSessionFields::duration),
    change(&TrainingSessionChanges::altitudeAverage, &TrainingSessionFields::altitudeAverage),
    change(&TrainingSessionChanges::altitudeMax, &TrainingSessionFields::altitudeMax),
    change(&TrainingSessionChanges::cadenceAverage, &TrainingSessionFields::cadenceAverage),
    change(&TrainingSessionChanges::cadenceMax, &TrainingSessionFields::cadenceMax),
    change(&TrainingSessionChanges::speedMax, &TrainingSessionFields::speedMax),
    change(&TrainingSessionChanges::speedAvg, &TrainingSessionFields::speedAvg),
    change(&TrainingSessionChanges::notes, &TrainingSessionFields::notes),
    change(&TrainingSessionChanges::powerAverage, &TrainingSessionFields::powerAverage),
    change(&TrainingSessionChanges::powerMax, &TrainingSessionFields::powerMax),
    change(&TrainingSessionChanges::normalizedPower, &TrainingSessionFields::normalizedPower),
    change(&TrainingSessionChanges::hrAverage, &TrainingSessionFields::hrAverage),
    change(&TrainingSessionChanges::hrMax, &TrainingSessionFields::hrMax),
    change(&TrainingSessionChanges::device, &TrainingSessionFields::device),
    change(&TrainingSessionChanges::sessionDevices, &TrainingSessionFields::sessionDevices),
    change(&TrainingSessionChanges::hrPaceFactor, &TrainingSessionFields::hrPaceFactor),
    change(&TrainingSessionChanges::hrPowerFactor, &TrainingSessionFields::hrPowerFactor),
    change(&TrainingSessionChanges::decoupling, &TrainingSessionFields::decoupling),
    change(&TrainingSessionChanges::runningEconomy, &TrainingSessionFields::runningEconomy));

} // namespace

TrainingSession::TrainingSession(QString id,
                                 QString type,
                                 QString integration,
                                 common::DateTime date,
                                 common::DateTime startTime,
                                 common::DateTime endTime,
                                 common::Microseconds duration,
                                 TrainingSessionOptions options)
    : m_fields{std::move(options),
               std::move(id),
               std::move(type),
               std::move(integration),
               date,
               startTime,
               endTime,
               duration}
{}

TrainingSession::TrainingSession(TrainingSessionFields fields)
    : m_fields(std::move(fields))
{}

MapResult<TrainingSession> TrainingSession::fromMap(const nlohmann::ordered_json &map)
{
    TrainingSessionFields fields;
    if (auto failure = readMap(map, fields, kMapKeys)) {
        return tl::unexpected(std::move(*failure));
    }
    return TrainingSession(std::move(fields));
}

nlohmann::ordered_json TrainingSession::toMap() const
{
    return writeMap(m_fields, kMapKeys);
}

std::string TrainingSession::toJson() const
{
    return toMap().dump();
}

TrainingSession TrainingSession::copyWith(const TrainingSessionChanges &changes) const
{
    TrainingSessionFields fields = m_fields;
    applyChanges(fields, changes, kChanges);
    return TrainingSession(std::move(fields));
}

QString TrainingSession::toString() const
{
    return describeFields("TrainingSession", m_fields, kCompared);
}

QString TrainingSession::sessionType() const
{
    return m_fields.sessions.size() == 1 ? m_fields.sessions.front().type() : m_fields.type;
}

template<typename Series>
bool TrainingSession::anyLapHas(Series LapOptions::*samples) const
{
    for (const TrainingSubSession &subSession : m_fields.sessions) {
        for (const Lap &lap : subSession.laps()) {
            if (!(lap.fields().*samples).isEmpty()) {
                return true;
            }
        }
    }
    return false;
}

bool TrainingSession::hasHrSamples() const
{
    return anyLapHas(&LapOptions::hrSamples);
}

bool TrainingSession::hasSpeedSamples() const
{
    return anyLapHas(&LapOptions::speedSamples);
}

bool TrainingSession::hasPowerSamples() const
{
    return anyLapHas(&LapOptions::powerSamples);
}

bool TrainingSession::hasCadenceSamples() const
{
    return anyLapHas(&LapOptions::cadenceSamples);
}

bool TrainingSession::hasAltitudeSamples() const
{
    return anyLapHas(&LapOptions::altitudeSamples);
}

bool TrainingSession::hasPositionSamples() const
{
    return anyLapHas(&LapOptions::positionSamples);
}

bool TrainingSession::hasDistanceSamples() const
{
    return anyLapHas(&LapOptions::distanceSamples);
}

bool TrainingSession::hasTimeSamples() const
{
    return anyLapHas(&LapOptions::timeSamples);
}

bool TrainingSession::hasPaceSamples() const
{
    return anyLapHas(&LapOptions::paceSamples);
}

bool TrainingSession::hasAnySamples() const
{
    return hasHrSamples() || hasSpeedSamples() || hasPowerSamples() || hasCadenceSamples()
           || hasAltitudeSamples() || hasPositionSamples() || hasDistanceSamples()
           || hasTimeSamples();
}

bool TrainingSession::operator==(const TrainingSession &other) const
{
    return this == &other || equalFields(m_fields, other.m_fields, kCompared);
}

std::size_t qHash(const TrainingSession &value, std::size_t seed)
{
    return hashFields(value.fields(), kCompared, seed);
}

} // namespace tavrolo::training
