/*
 * Defines a lap as a set of fields plus tables of member pointers, and carries out each operation
 * by handing one table to a template from map_codec.h. Map keys drive both reading and writing,
 * the compared table drives equality and toString, and smaller tables drive the hash and copyWith.
 * The tables are independent, so a new field takes part only in the operations whose table gets a
 * row for it. Reading has one extra step after the table: pedalling series are brought to percent
 * before the lap is built.
 */
#include "features/training/model/lap.h"

#include "features/training/model/biomechanics_units.h"
#include "features/training/model/internal/map_codec.h"

namespace tavrolo::training {

namespace {

using namespace internal;

// Text and number keys read leniently: missing or null gives the empty value and any number
// converts; times and the duration must be integers.
constexpr auto kLapMapKeys = std::make_tuple(
    lenient("id", &LapFields::id),
    lenient("sub_session_id", &LapFields::subSessionId),
    lenient("session_id", &LapFields::sessionId),
    lenient("hr_samples", &LapFields::hrSamples),
    lenient("altitude_samples", &LapFields::altitudeSamples),
    lenient("position_samples", &LapFields::positionSamples),
    lenient("distance_samples", &LapFields::distanceSamples),
    lenient("speed_samples", &LapFields::speedSamples),
    // Read back too, so a lap that travels as JSON keeps its steps and active energy.
    lenient("step_samples", &LapFields::stepSamples),
    lenient("active_energy_samples", &LapFields::activeEnergySamples),
    lenient("time_samples", &LapFields::timeSamples),
    lenient("cadence_samples", &LapFields::cadenceSamples),
    lenient("power_samples", &LapFields::powerSamples),
    lenient("pace_samples", &LapFields::paceSamples),
    required("start_time", &LapFields::startTime),
    required("end_time", &LapFields::endTime),
    lenient("type", &LapFields::type),
    lenient(&LapFields::cadenceAverage),
    lenient(&LapFields::totalDistance),
    lenient("distance_units", &LapFields::distanceUnits),
    required("duration", &LapFields::duration),
    lenient("duration_units", &LapFields::durationUnits),
    lenient(&LapFields::caloriesTotal),
    lenient(&LapFields::paceAverage),
    lenient(&LapFields::altitudeAverage),
    lenient(&LapFields::altitudeMax),
    lenient(&LapFields::altitudeMin),
    lenient(&LapFields::ascentTotal),
    lenient(&LapFields::descentTotal),
    lenient(&LapFields::cadenceMax),
    lenient(&LapFields::speedMax),
    lenient(&LapFields::speedAvg),
    lenient(&LapFields::notes),
    lenient(&LapFields::powerAverage),
    lenient(&LapFields::triggerMethod),
    lenient(&LapFields::powerMax),
    lenient(&LapFields::stepsTotal),
    lenient(&LapFields::stridesTotal),
    lenient(&LapFields::strideLengthAverage),
    lenient(&LapFields::hrAverage),
    lenient(&LapFields::hrMax),
    lenient("hr_percentage_in_zones", &LapFields::hrPercentageInZones),
    lenient("hr_duration_in_zones", &LapFields::hrDurationInZones),
    lenient("pace_max", &LapFields::paceMax),
    lenient("pace_min", &LapFields::paceMin),
    lenient("pace_duration_in_zones", &LapFields::paceDurationInZones),
    lenient("effort_score_samples", &LapFields::effortScoreSamples),
    lenient("estimated_effort_score_samples", &LapFields::estimatedEffortScoreSamples),
    lenient("physical_effort_samples", &LapFields::physicalEffortSamples),
    lenient("running_stride_length_samples", &LapFields::runningStrideLengthSamples),
    lenient("running_ground_contact_time_samples", &LapFields::runningGroundContactTimeSamples),
    lenient("running_vertical_oscillation_samples", &LapFields::runningVerticalOscillationSamples),
    lenient("stance_time_balance_samples", &LapFields::stanceTimeBalanceSamples),
    lenient("left_right_balance_samples", &LapFields::leftRightBalanceSamples),
    lenient("left_torque_effectiveness_samples", &LapFields::leftTorqueEffectivenessSamples),
    lenient("right_torque_effectiveness_samples", &LapFields::rightTorqueEffectivenessSamples),
    lenient("left_pedal_smoothness_samples", &LapFields::leftPedalSmoothnessSamples),
    lenient("right_pedal_smoothness_samples", &LapFields::rightPedalSmoothnessSamples));
// Stops the build when a value of the shared summary has no row above, which would otherwise drop
// it silently on both reading and writing. Fields outside the shared summary are not covered, so a
// missing row for one of those goes unnoticed here. The rows without a key text rely on the same
// summary: a pointer to an inherited member has the type of the class that declares it, which
// selects the overload that looks the key up.
static_assert(hasEverySummaryKey(kLapMapKeys));

// Compared by equality, in this order; toString shows the entries with a label.
const auto kLapCompared =
    std::make_tuple(shown("id", &LapFields::id),
                    shown("subSessionId", &LapFields::subSessionId),
                    shown("sessionId", &LapFields::sessionId),
                    shown("hrSamples", &LapFields::hrSamples),
                    shown("altitudeSamples", &LapFields::altitudeSamples),
                    shown("positionSamples", &LapFields::positionSamples),
                    shown("distanceSamples", &LapFields::distanceSamples),
                    shown("speedSamples", &LapFields::speedSamples),
                    shown("timeSamples", &LapFields::timeSamples),
                    shown("cadenceSamples", &LapFields::cadenceSamples),
                    shown("powerSamples", &LapFields::powerSamples),
                    shown("startTime", &LapFields::startTime),
                    shown("endTime", &LapFields::endTime),
                    shown("type", &LapFields::type),
                    shown("cadenceAverage", &LapFields::cadenceAverage),
                    shown("totalDistance", &LapFields::totalDistance),
                    shown("distanceUnits", &LapFields::distanceUnits),
                    shown("duration", &LapFields::duration),
                    shown("durationUnits", &LapFields::durationUnits),
                    shown("calories", &LapFields::caloriesTotal),
                    shown("paceAverage", &LapFields::paceAverage),
                    hidden(&LapFields::paceMax),
                    hidden(&LapFields::paceMin),
                    shown("altitudeAverage", &LapFields::altitudeAverage),
                    shown("altitudeMax", &LapFields::altitudeMax),
                    shown("altitudeMin", &LapFields::altitudeMin),
                    shown("ascentTotal", &LapFields::ascentTotal),
                    shown("descentTotal", &LapFields::descentTotal),
                    shown("cadenceMax", &LapFields::cadenceMax),
                    shown("speedMax", &LapFields::speedMax),
                    shown("speedAvg", &LapFields::speedAvg),
                    shown("notes", &LapFields::notes),
                    shown("powerAverage", &LapFields::powerAverage),
                    shown("triggerMethod", &LapFields::triggerMethod),
                    shown("powerMax", &LapFields::powerMax),
                    shown("stepsTotal", &LapFields::stepsTotal),
                    shown("stridesTotal", &LapFields::stridesTotal),
                    shown("strideLengthAverage", &LapFields::strideLengthAverage),
                    shown("hrAverage", &LapFields::hrAverage),
                    shown("hrMax", &LapFields::hrMax),
                    shown("hrPercentageInZones", &LapFields::hrPercentageInZones),
                    shown("hrDurationInZones", &LapFields::hrDurationInZones),
                    hidden(&LapFields::paceSamples),
                    shown("paceDurationInZones", &LapFields::paceDurationInZones),
                    shown("effortScoreSamples", &LapFields::effortScoreSamples),
                    shown("estimatedEffortScoreSamples", &LapFields::estimatedEffortScoreSamples),
                    shown("physicalEffortSamples", &LapFields::physicalEffortSamples));

// The hash covers the compared scalars only: hashing every sample of a long recording for a
// hash-table key would cost more than the collisions it saves.
const auto kLapHashed = std::make_tuple(hidden(&LapFields::id),
                                        hidden(&LapFields::subSessionId),
                                        hidden(&LapFields::sessionId),
                                        hidden(&LapFields::startTime),
                                        hidden(&LapFields::endTime),
                                        hidden(&LapFields::type),
                                        hidden(&LapFields::cadenceAverage),
                                        hidden(&LapFields::totalDistance),
                                        hidden(&LapFields::distanceUnits),
                                        hidden(&LapFields::duration),
                                        hidden(&LapFields::durationUnits),
                                        hidden(&LapFields::caloriesTotal),
                                        hidden(&LapFields::paceAverage),
                                        hidden(&LapFields::paceMax),
                                        hidden(&LapFields::paceMin),
                                        hidden(&LapFields::altitudeAverage),
                                        hidden(&LapFields::altitudeMax),
                                        hidden(&LapFields::altitudeMin),
                                        hidden(&LapFields::ascentTotal),
                                        hidden(&LapFields::descentTotal),
                                        hidden(&LapFields::cadenceMax),
                                        hidden(&LapFields::speedMax),
                                        hidden(&LapFields::speedAvg),
                                        hidden(&LapFields::notes),
                                        hidden(&LapFields::powerAverage),
                                        hidden(&LapFields::triggerMethod),
                                        hidden(&LapFields::powerMax),
                                        hidden(&LapFields::stepsTotal),
                                        hidden(&LapFields::stridesTotal),
                                        hidden(&LapFields::strideLengthAverage),
                                        hidden(&LapFields::hrAverage),
                                        hidden(&LapFields::hrMax));

// Pairs each copyWith argument with the field it replaces. The compiler checks that the argument
// is an optional of exactly the field's type, but not that the names match: pairing a left series
// with the right one of the same type would still build. A field without a row, such as type or
// notes, is carried over from the source lap unchanged.
const auto kLapChanges = std::make_tuple(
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

// The braces fill LapFields by position, with the options first and then id, start, end and
// duration, so this list must follow the order in which LapFields is laid out. The duration is
// stored as given; it is not checked against the two times.
Lap::Lap(QString id,
         common::DateTime startTime,
         common::DateTime endTime,
         common::Microseconds duration,
         LapOptions options)
    : m_fields{std::move(options), std::move(id), startTime, endTime, duration}
{}

// Takes a complete set of fields as it is. fromMap and copyWith end here, so any conversion they
// need must be done before the call.
Lap::Lap(LapFields fields)
    : m_fields(std::move(fields))
{}

// Builds a lap from its map form or returns the first failure in table order. Only start_time,
// end_time and duration must be present; other keys may be missing or null and then give an empty
// value. Lenient does not mean that anything passes: text under a number key still fails, and so
// does a wrong value inside a series. For example, a duration of 90 becomes 90000000 microseconds,
// while 90.5 is refused because seconds must be an integer.
MapResult<Lap> Lap::fromMap(const nlohmann::ordered_json &map)
{
    LapFields fields;
    // The keys read before a failure have already been stored in the local fields, but these are
    // dropped on return, so a caller never sees a half-read lap. The failure carries the key it
    // arose under, and for a sample also the sample's own key.
    if (auto failure = readMap(map, fields, kLapMapKeys)) {
        return common::Failure{std::move(*failure)};
    }
    // A lap written by an older build may carry its pedalling values as the FIT file gave
    // them: the balance with its side flag, the other four as fractions.
    fields.leftRightBalanceSamples = balanceSeriesInPercent(fields.leftRightBalanceSamples);
    // Member pointers let one loop body serve the four series. They need the same conversion,
    // unlike the balance, which has its own function because of the side flag.
    for (RealSeries LapFields::*series : {&LapFields::leftTorqueEffectivenessSamples,
                                          &LapFields::rightTorqueEffectivenessSamples,
                                          &LapFields::leftPedalSmoothnessSamples,
                                          &LapFields::rightPedalSmoothnessSamples}) {
        // Nothing read here tells which form the values are in, so the conversion runs on every
        // map, including one that toMap has just written. Whoever changes it must keep in mind
        // that it also meets values already in percent.
        fields.*series = pedallingSeriesInPercent(fields.*series);
    }
    return Lap(std::move(fields));
}

// Uses the same table as fromMap, so the two agree on key names, and the keys come out in table
// order. Times are written in milliseconds and the duration in whole seconds: 90.5 seconds are
// written as 90. A lap with finer times or durations therefore does not compare equal to itself
// after a round trip.
nlohmann::ordered_json Lap::toMap() const
{
    return writeMap(m_fields, kLapMapKeys);
}

// Writes compact JSON without line breaks. The key order of toMap is kept because the map is an
// ordered_json.
std::string Lap::toJson() const
{
    return toMap().dump();
}

// Produces the same values as toMap under prefixed keys, so start_time becomes
// "training.start_time". The id appears twice, once plain at the top and once as "training.id".
// The integration argument has no effect on the result.
nlohmann::ordered_json Lap::toMapDomainPrefixed(const QString & /*integration*/) const
{
    Json map = toMap();
    Json out = Json::object();
    auto &object = out.get_ref<Json::object_t &>();
    // Two more than the lap's own keys, for domainType and the plain id.
    object.reserve(map.size() + 2);
    object.emplace_back("domainType", "training");
    object.emplace_back("id", m_fields.id.toStdString());
    // The values can be moved out because map is a local copy that is not used again; this spares
    // copying whole series. Appending without a lookup keeps the keys distinct, since the prefix
    // keeps them apart from the two plain ones.
    for (auto &[key, value] : map.get_ref<Json::object_t &>()) {
        object.emplace_back("training." + key, std::move(value));
    }
    return out;
}

// Returns a new lap and leaves this one as it was. An argument that is not given keeps the old
// value, while one given as an empty text or series does replace it. Nothing is derived again: a
// new startTime or endTime leaves the duration alone, so a caller that moves them must pass a
// matching duration too.
Lap Lap::copyWith(const LapChanges &changes) const
{
    LapFields fields = m_fields;
    applyChanges(fields, changes, kLapChanges);
    return Lap(std::move(fields));
}

// Prints the rows of kLapCompared made with shown, in table order, so the pace samples and the
// pace limits are left out. Each shown series is written in full, which makes the text of a long
// lap very long.
QString Lap::toString() const
{
    return describeFields("Lap", m_fields, kLapCompared);
}

bool Lap::operator==(const Lap &other) const
{
    // Comparing addresses first spares walking through every series when a lap is compared with
    // itself. Otherwise the rows are compared in table order up to the first difference, so the
    // cheap ids come before the samples. Fields without a row in kLapCompared do not affect the
    // result.
    return this == &other || equalFields(m_fields, other.m_fields, kLapCompared);
}

// Equal laps must hash alike, so every field in kLapHashed must also be in kLapCompared; a field
// hashed but not compared could give two equal laps different hashes. The reverse is harmless:
// laps that differ only in their samples share a hash and are told apart by operator==. The seed
// is the starting value of the fold, so the order of the rows matters to the result.
std::size_t qHash(const Lap &value, std::size_t seed)
{
    return hashFields(value.fields(), kLapHashed, seed);
}

} // namespace tavrolo::training
