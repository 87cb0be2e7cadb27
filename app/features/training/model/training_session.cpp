/*
 * Converts a recorded session to and from JSON, and compares, hashes, describes and copies it, by
 * running generic helpers over constant tables instead of handling fields one by one. One table
 * drives fromMap and toMap, a second equality, hash and text, a third copyWith, so a new field has
 * to be entered in each table whose operations should see it. The sample queries use no table:
 * they walk sub-sessions and laps and stop at the first filled series. A built session is not
 * altered here; a change gives a new one.
 */
#include "features/training/model/training_session.h"

#include "features/training/model/internal/map_codec.h"

namespace tavrolo::training {

namespace {

using namespace internal;

// The session's own keys are strict: a required key must be there with its exact kind, so
// an integer where a real is expected fails.
template<typename Owner, typename T>
constexpr auto orEmpty(const char *key, T Owner::*member, Numbers numbers = Numbers::Exact)
{
    // A missing key is no failure for these entries: the field gets its empty value, such as 0 or
    // the empty text. Numbers must match exactly unless the entry asks for AnyNumber, as pace_max
    // does.
    return mapKey(key, member, Presence::DefaultWhenMissing, numbers);
}

// For a summary field the key text is looked up from the member pointer. The field must be
// declared in PlainSessionSummary itself; one declared in TrainingSessionFields does not match
// this overload and needs the form with an explicit key.
template<typename T>
constexpr auto orEmpty(T common::PlainSessionSummary::*member)
{
    return orEmpty(common::sessionSummaryMapKey(member), member);
}

// For fields that may hold no value: a missing key reads as none, which keeps an absent
// cardio_load apart from one that is 0.
template<typename Owner, typename T>
constexpr auto nullable(const char *key, T Owner::*member, Numbers numbers = Numbers::Exact)
{
    return mapKey(key, member, Presence::NoneWhenMissing, numbers);
}

// The key training_effect carries exerciseLoad; the aerobic and anaerobic effects have keys of
// their own. The helpers above take no argument for noneWritesZero, so the entry is made first and
// the flag set on it before it becomes a constant.
constexpr auto kTrainingEffect = [] {
    auto key = orEmpty("training_effect", &TrainingSessionFields::exerciseLoad, Numbers::AnyNumber);
    key.noneWritesZero = true;
    return key;
}();

// One list serves both directions, so an edit here changes what toMap writes and what fromMap
// expects together. The spelling mixes camelCase (startTime) and snake_case (device_id) and has to
// stay: after a renaming, maps written earlier fail to read if the key is required and lose the
// value if it is not. For the same reason a new key belongs in orEmpty or nullable, as a required
// one rejects maps written before it existed. AnyNumber entries also take an integer for a real
// field, so a cardio_load of 12 reads as 12.0.
constexpr auto kSessionMapKeys = std::make_tuple(
    required("id", &TrainingSessionFields::id),
    required("type", &TrainingSessionFields::type),
    required("integration", &TrainingSessionFields::integration),
    required("sessions", &TrainingSessionFields::sessions),
    required("date", &TrainingSessionFields::date),
    required("startTime", &TrainingSessionFields::startTime),
    required("endTime", &TrainingSessionFields::endTime),
    required(&TrainingSessionFields::cadenceAverage),
    required(&TrainingSessionFields::totalDistance),
    required("distanceUnits", &TrainingSessionFields::distanceUnits),
    required("duration", &TrainingSessionFields::duration),
    required("durationUnits", &TrainingSessionFields::durationUnits),
    required(&TrainingSessionFields::caloriesTotal),
    required(&TrainingSessionFields::paceAverage),
    required(&TrainingSessionFields::altitudeAverage),
    required(&TrainingSessionFields::altitudeMax),
    required(&TrainingSessionFields::altitudeMin),
    required(&TrainingSessionFields::ascentTotal),
    required(&TrainingSessionFields::descentTotal),
    required(&TrainingSessionFields::cadenceMax),
    required(&TrainingSessionFields::speedMax),
    required(&TrainingSessionFields::speedAvg),
    required(&TrainingSessionFields::notes),
    required(&TrainingSessionFields::powerAverage),
    required(&TrainingSessionFields::triggerMethod),
    required(&TrainingSessionFields::powerMax),
    required(&TrainingSessionFields::stepsTotal),
    orEmpty(&TrainingSessionFields::stridesTotal),
    orEmpty(&TrainingSessionFields::strideLengthAverage),
    required(&TrainingSessionFields::hrAverage),
    required(&TrainingSessionFields::hrMax),
    nullable("device", &TrainingSessionFields::device),
    // Null for a session whose device has no stored row yet (every fresh import).
    nullable("device_id", &TrainingSessionFields::deviceId),
    nullable("session_devices", &TrainingSessionFields::sessionDevices),
    // The loads, RPE, nutrition shares and running index are read back as written, so a
    // session that travels as JSON keeps them.
    nullable("cardio_load", &TrainingSessionFields::polarCardioLoad, Numbers::AnyNumber),
    nullable("muscle_load", &TrainingSessionFields::polarMuscleLoad, Numbers::AnyNumber),
    nullable("perceived_load", &TrainingSessionFields::polarPerceivedLoad, Numbers::AnyNumber),
    nullable("cardio_load_interpretation", &TrainingSessionFields::polarCardioLoadInterpretation),
    nullable("muscle_load_interpretation", &TrainingSessionFields::polarMuscleLoadInterpretation),
    nullable("perceived_load_interpretation",
             &TrainingSessionFields::polarPerceivedLoadInterpretation),
    nullable("user_rpe", &TrainingSessionFields::userRpe),
    nullable("protein_percentage", &TrainingSessionFields::proteinPercentage),
    nullable("fat_percentage", &TrainingSessionFields::fatPercentage),
    nullable("carbs_percentage", &TrainingSessionFields::carbsPercentage),
    nullable("running_index", &TrainingSessionFields::runningIndex),
    nullable("hr_pace_factor", &TrainingSessionFields::hrPaceFactor, Numbers::AnyNumber),
    nullable("hr_power_factor", &TrainingSessionFields::hrPowerFactor, Numbers::AnyNumber),
    nullable("decoupling", &TrainingSessionFields::decoupling, Numbers::AnyNumber),
    nullable("running_economy", &TrainingSessionFields::runningEconomy, Numbers::AnyNumber),
    nullable("hr_zone_1", &TrainingSessionFields::hrZone1),
    nullable("hr_zone_2", &TrainingSessionFields::hrZone2),
    nullable("hr_zone_3", &TrainingSessionFields::hrZone3),
    nullable("hr_zone_4", &TrainingSessionFields::hrZone4),
    nullable("hr_zone_5", &TrainingSessionFields::hrZone5),
    nullable("hr_zone_6", &TrainingSessionFields::hrZone6),
    nullable("hr_zone_7", &TrainingSessionFields::hrZone7),
    nullable("hr_zone_8", &TrainingSessionFields::hrZone8),
    kTrainingEffect,
    orEmpty("aerobic_training_effect",
            &TrainingSessionFields::aerobicTrainingEffect,
            Numbers::AnyNumber),
    orEmpty("anaerobic_training_effect",
            &TrainingSessionFields::anaerobicTrainingEffect,
            Numbers::AnyNumber),
    orEmpty("primary_benefit", &TrainingSessionFields::primaryBenefit),
    orEmpty("pace_max", &TrainingSessionFields::paceMax, Numbers::AnyNumber),
    orEmpty("hr_duration_in_zones", &TrainingSessionFields::hrDurationInZones),
    orEmpty("pace_percentage_in_zones", &TrainingSessionFields::pacePercentageInZones),
    orEmpty("pace_duration_in_zones", &TrainingSessionFields::paceDurationInZones),
    nullable("pace_zone_1", &TrainingSessionFields::paceZone1),
    nullable("pace_zone_2", &TrainingSessionFields::paceZone2),
    nullable("pace_zone_3", &TrainingSessionFields::paceZone3),
    nullable("pace_zone_4", &TrainingSessionFields::paceZone4),
    nullable("pace_zone_5", &TrainingSessionFields::paceZone5));
// Stops the build when the table above lacks a key of the shared summary, so a field added there
// cannot be forgotten here.
static_assert(hasEverySummaryKey(kSessionMapKeys));

// Equality, hash and text share this list, which keeps equal sessions hashing alike. Shown entries
// carry the label used in the text; hidden ones have none and count only in equality and hash. A
// field that is not listed, such as date, sessionDevices, runningIndex or the zone limits hrZone1
// to hrZone8, makes no difference: two sessions that differ only there are equal.
const auto kSessionCompared =
    std::make_tuple(shown("id", &TrainingSessionFields::id),
                    shown("type", &TrainingSessionFields::type),
                    shown("integration", &TrainingSessionFields::integration),
                    shown("sessions", &TrainingSessionFields::sessions),
                    shown("startTime", &TrainingSessionFields::startTime),
                    shown("endTime", &TrainingSessionFields::endTime),
                    shown("cadenceAverage", &TrainingSessionFields::cadenceAverage),
                    shown("totalDistance", &TrainingSessionFields::totalDistance),
                    shown("distanceUnits", &TrainingSessionFields::distanceUnits),
                    shown("duration", &TrainingSessionFields::duration),
                    shown("durationUnits", &TrainingSessionFields::durationUnits),
                    shown("caloriesTotal", &TrainingSessionFields::caloriesTotal),
                    shown("paceAverage", &TrainingSessionFields::paceAverage),
                    shown("altitudeAverage", &TrainingSessionFields::altitudeAverage),
                    shown("altitudeMax", &TrainingSessionFields::altitudeMax),
                    shown("altitudeMin", &TrainingSessionFields::altitudeMin),
                    shown("ascentTotal", &TrainingSessionFields::ascentTotal),
                    shown("descentTotal", &TrainingSessionFields::descentTotal),
                    shown("cadenceMax", &TrainingSessionFields::cadenceMax),
                    shown("speedMax", &TrainingSessionFields::speedMax),
                    shown("speedAvg", &TrainingSessionFields::speedAvg),
                    shown("notes", &TrainingSessionFields::notes),
                    shown("powerAverage", &TrainingSessionFields::powerAverage),
                    shown("triggerMethod", &TrainingSessionFields::triggerMethod),
                    shown("powerMax", &TrainingSessionFields::powerMax),
                    shown("stepsTotal", &TrainingSessionFields::stepsTotal),
                    shown("stridesTotal", &TrainingSessionFields::stridesTotal),
                    shown("strideLengthAverage", &TrainingSessionFields::strideLengthAverage),
                    shown("hrAverage", &TrainingSessionFields::hrAverage),
                    shown("hrMax", &TrainingSessionFields::hrMax),
                    shown("device", &TrainingSessionFields::device),
                    hidden(&TrainingSessionFields::deviceId),
                    hidden(&TrainingSessionFields::hrDurationInZones),
                    hidden(&TrainingSessionFields::pacePercentageInZones),
                    hidden(&TrainingSessionFields::paceDurationInZones),
                    hidden(&TrainingSessionFields::exerciseLoad),
                    hidden(&TrainingSessionFields::aerobicTrainingEffect),
                    hidden(&TrainingSessionFields::anaerobicTrainingEffect),
                    hidden(&TrainingSessionFields::primaryBenefit),
                    hidden(&TrainingSessionFields::polarCardioLoad),
                    hidden(&TrainingSessionFields::polarMuscleLoad),
                    hidden(&TrainingSessionFields::polarPerceivedLoad),
                    hidden(&TrainingSessionFields::polarCardioLoadInterpretation),
                    hidden(&TrainingSessionFields::polarMuscleLoadInterpretation),
                    hidden(&TrainingSessionFields::polarPerceivedLoadInterpretation),
                    hidden(&TrainingSessionFields::userRpe),
                    hidden(&TrainingSessionFields::hrPaceFactor),
                    hidden(&TrainingSessionFields::hrPowerFactor),
                    hidden(&TrainingSessionFields::decoupling),
                    hidden(&TrainingSessionFields::runningEconomy));

// Pairs each member of the change set with the field it replaces. Fields without a pair, such as
// integration, date and distanceUnits, pass through copyWith as they are. Nothing is derived from
// a change either: a new endTime leaves duration alone, so a caller who moves one has to supply
// the other.
const auto kSessionChanges = std::make_tuple(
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

// The options come first in the braces, followed by the single values in the order the fields are
// held. The three texts share one type, as do the three date-times, so swapping two of them still
// compiles and puts values in the wrong fields. The duration is taken as given, not computed from
// startTime and endTime.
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
    // On the first failure the partly filled fields are dropped with this scope, so a caller gets
    // either a complete session or the failure, not something in between.
    if (auto failure = readMap(map, fields, kSessionMapKeys)) {
        return common::Failure{std::move(*failure)};
    }
    return TrainingSession(std::move(fields));
}

nlohmann::ordered_json TrainingSession::toMap() const
{
    // The same table as in fromMap, so what is written here can be read back there. An
    // ordered_json keeps its keys in the order they were inserted.
    return writeMap(m_fields, kSessionMapKeys);
}

std::string TrainingSession::toJson() const
{
    // Without an indent, dump() gives one compact line. It writes a NaN or infinite number as
    // null, which a required real key does not accept when read back.
    return toMap().dump();
}

TrainingSession TrainingSession::copyWith(const TrainingSessionChanges &changes) const
{
    // The edits go to a copy, so this session stays as it was. Copying is cheaper than it looks,
    // because a copied time series shares its samples with the original.
    TrainingSessionFields fields = m_fields;
    applyChanges(fields, changes, kSessionChanges);
    return TrainingSession(std::move(fields));
}

QString TrainingSession::toString() const
{
    return describeFields("TrainingSession", m_fields, kSessionCompared);
}

// A session of exactly one part goes by that part's type: type "other" holding a single "running"
// sub-session gives "running". With no sub-sessions, or with two or more, the session's own type
// stands. The size test also keeps front() away from an empty list.
QString TrainingSession::sessionType() const
{
    return m_fields.sessions.size() == 1 ? m_fields.sessions.front().type() : m_fields.type;
}

// Takes a pointer to one of the series in LapOptions, so one loop serves series of different value
// types; the only thing asked of a series is isEmpty(). The search ends at the first lap with a
// sample, and a session without sub-sessions or laps gives false. The body is in this file, so
// code that calls it has to be here as well.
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

// Looks at the laps' series only: a session with an hrAverage of 150 but no samples gives false.
bool TrainingSession::hasHrSamples() const
{
    return anyLapHas(&LapOptions::hrSamples);
}

bool TrainingSession::hasSpeedSamples() const
{
    return anyLapHas(&LapOptions::speedSamples);
}

// Samples are counted, not judged, so a series holding nothing but zeros still gives true.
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

// Pace samples are a series of their own; laps that hold only speed samples give false here.
bool TrainingSession::hasPaceSamples() const
{
    return anyLapHas(&LapOptions::paceSamples);
}

// Each test walks the laps anew and the first hit ends the chain, so the full cost of eight walks
// falls on sessions without samples.
bool TrainingSession::hasAnySamples() const
{
    return hasHrSamples() || hasSpeedSamples() || hasPowerSamples() || hasCadenceSamples()
           || hasAltitudeSamples() || hasPositionSamples() || hasDistanceSamples()
           || hasTimeSamples();
}

// The address test spares a full comparison down through the sub-sessions. It also makes a session
// equal to itself even if a field holds NaN, which is not equal to itself.
bool TrainingSession::operator==(const TrainingSession &other) const
{
    return this == &other || equalFields(m_fields, other.m_fields, kSessionCompared);
}

// Has to use the same list as operator==, or equal sessions could land in different buckets of a
// QHash. As a free function in the namespace of the class it is found there by argument-dependent
// lookup.
std::size_t qHash(const TrainingSession &value, std::size_t seed)
{
    return hashFields(value.fields(), kSessionCompared, seed);
}

} // namespace tavrolo::training
