// The flat, domain-prefixed forms of sessions and sub-sessions.

#include "common/json_array_of.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace tavrolo::training {

namespace {

using Json = nlohmann::ordered_json;
using Summary = common::PlainSessionSummary;

/// The prefix and the map key of a summary value.
template<typename T>
std::string summaryKey(const std::string &prefix, T Summary::*member)
{
    // The key text comes from the shared session summary, chosen by member pointer, so these maps
    // use the same names as the plain summary and a removed member fails to compile.
    return prefix + common::sessionSummaryMapKey(member);
}

// Converts to UTF-8. A null QString comes out as an empty string, so fields passed straight
// through here are never JSON null.
std::string text(const QString &value)
{
    return value.toStdString();
}

// None becomes an explicit JSON null, so the key is still written and a reader can tell "no value"
// from an empty text or a zero.
template<typename T>
Json optional(const std::optional<T> &value)
{
    if (!value) {
        return nullptr;
    }
    // The choice is made at compile time because a QString needs the conversion to UTF-8 first,
    // while numbers go into the JSON value directly.
    if constexpr (std::is_same_v<T, QString>) {
        return text(*value);
    } else {
        return *value;
    }
}

// Integer division drops the fraction: 1'999'999 µs gives 1. Zones are cut one by one, so two
// zones of 1.5 s add up to 2 although the time they cover is 3 s.
std::int64_t wholeSeconds(common::Microseconds duration)
{
    return duration.count() / 1'000'000;
}

Json zoneSeconds(const ZoneMap<common::Microseconds> &zones)
{
    // Starting from an object makes an empty zone map come out as {} instead of null.
    Json out = Json::object();
    for (const auto &[name, duration] : zones.entries()) {
        out[text(name)] = wholeSeconds(duration);
    }
    return out;
}

// Like zoneSeconds, but the values are written unrounded.
Json zoneValues(const ZoneMap<double> &zones)
{
    Json out = Json::object();
    for (const auto &[name, value] : zones.entries()) {
        out[text(name)] = value;
    }
    return out;
}

// The overloads let sampleList handle each series type with the same code; the value type of the
// series picks the form.
Json sampleValue(std::int64_t value)
{
    return value;
}

Json sampleValue(double value)
{
    return value;
}

Json sampleValue(const Coordinate &value)
{
    // A position is nested as an object, so its sample keeps the same "time" and "value" shape as
    // a numeric one.
    return Json{{"lat", value.latitude}, {"lng", value.longitude}};
}

/// Every lap's entries of one series, sub-sessions and laps in order, nothing merged.
template<typename V>
Json sampleList(const std::vector<TrainingSubSession> &sessions, TimeSeries<V> LapOptions::*member)
{
    // Starting from an array makes a session without samples give [] instead of null.
    Json list = Json::array();
    for (const TrainingSubSession &subSession : sessions) {
        for (const Lap &lap : subSession.laps()) {
            const TimeSeries<V> &series = lap.fields().*member;
            for (std::size_t i = 0; i < series.size(); ++i) {
                // The time is written as a string of epoch milliseconds, e.g. "1700000000000",
                // whereas the start and end times of sessions are written as numbers. Readers must
                // parse the two differently.
                list.push_back(
                    Json{{"time", std::to_string(series.timeAt(i).millisecondsSinceEpoch())},
                         {"value", sampleValue(series.valueAt(i))}});
            }
        }
    }
    return list;
}

} // namespace

// The keys here have the plain "training." prefix whatever the integration is; the integration is
// only handed on to the laps.
nlohmann::ordered_json TrainingSubSession::toMapDomainPrefixed(const QString &integration) const
{
    const TrainingSubSessionFields &f = m_fields;
    Json laps = common::jsonArrayOf<Json>(
        f.laps, [&integration](const Lap &lap) { return lap.toMapDomainPrefixed(integration); });
    // nlohmann builds an object from this list only while every element is a pair that starts with
    // a string. A single entry of another shape would turn the whole result into an array.
    return Json{
        {"domainType", "training"},
        {"id", text(f.id)},
        {"training.id", text(f.id)},
        {"training.session_id", text(f.sessionId)},
        {"training.type", text(f.type)},
        {"training.start_time", f.startTime.millisecondsSinceEpoch()},
        {"training.end_time", f.endTime.millisecondsSinceEpoch()},
        {summaryKey("training.", &Summary::cadenceAverage), f.cadenceAverage},
        {summaryKey("training.", &Summary::totalDistance), f.totalDistance},
        {"training.distance_units", text(f.distanceUnits)},
        {"training.duration", wholeSeconds(f.duration)},
        {"training.duration_units", text(f.durationUnits)},
        {summaryKey("training.", &Summary::caloriesTotal), f.caloriesTotal},
        {summaryKey("training.", &Summary::paceAverage), f.paceAverage},
        {summaryKey("training.", &Summary::altitudeAverage), f.altitudeAverage},
        {summaryKey("training.", &Summary::altitudeMax), f.altitudeMax},
        {summaryKey("training.", &Summary::altitudeMin), f.altitudeMin},
        {summaryKey("training.", &Summary::ascentTotal), f.ascentTotal},
        {summaryKey("training.", &Summary::descentTotal), f.descentTotal},
        {summaryKey("training.", &Summary::cadenceMax), f.cadenceMax},
        {"training.pace_max", f.paceMax},
        {summaryKey("training.", &Summary::speedMax), f.speedMax},
        {summaryKey("training.", &Summary::speedAvg), f.speedAvg},
        {summaryKey("training.", &Summary::notes), text(f.notes)},
        {summaryKey("training.", &Summary::powerAverage), f.powerAverage},
        {summaryKey("training.", &Summary::triggerMethod), text(f.triggerMethod)},
        {summaryKey("training.", &Summary::powerMax), f.powerMax},
        {summaryKey("training.", &Summary::stepsTotal), f.stepsTotal},
        {summaryKey("training.", &Summary::stridesTotal), f.stridesTotal},
        {summaryKey("training.", &Summary::strideLengthAverage), f.strideLengthAverage},
        {summaryKey("training.", &Summary::hrAverage), f.hrAverage},
        {summaryKey("training.", &Summary::hrMax), f.hrMax},
        {"training.laps", std::move(laps)},
        {"training.training_effect", f.exerciseLoad},
        {"training.aerobic_training_effect", f.aerobicTrainingEffect},
        {"training.anaerobic_training_effect", f.anaerobicTrainingEffect},
        {"training.primary_benefit", text(f.primaryBenefit)},
        {"training.hr_duration_in_zones", zoneSeconds(f.hrDurationInZones)},
        {"training.pace_percentage_in_zones", zoneValues(f.pacePercentageInZones)},
        {"training.pace_duration_in_zones", zoneSeconds(f.paceDurationInZones)},
    };
}

// Uses three kinds of key: bare ones ("id", "domainType"), "training." ones that are the same for
// every integration, and ones led by the integration's own name. The nested sub-sessions keep
// their plain "training." keys.
nlohmann::ordered_json TrainingSession::toMapDomainPrefixed() const
{
    const TrainingSessionFields &f = m_fields;
    // An integration "x" gives keys such as "x.training.start_time", so a reader has to know the
    // integration to find most values.
    const std::string p = text(f.integration) + ".training.";
    Json sessions =
        common::jsonArrayOf<Json>(f.sessions, [&f](const TrainingSubSession &subSession) {
            return subSession.toMapDomainPrefixed(f.integration);
        });
    // Gives null without a device, but an empty string for a device whose field is empty. It takes
    // only plain QString members, which is why the optional serial number is handled separately
    // below.
    const auto deviceValue = [&f](QString DeviceFields::*member) -> Json {
        return f.device ? Json(text(f.device->fields().*member)) : Json(nullptr);
    };
    Json map = Json::object();
    // emplace leaves an existing key untouched, so if two calls used the same key the first value
    // would stay. The map keeps insertion order, so the order of the calls is the order of the
    // output.
    const auto put = [&map](const std::string &key, Json value) {
        map.emplace(key, std::move(value));
    };
    put("domainType", "training");
    put("id", text(f.id));
    put(p + "id", text(f.id));
    put(p + "type", text(f.type));
    put(p + "integration", text(f.integration));
    // Repeated under the fixed prefix so that the integration can be read without already knowing
    // it.
    put("training.integration", text(f.integration));
    // The list is moved into the map and must not be used after this.
    put(p + "sessions", std::move(sessions));
    put(p + "date", f.date.millisecondsSinceEpoch());
    put(p + "start_time", f.startTime.millisecondsSinceEpoch());
    put(p + "end_time", f.endTime.millisecondsSinceEpoch());
    put(summaryKey(p, &Summary::cadenceAverage), f.cadenceAverage);
    put(summaryKey(p, &Summary::totalDistance), f.totalDistance);
    put(p + "distance_units", text(f.distanceUnits));
    put(p + "duration", wholeSeconds(f.duration));
    put(p + "duration_units", text(f.durationUnits));
    put(summaryKey(p, &Summary::caloriesTotal), f.caloriesTotal);
    put(summaryKey(p, &Summary::paceAverage), f.paceAverage);
    put(summaryKey(p, &Summary::altitudeAverage), f.altitudeAverage);
    put(summaryKey(p, &Summary::altitudeMax), f.altitudeMax);
    put(summaryKey(p, &Summary::altitudeMin), f.altitudeMin);
    put(summaryKey(p, &Summary::ascentTotal), f.ascentTotal);
    put(summaryKey(p, &Summary::descentTotal), f.descentTotal);
    put(summaryKey(p, &Summary::cadenceMax), f.cadenceMax);
    put(summaryKey(p, &Summary::speedMax), f.speedMax);
    put(summaryKey(p, &Summary::speedAvg), f.speedAvg);
    put(summaryKey(p, &Summary::notes), text(f.notes));
    put(summaryKey(p, &Summary::powerAverage), f.powerAverage);
    put(summaryKey(p, &Summary::triggerMethod), text(f.triggerMethod));
    put(summaryKey(p, &Summary::powerMax), f.powerMax);
    put(summaryKey(p, &Summary::stepsTotal), f.stepsTotal);
    put(summaryKey(p, &Summary::stridesTotal), f.stridesTotal);
    put(summaryKey(p, &Summary::strideLengthAverage), f.strideLengthAverage);
    put(summaryKey(p, &Summary::hrAverage), f.hrAverage);
    put(summaryKey(p, &Summary::hrMax), f.hrMax);
    // The whole device goes in as one nested map with the keys of Device::toMap; the
    // "training.device_" entries below repeat its texts as flat values.
    put(p + "device", f.device ? f.device->toMap() : Json(nullptr));
    // Comes from the session's own field, not from the device, so it can hold a value while
    // "device" is null.
    put(p + "device_id", optional(f.deviceId));
    put("training.device_name", deviceValue(&DeviceFields::product));
    put("training.device_manufacturer", deviceValue(&DeviceFields::manufacturer));
    put("training.device_type", deviceValue(&DeviceFields::deviceType));
    // No device and a device without a serial number both read as null.
    put("training.device_serial_number",
        f.device ? optional(f.device->serialNumber()) : Json(nullptr));
    put(p + "polar_cardio_load", optional(f.polarCardioLoad));
    put(p + "polar_muscle_load", optional(f.polarMuscleLoad));
    put(p + "polar_perceived_load", optional(f.polarPerceivedLoad));
    put(p + "polar_cardio_load_interpretation", optional(f.polarCardioLoadInterpretation));
    put(p + "polar_muscle_load_interpretation", optional(f.polarMuscleLoadInterpretation));
    put(p + "polar_perceived_load_interpretation", optional(f.polarPerceivedLoadInterpretation));
    // The "polar_" in this key is fixed text and is written for sessions of every integration; the
    // value is the session's userRpe.
    put(p + "polar_rpe", optional(f.userRpe));
    put(p + "protein_percentage", optional(f.proteinPercentage));
    put(p + "fat_percentage", optional(f.fatPercentage));
    put(p + "carbs_percentage", optional(f.carbsPercentage));
    put(p + "polar_running_index", optional(f.runningIndex));
    put(p + "hr_pace_factor", optional(f.hrPaceFactor));
    put(p + "hr_power_factor", optional(f.hrPowerFactor));
    put(p + "decoupling", optional(f.decoupling));
    put(p + "running_economy", optional(f.runningEconomy));
    // The order in this list decides the key numbers, and std::array deduces one element type, so
    // all the zones must have the same type.
    const std::array hrZones{
        f.hrZone1, f.hrZone2, f.hrZone3, f.hrZone4, f.hrZone5, f.hrZone6, f.hrZone7, f.hrZone8};
    for (std::size_t i = 0; i < hrZones.size(); ++i) {
        // Index 0 becomes "hr_zone_1" and index 7 "hr_zone_8". A zone without a value is still
        // written, as null.
        put(p + "hr_zone_" + std::to_string(i + 1), optional(hrZones[i]));
    }
    // A missing load is written as 0.0 here, unlike the optional values around it, which become
    // null. A reader cannot tell a missing load from a real zero.
    put(p + "training_effect", f.exerciseLoad.value_or(0.0));
    put(p + "aerobic_training_effect", f.aerobicTrainingEffect);
    put(p + "anaerobic_training_effect", f.anaerobicTrainingEffect);
    // None gives null here, while a sub-session writes its benefit as plain text.
    put(p + "primary_benefit", optional(f.primaryBenefit));
    put(p + "pace_max", f.paceMax);
    // One object keyed by zone name, written in addition to the numbered zone keys.
    put(p + "hr_duration_in_zones", zoneSeconds(f.hrDurationInZones));
    put(p + "pace_percentage_in_zones", zoneValues(f.pacePercentageInZones));
    put(p + "pace_duration_in_zones", zoneSeconds(f.paceDurationInZones));
    const std::array paceZones{f.paceZone1, f.paceZone2, f.paceZone3, f.paceZone4, f.paceZone5};
    for (std::size_t i = 0; i < paceZones.size(); ++i) {
        // Numbered like the heart rate zones: "pace_zone_1" to "pace_zone_5", null where there is
        // no value.
        put(p + "pace_zone_" + std::to_string(i + 1), optional(paceZones[i]));
    }
    // Each list joins the laps of all sub-sessions for one series. The lists are built
    // independently and can differ in length, so entries of two series must be matched by "time",
    // not by index.
    put(p + "power_samples", sampleList(f.sessions, &LapOptions::powerSamples));
    put(p + "hr_samples", sampleList(f.sessions, &LapOptions::hrSamples));
    put(p + "altitude_samples", sampleList(f.sessions, &LapOptions::altitudeSamples));
    // The values in this list are objects with "lat" and "lng".
    put(p + "position_samples", sampleList(f.sessions, &LapOptions::positionSamples));
    put(p + "distance_samples", sampleList(f.sessions, &LapOptions::distanceSamples));
    put(p + "speed_samples", sampleList(f.sessions, &LapOptions::speedSamples));
    put(p + "time_samples", sampleList(f.sessions, &LapOptions::timeSamples));
    put(p + "cadence_samples", sampleList(f.sessions, &LapOptions::cadenceSamples));
    put(p + "pace_samples", sampleList(f.sessions, &LapOptions::paceSamples));
    put(p + "effort_score_samples", sampleList(f.sessions, &LapOptions::effortScoreSamples));
    put(p + "estimated_effort_score_samples",
        sampleList(f.sessions, &LapOptions::estimatedEffortScoreSamples));
    put(p + "physical_effort_samples", sampleList(f.sessions, &LapOptions::physicalEffortSamples));
    return map;
}

} // namespace tavrolo::training
