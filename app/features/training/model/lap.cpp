#include "features/training/model/lap.h"

#include "features/training/model/internal/map_codec.h"

namespace tavrolo::training {

namespace {

using namespace internal;

using F = LapFields;

// Text and number keys read leniently: missing or null gives the empty value and any number
// converts; times and the duration must be integers.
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
    lenient("sub_session_id", &F::subSessionId),
    lenient("session_id", &F::sessionId),
    lenient("hr_samples", &F::hrSamples),
    lenient("altitude_samples", &F::altitudeSamples),
    lenient("position_samples", &F::positionSamples),
    lenient("distance_samples", &F::distanceSamples),
    lenient("speed_samples", &F::speedSamples),
    // Read back too, so a lap that travels as JSON keeps its steps and active energy.
    lenient("step_samples", &F::stepSamples),
    lenient("active_energy_samples", &F::activeEnergySamples),
    lenient("time_samples", &F::timeSamples),
    lenient("cadence_samples", &F::cadenceSamples),
    lenient("power_samples", &F::powerSamples),
    lenient("pace_samples", &F::paceSamples),
    required("start_time", &F::startTime),
    required("end_time", &F::endTime),
    lenient("type", &F::type),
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
    lenient("hr_percentage_in_zones", &F::hrPercentageInZones),
    lenient("hr_duration_in_zones", &F::hrDurationInZones),
    lenient("pace_max", &F::paceMax),
    lenient("pace_min", &F::paceMin),
    lenient("pace_duration_in_zones", &F::paceDurationInZones),
    lenient("effort_score_samples", &F::effortScoreSamples),
    lenient("estimated_effort_score_samples", &F::estimatedEffortScoreSamples),
    lenient("physical_effort_samples", &F::physicalEffortSamples),
    lenient("running_stride_length_samples", &F::runningStrideLengthSamples),
    lenient("running_ground_contact_time_samples", &F::runningGroundContactTimeSamples),
    lenient("running_vertical_oscillation_samples", &F::runningVerticalOscillationSamples),
    lenient("stance_time_balance_samples", &F::stanceTimeBalanceSamples),
    lenient("left_right_balance_samples", &F::leftRightBalanceSamples),
    lenient("left_torque_effectiveness_samples", &F::leftTorqueEffectivenessSamples),
    lenient("right_torque_effectiveness_samples", &F::rightTorqueEffectivenessSamples),
    lenient("left_pedal_smoothness_samples", &F::leftPedalSmoothnessSamples),
    lenient("right_pedal_smoothness_samples", &F::rightPedalSmoothnessSamples));

// Compared by equality, in this order; toString shows the entries with a label.
const auto kCompared =
    std::make_tuple(shown("id", &F::id),
                    shown("subSessionId", &F::subSessionId),
                    shown("sessionId", &F::sessionId),
                    shown("hrSamples", &F::hrSamples),
                    shown("altitudeSamples", &F::altitudeSamples),
                    shown("positionSamples", &F::positionSamples),
                    shown("distanceSamples", &F::distanceSamples),
                    shown("speedSamples", &F::speedSamples),
                    shown("timeSamples", &F::timeSamples),
                    shown("cadenceSamples", &F::cadenceSamples),
                    shown("powerSamples", &F::powerSamples),
                    shown("startTime", &F::startTime),
                    shown("endTime", &F::endTime),
                    shown("type", &F::type),
                    shown("cadenceAverage", &F::cadenceAverage),
                    shown("totalDistance", &F::totalDistance),
                    shown("distanceUnits", &F::distanceUnits),
                    shown("duration", &F::duration),
                    shown("durationUnits", &F::durationUnits),
                    shown("calories", &F::caloriesTotal),
                    shown("paceAverage", &F::paceAverage),
                    hidden(&F::paceMax),
                    hidden(&F::paceMin),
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
                    shown("hrPercentageInZones", &F::hrPercentageInZones),
                    shown("hrDurationInZones", &F::hrDurationInZones),
                    hidden(&F::paceSamples),
                    shown("paceDurationInZones", &F::paceDurationInZones),
                    shown("effortScoreSamples", &F::effortScoreSamples),
                    shown("estimatedEffortScoreSamples", &F::estimatedEffortScoreSamples),
                    shown("physicalEffortSamples", &F::physicalEffortSamples));

// The hash covers the compared scalars only: hashing every sample of a long recording for a
// hash-table key would cost more than the collisions it saves.
const auto kHashed = std::make_tuple(hidden(&F::id),
                                     hidden(&F::subSessionId),
                                     hidden(&F::sessionId),
                                     hidden(&F::startTime),
                                     hidden(&F::endTime),
                                     hidden(&F::type),
                                     hidden(&F::cadenceAverage),
                                     hidden(&F::totalDistance),
                                     hidden(&F::distanceUnits),
                                     hidden(&F::duration),
                                     hidden(&F::durationUnits),
                                     hidden(&F::caloriesTotal),
                                     hidden(&F::paceAverage),
                                     hidden(&F::paceMax),
                                     hidden(&F::paceMin),
                                     hidden(&F::altitudeAverage),
                                     hidden(&F::altitudeMax),
                                     hidden(&F::altitudeMin),
                                     hidden(&F::ascentTotal),
                                     hidden(&F::descentTotal),
                                     hidden(&F::cadenceMax),
                                     hidden(&F::speedMax),
                                     hidden(&F::speedAvg),
                                     hidden(&F::notes),
                                     hidden(&F::powerAverage),
                                     hidden(&F::triggerMethod),
                                     hidden(&F::powerMax),
                                     hidden(&F::stepsTotal),
                                     hidden(&F::stridesTotal),
                                     hidden(&F::strideLengthAverage),
                                     hidden(&F::hrAverage),
                                     hidden(&F::hrMax));

const auto kChanges = std::make_tuple(
    change(&LapChanges::id, &LapFields::id),
    change(&LapChanges::subSessionId, &LapFields::subSessionId),
    change(&LapChanges::sessionId, &LapFields::sessionId),
    change(&LapChanges::hrSamples, &LapFields::hrSamples),
    change(&LapChanges::altitudeSamples, &LapFields::altitudeSamples),
    change(&LapChanges::positionSamples, &LapFields::positionSamples),
    change(&LapChanges::distanceSamples, &LapFields::distanceSamples),
    change(&LapChanges::speedSamples, &LapFields::speedSamples),
    change(&LapChanges::timeSamples, &LapFields::timeSamples),
    change(&LapChanges::cadenceSamples, &LapFields::cadenceSamples),
    change(&LapChanges::powerSamples, &LapFields::powerSamples),
    change(&LapChanges::paceSamples, &LapFields::paceSamples),
    change(&LapChanges::startTime, &LapFields::startTime),
    change(&LapChanges::endTime, &LapFields::endTime),
    change(&LapChanges::cadenceAverage, &LapFields::cadenceAverage),
    change(&LapChanges::totalDistance, &LapFields::totalDistance),
    change(&LapChanges::duration, &LapFields::duration),
    change(&LapChanges::paceAverage, &LapFields::paceAverage),
    change(&LapChanges::paceMax, &LapFields::paceMax),
    change(&LapChanges::paceMin, &LapFields::paceMin),
    change(&LapChanges::altitudeAverage, &LapFields::altitudeAverage),
    change(&LapChanges::altitudeMax, &LapFields::altitudeMax),
    change(&LapChanges::altitudeMin, &LapFields::altitudeMin),
    change(&LapChanges::cadenceMax, &LapFields::cadenceMax),
    change(&LapChanges::speedMax, &LapFields::speedMax),
    change(&LapChanges::speedAvg, &LapFields::speedAvg),
    change(&LapChanges::powerAverage, &LapFields::powerAverage),
    change(&LapChanges::powerMax, &LapFields::powerMax),
    change(&LapChanges::hrAverage, &LapFields::hrAverage),
    change(&LapChanges::hrMax, &LapFields::hrMax),
    change(&LapChanges::effortScoreSamples, &LapFields::effortScoreSamples),
    change(&LapChanges::runningStrideLengthSamples, &LapFields::runningStrideLengthSamples),
    change(&LapChanges::runningGroundContactTimeSamples,
           &LapFields::runningGroundContactTimeSamples),
    change(&LapChanges::runningVerticalOscillationSamples,
           &LapFields::runningVerticalOscillationSamples),
    change(&LapChanges::stanceTimeBalanceSamples, &LapFields::stanceTimeBalanceSamples),
    change(&LapChanges::leftRightBalanceSamples, &LapFields::leftRightBalanceSamples),
    change(&LapChanges::leftTorqueEffectivenessSamples, &LapFields::leftTorqueEffectivenessSamples),
    change(&LapChanges::rightTorqueEffectivenessSamples,
           &LapFields::rightTorqueEffectivenessSamples),
    change(&LapChanges::leftPedalSmoothnessSamples, &LapFields::leftPedalSmoothnessSamples),
    change(&LapChanges::rightPedalSmoothnessSamples, &LapFields::rightPedalSmoothnessSamples));

} // namespace

Lap::Lap(QString id,
         common::DateTime startTime,
         common::DateTime endTime,
         common::Microseconds duration,
         LapOptions options)
    : m_fields{std::move(options), std::move(id), startTime, endTime, duration}
{}

Lap::Lap(LapFields fields)
    : m_fields(std::move(fields))
{}

MapResult<Lap> Lap::fromMap(const nlohmann::ordered_json &map)
{
    LapFields fields;
    if (auto failure = readMap(map, fields, kMapKeys)) {
        return tl::unexpected(std::move(*failure));
    }
    return Lap(std::move(fields));
}

nlohmann::ordered_json Lap::toMap() const
{
    return writeMap(m_fields, kMapKeys);
}

std::string Lap::toJson() const
{
    return toMap().dump();
}

nlohmann::ordered_json Lap::toMapDomainPrefixed(const QString & /*integration*/) const
{
    Json map = toMap();
    Json out = Json::object();
    auto &object = out.get_ref<Json::object_t &>();
    object.reserve(map.size() + 2);
    object.emplace_back("domainType", "training");
    object.emplace_back("id", m_fields.id.toStdString());
    for (auto &[key, value] : map.get_ref<Json::object_t &>()) {
        object.emplace_back("training." + key, std::move(value));
    }
    return out;
}

Lap Lap::copyWith(const LapChanges &changes) const
{
    LapFields fields = m_fields;
    applyChanges(fields, changes, kChanges);
    return Lap(std::move(fields));
}

QString Lap::toString() const
{
    return describeFields("Lap", m_fields, kCompared);
}

bool Lap::operator==(const Lap &other) const
{
    return this == &other || equalFields(m_fields, other.m_fields, kCompared);
}

std::size_t qHash(const Lap &value, std::size_t seed)
{
    return hashFields(value.fields(), kHashed, seed);
}

} // namespace tavrolo::training
