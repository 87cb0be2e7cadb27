/*
 * Joins parsed sub-sessions and laps into one training session. For each sub-session it settles
 * the sport, picks the laps lying inside it and makes a filled copy in which missing figures come
 * from those laps. The session's own figures are then taken from the single sub-session, or pooled
 * over the samples when there are several. Both the parsed and the filled versions are kept until
 * the end, because some totals are read from the values as parsed.
 */
#include "features/training/fit_parser/internal/session_assembly.h"

#include "common/date_utils.h"
#include "features/training/fit_parser/fit_message_mappers.h"
#include "features/training/fit_parser/internal/console_warning.h"
#include "features/training/model/number_list.h"
#include "features/training/util/parsing_helpers.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tavrolo::fit_parser {

using training::Lap;
using training::TrainingSession;
using training::TrainingSubSession;

namespace {

// Empty text is not a number, so a lap with an empty type keeps it.
bool isNumberText(const QString &text)
{
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A lap whose sport is only a number is named after its sub-session's sport, so that later
// classification (running, cycling) sees a sport word.
Lap lapOfSubSession(const Lap &lap, const TrainingSubSession &subSession, const QString &sport)
{
    // Works on a copy, as the same lap may be given to more than one sub-session, each time with a
    // different sub-session id.
    training::LapFields fields = lap.fields();
    fields.subSessionId = subSession.id();
    if (isNumberText(fields.type)) {
        fields.type = sport;
    }
    return Lap(std::move(fields));
}

std::vector<Lap>
lapsOf(const TrainingSubSession &subSession, const std::vector<Lap> &laps, const QString &sport)
{
    std::vector<Lap> own;
    for (const Lap &lap : laps) {
        // Positive when the lap ends after the sub-session. The cast cuts to whole seconds, so an
        // overrun of 4.9 s counts as 4 and passes while 5 s does not. The start has no such
        // tolerance: a lap starting even slightly earlier is left out.
        const auto overrun = lap.endTime().difference(subSession.endTime());
        const bool endsInside =
            std::chrono::duration_cast<std::chrono::seconds>(overrun).count() < 5;
        if (!lap.startTime().isBefore(subSession.startTime()) && endsInside) {
            own.push_back(lapOfSubSession(lap, subSession, sport));
        }
    }
    if (own.empty()) {
        printWarning(QStringLiteral("No laps for session: ") + subSession.id());
    }
    // Informs only and does not stop the assembly. A file with several sub-sessions prints it for
    // each one that holds just part of the laps: five laps split into two and three give two such
    // lines.
    if (own.size() != laps.size()) {
        printWarning(
            QStringLiteral("laps and sub sessions do not match: %1 %2, session: %3, lap: %4")
                .arg(own.size())
                .arg(laps.size())
                .arg(subSession.id(), laps.empty() ? QString() : laps.front().id()));
    }
    return own;
}

template<typename Value>
std::vector<double> lapValues(const std::vector<Lap> &laps, Value value)
{
    std::vector<double> values;
    values.reserve(laps.size());
    for (const Lap &lap : laps) {
        values.push_back(value(lap));
    }
    return values;
}

// A zero in the sub-session means the file gave no value, and only such figures are replaced. The
// laps must already carry their samples and altitude statistics, since both are read here.
TrainingSubSession withLaps(const TrainingSubSession &subSession, std::vector<Lap> laps)
{
    training::TrainingSubSessionChanges changes;
    if (subSession.caloriesTotal() == 0) {
        changes.caloriesTotal =
            training::sumFromLaps(laps, [](const Lap &lap) { return lap.caloriesTotal(); });
    }
    if (subSession.altitudeAverage() == 0.0) {
        // The mean of the lap averages, whatever their length: a short lap at 100 m and a long one
        // at 200 m give 150 m.
        changes.altitudeAverage = training::getAverageForNumberList(
            lapValues(laps, [](const Lap &lap) { return lap.altitudeAverage(); }));
    }
    if (subSession.altitudeMax() == 0.0) {
        changes.altitudeMax = training::getMaxForNumberList(
            lapValues(laps, [](const Lap &lap) { return lap.altitudeMax(); }));
    }
    if (subSession.altitudeMin() == 0.0) {
        changes.altitudeMin = training::getMinForNumberList(
            lapValues(laps, [](const Lap &lap) { return lap.altitudeMin(); }));
    }
    // A session message without heart rate takes it from its laps' records, as the stored
    // session is read: the same file shows the same figures before and after the save.
    if (subSession.hrAverage() == 0) {
        // Unlike the altitude, the heart rate pools the samples of the laps, so a lap with more
        // samples weighs more. Without samples both figures stay as they were.
        std::vector<std::int64_t> heartRates;
        for (const Lap &lap : laps) {
            const auto values = lap.hrSamples().values();
            heartRates.insert(heartRates.end(), values.begin(), values.end());
        }
        if (!heartRates.empty()) {
            changes.hrAverage = static_cast<std::int64_t>(
                std::trunc(training::getAverageForNumberList(heartRates)));
            changes.hrMax = training::getMaxForNumberList(heartRates);
        }
    }
    // The laps are moved away here, so everything that reads them has to come before.
    return subSession.copyWith(std::move(laps), changes);
}

// The name for the sport number wins; a missing or unknown number falls back to the sub-session's
// own type.
QString sportOf(const TrainingSubSession &subSession, std::optional<std::int64_t> sport)
{
    if (sport) {
        if (auto name = fitSportName(*sport)) {
            return *name;
        }
    }
    return subSession.type();
}

// Every sample of every lap of the filled sub-sessions, for the totals of a multisport file.
struct AllSamples
{
    std::vector<double> power;
    std::vector<double> cadence;
    std::vector<double> speed;
    std::vector<double> altitude;
    std::vector<std::int64_t> heartRate;
    // Pace is gathered as one figure per lap, not per sample.
    std::vector<double> lapPaceAverages;
    std::vector<double> lapPaceMaxima;
};

void append(std::vector<double> &to, std::span<const double> values)
{
    to.insert(to.end(), values.begin(), values.end());
}

// Expects the filled sub-sessions, as the samples are reached through their laps. A lap held by
// two sub-sessions contributes twice.
AllSamples allSamples(const std::vector<TrainingSubSession> &filled)
{
    AllSamples all;
    for (const TrainingSubSession &subSession : filled) {
        for (const Lap &lap : subSession.laps()) {
            append(all.power, lap.powerSamples().values());
            append(all.cadence, lap.cadenceSamples().values());
            append(all.speed, lap.speedSamples().values());
            append(all.altitude, lap.altitudeSamples().values());
            const auto heartRates = lap.hrSamples().values();
            all.heartRate.insert(all.heartRate.end(), heartRates.begin(), heartRates.end());
            // A pace of zero stands for no speed and would pull the average down, so it is left
            // out.
            if (lap.paceAverage() > 0.0) {
                all.lapPaceAverages.push_back(lap.paceAverage());
            }
            if (lap.paceMax() > 0.0) {
                all.lapPaceMaxima.push_back(lap.paceMax());
            }
        }
    }
    return all;
}

// Averages and extremes come from the filled sub-session, but the totals from the parsed one.
// Calories that withLaps summed from the laps therefore show in the sub-session and not in the
// session.
void setSingleSportValues(training::TrainingSessionFields &fields,
                          const TrainingSubSession &filled,
                          const TrainingSubSession &parsed)
{
    fields.powerAverage = filled.powerAverage();
    fields.cadenceAverage = filled.cadenceAverage();
    fields.speedAvg = filled.speedAvg();
    fields.altitudeAverage = filled.altitudeAverage();
    fields.powerMax = filled.powerMax();
    fields.cadenceMax = filled.cadenceMax();
    fields.speedMax = filled.speedMax();
    fields.altitudeMax = filled.altitudeMax();
    fields.altitudeMin = filled.altitudeMin();
    fields.hrAverage = filled.hrAverage();
    fields.hrMax = filled.hrMax();
    fields.caloriesTotal = parsed.caloriesTotal();
    fields.ascentTotal = parsed.ascentTotal();
    fields.descentTotal = parsed.descentTotal();
    fields.totalDistance = parsed.totalDistance();
    // Needs the speeds set above.
    fields.paceAverage = training::calculatePaceFromSpeed(fields.speedAvg);
    fields.paceMax = training::calculatePaceFromSpeed(fields.speedMax);
}

// Averages run over the pooled samples, so longer parts weigh more: 60 samples at 100 W and 30 at
// 200 W give about 133 W, not 150 W. The totals are sums over the sub-sessions as parsed.
void setMultisportValues(training::TrainingSessionFields &fields,
                         const std::vector<TrainingSubSession> &filled,
                         const std::vector<TrainingSubSession> &parsed)
{
    using training::getAverageForNumberList;
    using training::getMaxForNumberList;
    const AllSamples all = allSamples(filled);
    fields.powerAverage = getAverageForNumberList(all.power);
    fields.cadenceAverage = getAverageForNumberList(all.cadence);
    fields.speedAvg = getAverageForNumberList(all.speed);
    fields.altitudeAverage = getAverageForNumberList(all.altitude);
    fields.powerMax = getMaxForNumberList(all.power);
    fields.cadenceMax = getMaxForNumberList(all.cadence);
    fields.speedMax = getMaxForNumberList(all.speed);
    fields.altitudeMax = getMaxForNumberList(all.altitude);
    fields.altitudeMin = training::getMinForNumberList(all.altitude);
    fields.hrAverage =
        static_cast<std::int64_t>(std::trunc(getAverageForNumberList(all.heartRate)));
    fields.hrMax = getMaxForNumberList(all.heartRate);
    const std::span<const TrainingSubSession> parts(parsed);
    fields.caloriesTotal = training::sum(parts, [](const auto &s) { return s.caloriesTotal(); });
    fields.ascentTotal = training::sum(parts, [](const auto &s) { return s.ascentTotal(); });
    fields.descentTotal = training::sum(parts, [](const auto &s) { return s.descentTotal(); });
    fields.totalDistance = training::sum(parts, [](const auto &s) { return s.totalDistance(); });
    // The average is the plain mean of the lap paces. The line after it reads the top speed, which
    // must be set by then.
    fields.paceAverage = getAverageForNumberList(all.lapPaceAverages);
    // The pace of the top speed, as a single sport's; else the best of the laps' best paces.
    fields.paceMax = training::bestPace(fields.speedMax, all.lapPaceMaxima);
}

} // namespace

// Needs at least one sub-session, in time order, because the first gives the start and the last
// the end. The context must hold a sport entry, possibly empty, for each of them at the same
// index.
std::optional<TrainingSession> assembleSession(const SessionContext &context,
                                               const std::vector<TrainingSubSession> &parsed,
                                               const std::vector<Lap> &laps)
{
    // A lap normally belongs to one sub-session; this bounds the copies of stacked ones.
    const std::size_t maxLapCopies = laps.size() * 16 + 1024;
    // Counts across the sub-sessions: ten laps allow 1184 copies in total.
    std::size_t lapCopies = 0;
    std::vector<TrainingSubSession> filled;
    filled.reserve(parsed.size());
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const QString sport = sportOf(parsed[i], context.subSessionSports.at(i));
        auto own = lapsOf(parsed[i], laps, sport);
        lapCopies += own.size();
        // Too many copies give up the whole session rather than cutting laps. The check comes
        // before withLaps, so the excess set is not processed further.
        if (lapCopies > maxLapCopies) {
            return std::nullopt;
        }
        filled.push_back(withLaps(parsed[i], std::move(own)));
    }

    training::TrainingSessionFields fields;
    fields.id = context.id;
    // The choice goes by the number of sub-sessions, not by their sports, so two runs in one file
    // also become multisport.
    fields.type =
        filled.size() == 1 ? parseFitSport(filled.front().type()) : QStringLiteral("multisport");
    fields.integration = context.integration;
    fields.device = context.device;
    fields.startTime = filled.front().startTime();
    fields.endTime = filled.back().endTime();
    // Runs from first start to last end, so pauses between sub-sessions count.
    fields.duration = fields.endTime.difference(fields.startTime);
    // The date is the UTC day: a start at 00:30 local time two hours ahead of UTC falls on the day
    // before.
    fields.date = common::dateOnly(fields.startTime.toUtc());
    fields.startTimeUtcOffset = 0;
    if (filled.size() == 1) {
        setSingleSportValues(fields, filled.front(), parsed.front());
    } else {
        setMultisportValues(fields, filled, parsed);
    }
    // Load and training effects are summed over the parsed sub-sessions for this integration
    // alone. Otherwise the load is zero and the two effects keep their default values.
    if (context.integration == QLatin1String("garmin")) {
        const std::span<const TrainingSubSession> parts(parsed);
        fields.exerciseLoad = training::sum(parts, [](const auto &s) { return s.exerciseLoad(); });
        fields.aerobicTrainingEffect =
            training::sum(parts, [](const auto &s) { return s.aerobicTrainingEffect(); });
        fields.anaerobicTrainingEffect =
            training::sum(parts, [](const auto &s) { return s.anaerobicTrainingEffect(); });
    } else {
        fields.exerciseLoad = 0.0;
    }
    // Moved last, since the value setters above still read the filled sub-sessions.
    fields.sessions = std::move(filled);
    return TrainingSession(std::move(fields));
}

} // namespace tavrolo::fit_parser
