/*
 * Assembles a training session from its row, its sub-session rows and its lap rows, working from
 * the bottom up. Each lap is mapped first, then feeds its samples into one union for its
 * sub-session and one for the whole session, while zone times are summed by zone name on the way
 * up. At both upper levels the stored columns are read first and the summary derived from the
 * union is applied over them. One UTC offset, the session's, shifts the times of all levels. A
 * simpler path builds a session from its row alone, without laps or samples.
 */
#include "features/training/data/session_model_mapper.h"

#include "common/date_utils.h"
#include "features/training/data/entity/summary_columns.h"
#include "features/training/data/internal/summary_derivation.h"
#include "features/training/data/read_values.h"
#include "features/training/model/number_list.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrolo::training {

namespace {

using database::SessionLap;
using database::TrainingSessionEntity;
using database::TrainingSessionSessionEntity;
using Durations = ZoneMap<common::Microseconds>;
using internal::Level;
using internal::SampleUnion;
using internal::Series;
using internal::StoredSummary;

/// Sums per zone name, keeping the order in which names first appear.
class DurationSum
{
public:
    // The hash gives a name's index in the entry list, which stays valid because entries are only
    // appended. Adding 10 s and later 5 s for the same name leaves one entry of 15 s at its first
    // place.
    void add(const Durations &durations)
    {
        for (const auto &[name, duration] : durations.entries()) {
            const auto found = m_positions.constFind(name);
            if (found == m_positions.constEnd()) {
                m_positions.insert(name, m_entries.size());
                m_entries.emplace_back(name, duration);
            } else {
                m_entries[*found].second += duration;
            }
        }
    }

    [[nodiscard]] Durations result() const { return Durations(m_entries); }

private:
    // QHash has no defined order, so the order of first appearance lives in the vector.
    QHash<QString, std::size_t> m_positions;
    std::vector<Durations::Entry> m_entries;
};

/// Every summary column, effect and text a session and a sub-session row both store, with
/// their defaults where the column is empty (the derived values are applied over them); a
/// session's load and primary benefit stay absent when their columns are.
template<typename Row, typename Fields>
void readStoredTotals(const Row &row, Fields &f)
{
    // Has to run before applySummary, which would otherwise have its derived values overwritten by
    // the stored ones.
    readSummaryColumns(row, f);
    f.aerobicTrainingEffect = row.aerobicTrainingEffect.value_or(0.0);
    f.anaerobicTrainingEffect = row.anaerobicTrainingEffect.value_or(0.0);
    readLoadColumns(row, f);
    f.vo2Max = row.vo2Max;
}

std::int64_t seconds(common::Microseconds duration)
{
    // Integer division drops the part below a second: 1,999,999 microseconds count as 1 s.
    return duration.count() / 1'000'000;
}

// The results are fractions of 1, not of 100: zones of 90 s and 30 s give 0.75 and 0.25.
ZoneMap<double> percentagesOf(const Durations &durations)
{
    std::int64_t total = 0;
    for (const auto &entry : durations.entries()) {
        // Adds up whole seconds, cut off just as in the shares below, so that the shares sum to 1
        // apart from floating-point rounding.
        total += seconds(entry.second);
    }
    // Without one full second there is nothing to divide by, so the map stays empty.
    if (total < 1) {
        return {};
    }
    std::vector<ZoneMap<double>::Entry> entries;
    for (const auto &[name, duration] : durations.entries()) {
        entries.emplace_back(name,
                             static_cast<double>(seconds(duration)) / static_cast<double>(total));
    }
    return ZoneMap<double>(std::move(entries));
}

// The n-th zone's seconds: the athlete's n-th zone name, else "Zone n"; absent when the map
// does not hold that name.
template<typename Zone>
std::optional<std::int64_t>
zoneSeconds(const Durations &durations, std::span<const Zone> zones, std::size_t n)
{
    // n counts from 0 while the fallback names count from 1: with five zones set, n = 5 looks up
    // "Zone 6".
    const QString name = n < zones.size() ? zones[n].name : QStringLiteral("Zone %1").arg(n + 1);
    const auto value = durations.value(name);
    if (!value) {
        return std::nullopt;
    }
    return seconds(*value);
}

// A row without a start sorts before those that have one, and two such rows count as equal. This
// keeps the comparison a strict weak ordering, which the sort requires.
bool startsBefore(const std::optional<common::DateTime> &a,
                  const std::optional<common::DateTime> &b)
{
    if (!a || !b) {
        return !a && b;
    }
    return a->isBefore(*b);
}

template<typename Row>
void sortByStart(std::vector<Row> &rows)
{
    // A stable sort leaves rows with equal starts in the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return startsBefore(a.startTime, b.startTime);
    });
}

// A missing map and a session without an entry both give null. The pointer leads into the map, so
// it holds only while the map is unchanged.
const TrainingSamplesData *samplesOf(const SamplesBySession *map, const QString &sessionId)
{
    if (!map) {
        return nullptr;
    }
    const auto found = map->constFind(sessionId);
    return found == map->constEnd() ? nullptr : &*found;
}

struct MappedSubSession
{
    TrainingSubSession subSession;
    Series series;
};

// Receives the laps of the whole session and picks out its own. Besides building the sub-session,
// it adds each of these laps to the caller's sessionUnion, so the session can later be summarised
// over all its sub-sessions.
MappedSubSession mapSubSession(const TrainingSessionSessionEntity &row,
                               std::vector<SessionLap> laps,
                               const ReadSettings &settings,
                               const SamplesBySession *samplesMap,
                               const QString &sessionId,
                               std::int64_t offsetSeconds,
                               SampleUnion &sessionUnion)
{
    sortByStart(laps);
    const TrainingSamplesData *samples = samplesOf(samplesMap, sessionId);
    // Copied once per sub-session because the lap mapper takes an optional; every lap is then cut
    // from this one copy.
    const std::optional<TrainingSamplesData> lapSamples =
        samples ? std::optional<TrainingSamplesData>(*samples) : std::nullopt;
    SampleUnion subUnion;
    std::vector<Lap> mappedLaps;
    DurationSum hr;
    DurationSum pace;
    for (const SessionLap &lapRow : laps) {
        if (lapRow.subSessionId != row.id) {
            continue;
        }
        MappedLap mapped = mapLapFromEntity(lapRow, settings, lapSamples, offsetSeconds);
        // Both unions and both zone sums read the mapped lap, so they have to come before it is
        // moved into the list below.
        subUnion.add(mapped);
        sessionUnion.add(mapped);
        hr.add(mapped.lap.hrDurationInZones());
        pace.add(mapped.lap.paceDurationInZones());
        mappedLaps.push_back(std::move(mapped.lap));
    }
    std::stable_sort(mappedLaps.begin(), mappedLaps.end(), [](const Lap &a, const Lap &b) {
        return a.startTime().isBefore(b.startTime());
    });

    Series series = Series::of(std::move(subUnion));
    TrainingSubSessionFields f;
    f.id = row.id;
    f.sessionId = row.sessionId;
    f.type = row.type.toLower();
    // Taken once, so a row lacking both start and end gets the same instant for both. A
    // sub-session is therefore kept where a lap or session without these times throws.
    const common::DateTime now = common::DateTime::now();
    f.startTime = toLocalSessionTime(row.startTime.value_or(now), offsetSeconds);
    f.endTime = toLocalSessionTime(row.endTime.value_or(now), offsetSeconds);
    f.duration = std::chrono::seconds(row.durationSeconds.value_or(0));
    readStoredTotals(row, f);
    // Reads the series, which must not be moved into the result before this call.
    internal::applySummary(
        internal::deriveSummary(StoredSummary::of(row), series, Level::SubSession), f);
    f.laps = std::move(mappedLaps);
    f.hrDurationInZones = hr.result();
    f.paceDurationInZones = pace.result();
    return {TrainingSubSession(std::move(f)), std::move(series)};
}

// Run by both ways of building a session before they dereference these three values. Only the
// first missing column is named in the error.
void requireSessionValues(const TrainingSessionEntity &row)
{
    if (!row.startTime) {
        throw NullValueError(QStringLiteral("start_time"));
    }
    if (!row.endTime) {
        throw NullValueError(QStringLiteral("end_time"));
    }
    if (!row.durationSeconds) {
        throw NullValueError(QStringLiteral("duration_seconds"));
    }
}

// The n-th zone's seconds from the samples; the stored column when the samples give none
// (a session read without samples or zones keeps what was stored).
void setZoneSeconds(TrainingSessionFields &f,
                    const TrainingSessionEntity &row,
                    const ReadSettings &settings)
{
    // Member pointers matched by position with the list below: entry i here is the stored fallback
    // for entry i there, so both lists need the same order and length.
    const std::array storedHrZones{&TrainingSessionEntity::hrZone1,
                                   &TrainingSessionEntity::hrZone2,
                                   &TrainingSessionEntity::hrZone3,
                                   &TrainingSessionEntity::hrZone4,
                                   &TrainingSessionEntity::hrZone5,
                                   &TrainingSessionEntity::hrZone6,
                                   &TrainingSessionEntity::hrZone7,
                                   &TrainingSessionEntity::hrZone8};
    const std::array hrZones{&TrainingSessionFields::hrZone1,
                             &TrainingSessionFields::hrZone2,
                             &TrainingSessionFields::hrZone3,
                             &TrainingSessionFields::hrZone4,
                             &TrainingSessionFields::hrZone5,
                             &TrainingSessionFields::hrZone6,
                             &TrainingSessionFields::hrZone7,
                             &TrainingSessionFields::hrZone8};
    for (std::size_t i = 0; i < hrZones.size(); ++i) {
        const auto fromSamples = zoneSeconds(f.hrDurationInZones, settings.heartRateZones, i);
        // The test is whether the samples gave a value, not whether it is above zero: a zone held
        // with 0 seconds wins over the stored column, which is used only when the zone's name is
        // absent.
        f.*hrZones[i] = fromSamples ? fromSamples : row.*storedHrZones[i];
    }
    const std::array paceZones{&TrainingSessionFields::paceZone1,
                               &TrainingSessionFields::paceZone2,
                               &TrainingSessionFields::paceZone3,
                               &TrainingSessionFields::paceZone4,
                               &TrainingSessionFields::paceZone5};
    // Pace zones have no stored fallback here; without an entry in the map the field is empty.
    for (std::size_t i = 0; i < paceZones.size(); ++i) {
        f.*paceZones[i] = zoneSeconds(f.paceDurationInZones, settings.paceZones, i);
    }
}

std::optional<std::int64_t> truncated(const std::optional<double> &value)
{
    // Converting NaN or infinity to an integer is undefined in C++, so such values are treated as
    // absent. An ordinary 33.7 becomes 33.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::trunc(*value));
}

TrainingSessionFields sessionFieldsOf(const TrainingSessionEntity &session,
                                      const std::optional<Device> &device,
                                      std::int64_t offset)
{
    TrainingSessionFields f;
    f.id = session.id;
    f.integration = session.integration;
    f.type = session.type.toLower();
    // Relies on requireSessionValues having run, as do the end time and duration below.
    f.startTime = toLocalSessionTime(*session.startTime, offset);
    f.endTime = toLocalSessionTime(*session.endTime, offset);
    // Taken from the shifted start, so the date is the local one: a start at 23:30 UTC with an
    // offset of 3600 falls on the next day.
    f.date = common::dateOnly(f.startTime);
    f.startTimeUtcOffset = offset;
    f.storedTimeShiftSeconds = offset;
    f.duration = std::chrono::seconds(*session.durationSeconds);
    readStoredTotals(session, f);
    f.device = device;
    // The device and its id can each be missing; deviceId then keeps its default.
    if (device && device->id()) {
        f.deviceId = QString::number(*device->id());
    }
    f.polarCardioLoad = session.polarCardioLoad;
    f.polarMuscleLoad = session.polarMuscleLoad;
    f.polarPerceivedLoad = session.polarPerceivedLoad;
    f.polarCardioLoadInterpretation = session.polarCardioLoadInterpretation;
    f.polarMuscleLoadInterpretation = session.polarMuscleLoadInterpretation;
    f.polarPerceivedLoadInterpretation = session.polarPerceivedLoadInterpretation;
    f.userRpe = session.userRpe;
    f.runningIndex = session.runningIndex;
    f.hrPaceFactor = session.hrPaceFactor;
    f.hrPowerFactor = session.hrPowerFactor;
    f.decoupling = session.decoupling;
    f.runningEconomy = session.runningEconomy;
    f.proteinPercentage = truncated(session.proteinPercentage);
    f.fatPercentage = truncated(session.fatPercentage);
    f.carbsPercentage = truncated(session.carbsPercentage);
    f.distanceUnits = QStringLiteral("km");
    f.durationUnits = QStringLiteral("seconds");
    return f;
}

} // namespace

TrainingSubSession mapSubSessionFromEntity(const TrainingSessionSessionEntity &row,
                                           std::vector<SessionLap> laps,
                                           const ReadSettings &settings,
                                           const SamplesBySession *samplesMap,
                                           const QString &sessionId,
                                           std::int64_t offsetSeconds)
{
    // The shared mapper insists on a session union, but here no session is being built, so the
    // collected samples are dropped.
    SampleUnion unused;
    return mapSubSession(
               row, std::move(laps), settings, samplesMap, sessionId, offsetSeconds, unused)
        .subSession;
}

TrainingSession
mapTrainingSessionFromEntities(const TrainingSessionEntity &session,
                               std::vector<TrainingSessionSessionEntity> subSessions,
                               std::vector<SessionLap> laps,
                               const std::optional<Device> &device,
                               const ReadSettings &settings,
                               const SamplesBySession *samplesMap)
{
    // One line for the session's laps whose samples fall outside them, not one per lap.
    const FilteredLapWarnings filteredLaps;
    requireSessionValues(session);
    // Without a stored offset the times stay as they are in the row.
    const std::int64_t offset = session.startTimeUtcOffset.value_or(0);
    sortByStart(laps);
    sortByStart(subSessions);
    // With exactly one sub-session, laps that name none are given the session's id. mapSubSession
    // compares ids for equality, so such a lap is picked up by a sub-session row carrying that
    // same id.
    if (subSessions.size() == 1) {
        for (SessionLap &lap : laps) {
            if (lap.subSessionId.isEmpty()) {
                lap.subSessionId = session.id;
            }
        }
    }

    SampleUnion sessionUnion;
    std::vector<TrainingSubSession> mapped;
    DurationSum hr;
    DurationSum pace;
    for (const TrainingSessionSessionEntity &row : subSessions) {
        // The laps are passed as a copy, not moved, because each following sub-session searches
        // the full list again.
        MappedSubSession sub =
            mapSubSession(row, laps, settings, samplesMap, session.id, offset, sessionUnion);
        // The zone times have to be read before the sub-session is moved into the list.
        hr.add(sub.subSession.hrDurationInZones());
        pace.add(sub.subSession.paceDurationInZones());
        mapped.push_back(std::move(sub.subSession));
    }

    TrainingSessionFields f = sessionFieldsOf(session, device, offset);
    // Only complete after the loop, when every sub-session has added its laps.
    const Series series = Series::of(std::move(sessionUnion));
    internal::applySummary(
        internal::deriveSummary(StoredSummary::of(session), series, Level::Session), f);
    f.sessions = std::move(mapped);
    f.hrDurationInZones = hr.result();
    f.paceDurationInZones = pace.result();
    f.pacePercentageInZones = percentagesOf(f.paceDurationInZones);
    // Looks up the zone maps set just above, so it has to follow them.
    setZoneSeconds(f, session, settings);
    return TrainingSession(std::move(f));
}

// With no laps to sum or derive from, zone times and series are left at their defaults and the
// summaries are the row's own.
TrainingSession fromEntitySession(const TrainingSessionEntity &row)
{
    requireSessionValues(row);
    const std::int64_t offset = row.startTimeUtcOffset.value_or(0);
    TrainingSessionFields f;
    f.id = row.id;
    f.integration = row.integration;
    f.type = row.type.toLower();
    f.startTimeUtcOffset = offset;
    f.storedTimeShiftSeconds = offset;
    f.startTime = toLocalSessionTime(*row.startTime, offset);
    f.endTime = toLocalSessionTime(*row.endTime, offset);
    f.date = common::dateOnly(f.startTime);
    f.duration = std::chrono::seconds(*row.durationSeconds);
    readSummaryColumns(row, f);
    f.hrPaceFactor = row.hrPaceFactor;
    f.hrPowerFactor = row.hrPowerFactor;
    f.decoupling = row.decoupling;
    f.runningEconomy = row.runningEconomy;
    f.vo2Max = row.vo2Max;
    // The best pace, as every stored session's: the pace of its top speed.
    f.paceMax = bestPace(f.speedMax, {});
    // Load, effects and benefit get fixed values here and are not taken from the row;
    // mapTrainingSessionFromEntities is the path that reads the stored ones.
    f.exerciseLoad = 0.0;
    f.aerobicTrainingEffect = 0.0;
    f.anaerobicTrainingEffect = 0.0;
    f.primaryBenefit = QString();
    return TrainingSession(std::move(f));
}

} // namespace tavrolo::training
