/*
 * Turns one per-sport part of a workout into and out of its map form, and copies, compares, hashes
 * and prints it. Three tables of member pointers drive this: one for map keys, one for comparison
 * and one for copy changes, and the shared helpers from the map codec walk them. A field therefore
 * takes part in an operation only if the matching table lists it. Reading fills a plain fields
 * struct first and wraps it in the class only once the whole read has succeeded. Position samples
 * stay in the laps and are gathered on request.
 */
#include "features/training/model/training_sub_session.h"

#include "features/training/model/internal/map_codec.h"

namespace tavrolo::training {

namespace {

using namespace internal;

// Reading is lenient: missing or null gives the empty value and numbers of either kind
// convert. The times, the duration and the lap list must be there.
constexpr auto kSubSessionMapKeys = std::make_tuple(
    lenient("id", &TrainingSubSessionFields::id),
    lenient("session_id", &TrainingSubSessionFields::sessionId),
    lenient("type", &TrainingSubSessionFields::type),
    // The start once more, for readers that expect a "date"; only "start_time" is read.
    mapKey("date", &TrainingSubSessionFields::startTime, Presence::WriteOnly),
    required("start_time", &TrainingSubSessionFields::startTime),
    required("end_time", &TrainingSubSessionFields::endTime),
    lenient(&TrainingSubSessionFields::cadenceAverage),
    lenient(&TrainingSubSessionFields::totalDistance),
    lenient("distance_units", &TrainingSubSessionFields::distanceUnits),
    required("duration", &TrainingSubSessionFields::duration),
    lenient("duration_units", &TrainingSubSessionFields::durationUnits),
    lenient(&TrainingSubSessionFields::caloriesTotal),
    lenient(&TrainingSubSessionFields::paceAverage),
    lenient(&TrainingSubSessionFields::altitudeAverage),
    lenient(&TrainingSubSessionFields::altitudeMax),
    lenient(&TrainingSubSessionFields::altitudeMin),
    lenient(&TrainingSubSessionFields::ascentTotal),
    lenient(&TrainingSubSessionFields::descentTotal),
    lenient(&TrainingSubSessionFields::cadenceMax),
    lenient("pace_max", &TrainingSubSessionFields::paceMax),
    lenient(&TrainingSubSessionFields::speedMax),
    lenient(&TrainingSubSessionFields::speedAvg),
    lenient(&TrainingSubSessionFields::notes),
    lenient(&TrainingSubSessionFields::powerAverage),
    lenient(&TrainingSubSessionFields::triggerMethod),
    lenient(&TrainingSubSessionFields::powerMax),
    lenient(&TrainingSubSessionFields::stepsTotal),
    lenient(&TrainingSubSessionFields::stridesTotal),
    lenient(&TrainingSubSessionFields::strideLengthAverage),
    lenient(&TrainingSubSessionFields::hrAverage),
    lenient(&TrainingSubSessionFields::hrMax),
    required("laps", &TrainingSubSessionFields::laps),
    lenient("training_effect", &TrainingSubSessionFields::exerciseLoad),
    lenient("aerobic_training_effect", &TrainingSubSessionFields::aerobicTrainingEffect),
    lenient("anaerobic_training_effect", &TrainingSubSessionFields::anaerobicTrainingEffect),
    lenient("primary_benefit", &TrainingSubSessionFields::primaryBenefit),
    lenient("hr_duration_in_zones", &TrainingSubSessionFields::hrDurationInZones),
    lenient("pace_percentage_in_zones", &TrainingSubSessionFields::pacePercentageInZones),
    lenient("pace_duration_in_zones", &TrainingSubSessionFields::paceDurationInZones));
// Stops the build if the table lacks a summary key, which would otherwise show only at run time as
// a value missing from the map.
static_assert(hasEverySummaryKey(kSubSessionMapKeys));

// One table serves equality, hash and text, so two equal parts cannot hash differently because of
// a field that only one side looks at. Hidden entries count for equality and hash but carry no
// name to print. Pace max, the exercise load, both training effects and the primary benefit are in
// the map form but not here: two parts that differ only in pace max, say 4.0 against 4.5, are
// equal.
const auto kSubSessionCompared =
    std::make_tuple(shown("id", &TrainingSubSessionFields::id),
                    shown("sessionId", &TrainingSubSessionFields::sessionId),
                    shown("type", &TrainingSubSessionFields::type),
                    shown("startTime", &TrainingSubSessionFields::startTime),
                    shown("endTime", &TrainingSubSessionFields::endTime),
                    shown("cadenceAverage", &TrainingSubSessionFields::cadenceAverage),
                    shown("totalDistance", &TrainingSubSessionFields::totalDistance),
                    shown("distanceUnits", &TrainingSubSessionFields::distanceUnits),
                    shown("duration", &TrainingSubSessionFields::duration),
                    shown("durationUnits", &TrainingSubSessionFields::durationUnits),
                    shown("caloriesTotal", &TrainingSubSessionFields::caloriesTotal),
                    shown("paceAverage", &TrainingSubSessionFields::paceAverage),
                    shown("altitudeAverage", &TrainingSubSessionFields::altitudeAverage),
                    shown("altitudeMax", &TrainingSubSessionFields::altitudeMax),
                    shown("altitudeMin", &TrainingSubSessionFields::altitudeMin),
                    shown("ascentTotal", &TrainingSubSessionFields::ascentTotal),
                    shown("descentTotal", &TrainingSubSessionFields::descentTotal),
                    shown("cadenceMax", &TrainingSubSessionFields::cadenceMax),
                    shown("speedMax", &TrainingSubSessionFields::speedMax),
                    shown("speedAvg", &TrainingSubSessionFields::speedAvg),
                    shown("notes", &TrainingSubSessionFields::notes),
                    shown("powerAverage", &TrainingSubSessionFields::powerAverage),
                    shown("triggerMethod", &TrainingSubSessionFields::triggerMethod),
                    shown("powerMax", &TrainingSubSessionFields::powerMax),
                    shown("stepsTotal", &TrainingSubSessionFields::stepsTotal),
                    shown("stridesTotal", &TrainingSubSessionFields::stridesTotal),
                    shown("strideLengthAverage", &TrainingSubSessionFields::strideLengthAverage),
                    shown("hrAverage", &TrainingSubSessionFields::hrAverage),
                    shown("hrMax", &TrainingSubSessionFields::hrMax),
                    shown("laps", &TrainingSubSessionFields::laps),
                    hidden(&TrainingSubSessionFields::hrDurationInZones),
                    hidden(&TrainingSubSessionFields::pacePercentageInZones),
                    hidden(&TrainingSubSessionFields::paceDurationInZones));

// Pairs each replaceable value with the field it overwrites. Fields without a pair, such as type,
// units, notes and ascent, come through a copy as they were. Laps have no pair because copyWith
// takes them as an argument of their own.
const auto kSubSessionChanges = std::make_tuple(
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

// The braces fill the options base first, then id, start, end and duration by position. Start and
// end share one type, so swapping them here or at a call would still compile. Nothing checks that
// the end follows the start or that the duration matches the two.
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

// A failed read returns the failure alone, never a partly filled part. If "date" and "start_time"
// disagree in the input, "start_time" wins, as "date" is only ever written.
MapResult<TrainingSubSession> TrainingSubSession::fromMap(const nlohmann::ordered_json &map)
{
    TrainingSubSessionFields fields;
    // A value here means failure; an empty result means the fields have been filled.
    if (auto failure = readMap(map, fields, kSubSessionMapKeys)) {
        return common::Failure{std::move(*failure)};
    }
    return TrainingSubSession(std::move(fields));
}

nlohmann::ordered_json TrainingSubSession::toMap() const
{
    // The start time goes out twice, under "date" and "start_time", and the exercise load goes out
    // under "training_effect".
    return writeMap(m_fields, kSubSessionMapKeys);
}

std::string TrainingSubSession::toJson() const
{
    // Without an indent argument dump gives compact text on one line, with the keys in the order
    // toMap inserted them.
    return toMap().dump();
}

// The given laps always replace the old ones, so a caller that wants to keep them must pass them
// in again, and an empty list clears them. Totals, averages and zone times are not recomputed from
// the new laps; they change only through the changes argument.
TrainingSubSession TrainingSubSession::copyWith(std::vector<Lap> laps,
                                                const TrainingSubSessionChanges &changes) const
{
    TrainingSubSessionFields fields = m_fields;
    applyChanges(fields, changes, kSubSessionChanges);
    fields.laps = std::move(laps);
    return TrainingSubSession(std::move(fields));
}

QString TrainingSubSession::toString() const
{
    return describeFields("TrainingSubSession", m_fields, kSubSessionCompared);
}

bool TrainingSubSession::hasPositionSamples() const
{
    // Stops at the first lap that has positions, and is false when there are no laps.
    return std::any_of(m_fields.laps.begin(), m_fields.laps.end(), [](const Lap &lap) {
        return !lap.positionSamples().isEmpty();
    });
}

// Joins the positions of all laps into one series, returned by value. It makes two passes: the
// first finds the laps that have positions and counts them, the second copies the samples. With
// laps of 3, 0 and 4 samples, two series are kept and the total is 7.
PositionSeries TrainingSubSession::positionSamples() const
{
    // Points into the laps instead of copying each series; the pointers hold because the laps do
    // not change during this call.
    std::vector<const PositionSeries *> withSamples;
    std::size_t total = 0;
    for (const Lap &lap : m_fields.laps) {
        if (!lap.positionSamples().isEmpty()) {
            withSamples.push_back(&lap.positionSamples());
            total += lap.positionSamples().size();
        }
    }
    // A single series needs no merging, so it is copied whole and the builder is skipped.
    if (withSamples.size() == 1) {
        return *withSamples.front();
    }
    PositionSeries::Builder merged;
    // The total is known from the first pass, so room is asked for once. With no positions at all
    // it is 0, both loops do nothing and an empty series is built.
    merged.reserve(total);
    for (const PositionSeries *series : withSamples) {
        for (std::size_t i = 0; i < series->size(); ++i) {
            // Samples go in lap by lap, each lap in its own order; a time found in two laps is
            // passed to the builder twice.
            merged.insert(series->timeAt(i), series->valueAt(i));
        }
    }
    // The builder is given up here and must not be used afterwards.
    return std::move(merged).build();
}

bool TrainingSubSession::operator==(const TrainingSubSession &other) const
{
    // The address check spares a walk through all laps and samples when a part is compared with
    // itself, and makes it equal to itself even if a number in it is NaN.
    return this == &other || equalFields(m_fields, other.m_fields, kSubSessionCompared);
}

std::size_t qHash(const TrainingSubSession &value, std::size_t seed)
{
    // Must stay on the same table as operator==, or equal parts could land in different buckets of
    // a QHash or QSet.
    return hashFields(value.fields(), kSubSessionCompared, seed);
}

} // namespace tavrolo::training
