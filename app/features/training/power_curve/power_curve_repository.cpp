/*
 * Computes best power efforts from sessions, stores them as rows per session, sport key and
 * duration, and builds curves, rankings and sport lists from those rows. On saving, samples are
 * grouped by sport key and put in time order, the calculator turns each group into points, and one
 * transaction body replaces the session's rows. On reading, sport texts are normalized the same
 * way, so they match the stored keys, and the rows become points from which the model and then the
 * eFTP are derived. The backfill takes power from the sample store instead and calculates on a
 * thread pool.
 */
#include "features/training/power_curve/power_curve_repository.h"

#include "common/uuid.h"
#include "data/database/power_best_effort_storage.h"
#include "data/database/power_best_efforts_table.h"
#include "data/database/query.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/training/training_samples_reader.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"
#include "features/training/power_curve/power_curve_cp_model_fitter.h"
#include "features/training/power_curve/power_curve_eftp_estimator.h"
#include "features/training/power_curve/power_curve_mmp_calculator.h"
#include "features/training/power_curve/power_curve_sport_normalizer.h"

#include <QThreadPool>
#include <QtConcurrent>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace tavrolo::training {

namespace {

using database::PowerBestEffort;

// In watts: 250.0 and 250.0000000005 count as equal, so rounding noise does not decide which
// session holds a best.
constexpr double tieTolerance = 1e-9;
// 90 days of 86,400 seconds each make 7,776,000.
constexpr auto ninetyDays = std::chrono::seconds(7'776'000);

// Zero watts is kept, while -5 and NaN are dropped. The comparisons of repeated times below rely
// on NaN being gone, since std::max gives no meaningful answer for it.
bool usableWatts(double watts)
{
    return std::isfinite(watts) && watts >= 0.0;
}

/// The sport key a sub-session's power curve is kept under.
QString powerSportKey(const TrainingSession &session, const TrainingSubSession &subSession)
{
    // The sub-session's own type wins and the session's is the fallback for an empty one, so a
    // running part of a cycling session is kept under "running".
    return normalizePowerCurveSportType(subSession.type().isEmpty() ? session.type()
                                                                    : subSession.type());
}

/// The index of `key`'s entry, added empty at the end when missing.
template<typename Value>
std::size_t entryIndexFor(std::vector<std::pair<QString, Value>> &entries, const QString &key)
{
    // A linear search over a vector keeps the keys in the order they were met, which a sorted map
    // would lose.
    const auto found = std::find_if(
        entries.begin(), entries.end(), [&key](const auto &entry) { return entry.first == key; });
    if (found != entries.end()) {
        return static_cast<std::size_t>(found - entries.begin());
    }
    // Callers get an index rather than a reference because this append may move the entries.
    // Value{} is the starting state: an empty optional, builder or map, or a count of zero.
    entries.emplace_back(key, Value{});
    return entries.size() - 1;
}

/// A power sample's instant: microseconds since the epoch, and whether they count in UTC.
using PowerInstant = std::pair<std::int64_t, bool>;

/// Walks the usable power samples of every sub-session: `enter(key)` with the sub-session's
/// sport key before its samples, then `sample(instant, watts)` for each in lap order; stops, giving
/// false, when `sample` does.
template<typename Enter, typename Sample>
bool walkUsablePower(const TrainingSession &session, Enter enter, Sample sample)
{
    for (const TrainingSubSession &subSession : session.sessions()) {
        // Called even when the sub-session has no samples, so callers can select the current entry
        // before any sample arrives and the key is recorded either way.
        enter(powerSportKey(session, subSession));
        for (const Lap &lap : subSession.laps()) {
            const RealSeries &power = lap.powerSamples();
            for (std::size_t i = 0; i < power.size(); ++i) {
                const double watts = power.valueAt(i);
                if (!usableWatts(watts)) {
                    continue;
                }
                const auto time = power.timeAt(i);
                if (!sample(PowerInstant(time.microsecondsSinceEpoch(), time.isUtc()), watts)) {
                    return false;
                }
            }
        }
    }
    return true;
}

/// Power samples per sport key when no key has samples in more than one lap and each such lap's
/// samples rise in time and are all usable, as a recording of one lap per sport gives them: the
/// laps' own series, shared rather than copied. Nothing otherwise.
std::optional<std::vector<std::pair<QString, RealSeries>>>
powerSamplesOfSingleLaps(const TrainingSession &session)
{
    std::vector<std::pair<QString, std::optional<RealSeries>>> bySport;
    for (const TrainingSubSession &subSession : session.sessions()) {
        const std::size_t index = entryIndexFor(bySport, powerSportKey(session, subSession));
        for (const Lap &lap : subSession.laps()) {
            const RealSeries &power = lap.powerSamples();
            if (power.isEmpty()) {
                continue;
            }
            // A filled entry means an earlier lap of this key already had samples. Joining two
            // laps needs a merge, so this shortcut gives up for the whole session, not just for
            // this key.
            if (bySport[index].second || !power.isAscending()) {
                return std::nullopt;
            }
            // One bad value rules out sharing the series, because dropping that sample would need
            // a new one.
            for (std::size_t i = 0; i < power.size(); ++i) {
                if (!usableWatts(power.valueAt(i))) {
                    return std::nullopt;
                }
            }
            bySport[index].second = power;
        }
    }
    std::vector<std::pair<QString, RealSeries>> result;
    for (auto &[key, power] : bySport) {
        // A key whose laps held no power gets an empty series, for which the calculator returns no
        // points.
        result.emplace_back(key, power ? std::move(*power) : RealSeries());
    }
    return result;
}

/// Power samples per sport key when every lap's samples rise in time and each lap's start
/// after the one before of its key ends, as recordings give them: the usable samples in order.
/// Nothing when a time repeats or goes back.
std::optional<std::vector<std::pair<QString, RealSeries>>>
powerSamplesInTimeOrder(const TrainingSession &session)
{
    std::vector<std::pair<QString, RealSeries::Builder>> bySport;
    // Runs parallel to bySport: the entry at an index is the last instant accepted for the key at
    // that index.
    std::vector<std::optional<PowerInstant>> lastTimes;
    std::size_t index = 0;
    const bool inOrder = walkUsablePower(
        session,
        [&](const QString &key) {
            index = entryIndexFor(bySport, key);
            // A new key grows bySport by one, so this must follow entryIndexFor or
            // lastTimes[index] would be out of range for the first sample.
            lastTimes.resize(bySport.size());
        },
        [&](const PowerInstant &at, double watts) {
            auto &last = lastTimes[index];
            // Instants compare by microseconds first, then by the UTC flag. Times 10, 11, 11 fail
            // at the third sample because 11 is not less than 11, and the walk stops there. The
            // check is per key, so sub-sessions of different sports may overlap in time.
            if (last && !(*last < at)) {
                return false;
            }
            last = at;
            bySport[index].second.insert(at.first, at.second, watts);
            return true;
        });
    // The builders may be half filled at this point, so they are dropped and the caller starts
    // over with the sorting way.
    if (!inOrder) {
        return std::nullopt;
    }
    std::vector<std::pair<QString, RealSeries>> result;
    for (auto &[key, builder] : bySport) {
        result.emplace_back(key, std::move(builder).build());
    }
    return result;
}

/// Power samples per sport key, keys in the order met; the greater value of a repeated time.
std::vector<std::pair<QString, RealSeries>> powerSamplesBySport(const TrainingSession &session)
{
    // Tried from cheapest to most general: sharing the lap's series, then appending in one pass,
    // then sorting through a map. The map accepts any order and repeats, at the cost of a node per
    // distinct instant.
    if (auto singleLaps = powerSamplesOfSingleLaps(session)) {
        return std::move(*singleLaps);
    }
    if (auto inOrder = powerSamplesInTimeOrder(session)) {
        return std::move(*inOrder);
    }
    std::vector<std::pair<QString, std::map<PowerInstant, double>>> bySport;
    std::size_t index = 0;
    walkUsablePower(
        session,
        [&](const QString &key) { index = entryIndexFor(bySport, key); },
        [&](const PowerInstant &at, double watts) {
            // The map sorts by instant and holds one value for each. If two laps both report the
            // same instant with 200 W and 220 W, the second insertion fails and the entry becomes
            // 220 W.
            const auto [it, inserted] = bySport[index].second.try_emplace(at, watts);
            if (!inserted) {
                it->second = std::max(it->second, watts);
            }
            return true;
        });
    std::vector<std::pair<QString, RealSeries>> result;
    for (const auto &[key, samples] : bySport) {
        RealSeries::Builder builder;
        builder.reserve(samples.size());
        // Map iteration ascends by instant, so the builder receives the samples in time order
        // without repeats.
        for (const auto &[time, watts] : samples) {
            builder.insert(time.first, time.second, watts);
        }
        result.emplace_back(key, std::move(builder).build());
    }
    return result;
}

PowerCurvePoint pointOf(const PowerBestEffort &row)
{
    // Filled by position, in the order the struct declares its fields. The neighbouring strings
    // and dates share types, so a swapped pair would still compile.
    return PowerCurvePoint{row.durationSeconds,
                           row.avgPowerW,
                           row.sportType,
                           row.effortStartAt,
                           row.sessionId,
                           row.sessionStartAt};
}

// Completes a curve. The input may come in any row order but should hold one point per duration,
// because nothing here removes duplicates.
PowerCurveSummary summaryOf(std::vector<PowerCurvePoint> points)
{
    std::stable_sort(points.begin(), points.end(), [](const auto &a, const auto &b) {
        return a.durationSeconds < b.durationSeconds;
    });
    PowerCurveSummary summary;
    // The estimator takes the fitted model as its fallback, so the fit comes first. Both read the
    // points, which are therefore moved into the summary last.
    summary.model = PowerCurveCpModelFitter::fit(points);
    summary.eftp = PowerCurveEftpEstimator::estimate(summary.model, points);
    summary.points = std::move(points);
    return summary;
}

/// One row per duration: the highest power, the later session on a tie.
std::vector<PowerCurvePoint> bestByDuration(const std::vector<PowerBestEffort> &rows)
{
    // The map orders by duration and points into rows, so rows must stay unchanged until the
    // points are built.
    std::map<std::int64_t, const PowerBestEffort *> best;
    for (const PowerBestEffort &row : rows) {
        auto [it, inserted] = best.try_emplace(row.durationSeconds, &row);
        if (inserted) {
            continue;
        }
        const PowerBestEffort &kept = *it->second;
        const bool tie = std::abs(row.avgPowerW - kept.avgPowerW) <= tieTolerance;
        // With 250 W kept, a row of 251 W replaces it whatever its date, and one of 250 W does so
        // only if its session started later. Equal power and equal start keep the row read first.
        if ((!tie && row.avgPowerW > kept.avgPowerW)
            || (tie && row.sessionStartAt.isAfter(kept.sessionStartAt))) {
            it->second = &row;
        }
    }
    std::vector<PowerCurvePoint> points;
    for (const auto &[duration, row] : best) {
        points.push_back(pointOf(*row));
    }
    return points;
}

// Expects a sport key that is already normalized; a raw sport text would be compared as it stands.
// A period without bounds filters by sport alone.
database::Where periodWhere(const QString &sportKey, const PowerCurvePeriod &period)
{
    std::vector<database::Where> parts{database::equals(&PowerBestEffort::sportType, sportKey)};
    if (period.fromInclusive) {
        parts.push_back(
            database::greaterOrEqual(&PowerBestEffort::sessionStartAt, *period.fromInclusive));
    }
    if (period.toExclusive) {
        parts.push_back(database::lessThan(&PowerBestEffort::sessionStartAt, *period.toExclusive));
    }
    // Folds the conditions into nested pairs: sport, then (sport and from), then that together
    // with the upper bound.
    database::Where where = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        where = database::allOf({where, parts[i]});
    }
    return where;
}

QStringList textColumn(const database::ResultRows &rows, const QString &column)
{
    QStringList texts;
    for (const database::ResultRow &row : rows) {
        const database::SqlValue value = row.value(column);
        // Values that are not text, such as NULL, are skipped, so the list can be shorter than the
        // rows. The pointer refers into the local value, which is why that is held in a variable.
        if (const auto *text = std::get_if<QString>(&value)) {
            texts.push_back(*text);
        }
    }
    return texts;
}

RealSeries powerSeriesOf(const samplestore::SampleSeries<double> &samples)
{
    return RealSeries::fromColumns(samples.timesUs, samples.values, true);
}

// Takes its arguments by value so the worker has its own, and gives QtConcurrent a plain function
// to call.
std::vector<PowerCurvePoint> calculateOnWorker(RealSeries samples,
                                               QString sessionId,
                                               common::DateTime sessionStartAt,
                                               QString sportKey)
{
    return PowerCurveMmpCalculator::calculate(samples, sessionId, sessionStartAt, sportKey);
}

} // namespace

// An empty function object tests false and is replaced by the random UUID or system clock default,
// so passing both makes ids and times predictable. The database is held by reference and must
// outlive the repository and its running tasks.
PowerCurveRepository::PowerCurveRepository(database::TavroloDatabase &database,
                                           IdGenerator newId,
                                           NowProvider now)
    : m_database(database)
    , m_newId(newId ? std::move(newId) : IdGenerator(&common::generateUuidV4))
    , m_now(now ? std::move(now) : NowProvider(&common::DateTime::now))
{}

QCoro::Task<void> PowerCurveRepository::upsertSessionBestEfforts(TrainingSession session)
{
    // The curves are computed before the transaction is requested, so the calculation does not run
    // inside it.
    const database::ReplacePowerBestEfforts body = sessionBestEffortsBody(session);
    co_await m_database.transaction(body);
}

database::ReplacePowerBestEfforts
PowerCurveRepository::sessionBestEffortsBody(const TrainingSession &session)
{
    const common::DateTime sessionStart = session.startTime().toUtc();
    std::vector<PowerCurvePoint> points;
    // Each key gives at most one point per duration. A session with cycling and running can thus
    // give up to 20 points, 10 for each.
    for (const auto &[key, samples] : powerSamplesBySport(session)) {
        auto curve = PowerCurveMmpCalculator::calculate(samples, session.id(), sessionStart, key);
        points.insert(points.end(), curve.begin(), curve.end());
    }
    // Built even without points: the body still names the session, so its old rows are replaced by
    // none.
    return replacementBody(points, session.id());
}

QCoro::Task<void>
PowerCurveRepository::replaceSessionBestEfforts(std::vector<PowerCurvePoint> points,
                                                QString sessionId)
{
    const database::ReplacePowerBestEfforts body = replacementBody(points, sessionId);
    co_await m_database.transaction(body);
}

database::ReplacePowerBestEfforts
PowerCurveRepository::replacementBody(const std::vector<PowerCurvePoint> &points,
                                      const QString &sessionId)
{
    // Read once, so the rows of one replacement share a creation time.
    const common::DateTime createdAt = m_now().toUtc();
    database::ReplacePowerBestEfforts body;
    body.sessionId = sessionId;
    for (const PowerCurvePoint &point : points) {
        // Each row gets a new id, and the session id comes from the argument rather than from the
        // point. Times are stored in UTC, which the period bounds are compared with.
        body.efforts.push_back(database::PowerBestEffortsCompanion::insert(
            m_newId(),
            sessionId,
            point.sportType,
            point.durationSeconds,
            point.watts,
            point.effortStartAt.toUtc(),
            point.sessionStartAt.toUtc(),
            database::Value<common::DateTime>(createdAt)));
    }
    return body;
}

// Needs no pass through bestByDuration, because a session is stored with at most one row per
// duration and sport key.
QCoro::Task<PowerCurveSummary> PowerCurveRepository::getSessionCurve(QString sessionId,
                                                                     QString sportType)
{
    const database::Query query{
        .where = database::allOf({database::equals(&PowerBestEffort::sessionId, sessionId),
                                  database::equals(&PowerBestEffort::sportType,
                                                   normalizePowerCurveSportType(sportType))})};
    const auto rows = co_await m_database.select(database::PowerBestEffortsTable{}, query);
    std::vector<PowerCurvePoint> points;
    for (const PowerBestEffort &row : rows) {
        points.push_back(pointOf(row));
    }
    co_return summaryOf(std::move(points));
}

QCoro::Task<PowerCurveSummary> PowerCurveRepository::getCurve(QString sportType,
                                                              PowerCurvePeriod period)
{
    const database::Query query{.where =
                                    periodWhere(normalizePowerCurveSportType(sportType), period)};
    const auto rows = co_await m_database.select(database::PowerBestEffortsTable{}, query);
    co_return summaryOf(bestByDuration(rows));
}

QCoro::Task<std::vector<PowerRankingEntry>> PowerCurveRepository::getRankings(
    std::int64_t durationSeconds, QString sportType, PowerCurvePeriod period)
{
    const QString key = normalizePowerCurveSportType(sportType);
    // Supplies the order and the row limit; only its filter is replaced below.
    database::Query query = database::powerBestEffortRanking(key, durationSeconds);
    // The assignment discards the filter the query came with, so sport and duration have to be
    // stated again along with the period.
    query.where =
        database::allOf({periodWhere(key, period),
                         database::equals(&PowerBestEffort::durationSeconds, durationSeconds)});
    const auto rows = co_await m_database.select(database::PowerBestEffortsTable{}, query);
    std::vector<PowerRankingEntry> ranking;
    for (const PowerBestEffort &row : rows) {
        // The size is read before the append, so the first row gets rank 1. Rows of equal power
        // still get consecutive ranks, in query order.
        ranking.push_back(PowerRankingEntry{static_cast<std::int64_t>(ranking.size()) + 1,
                                            row.avgPowerW,
                                            row.sessionId,
                                            row.sessionStartAt});
    }
    co_return ranking;
}

QCoro::Task<PowerCurveComparisonResult> PowerCurveRepository::getComparisonCurves(QString sportType)
{
    // One reading of the clock serves both periods, so they cannot disagree when the year changes
    // between queries.
    const common::DateTime now = m_now().toUtc();
    // The upper bound is exclusive, so the added second lets in a session that starts right now.
    const PowerCurvePeriod last90{now.subtract(ninetyDays), now.add(std::chrono::seconds(1))};
    // Calendar years in UTC: with now in 2024 this runs from 1 January 2023 up to, but not
    // including, 1 January 2024.
    const PowerCurvePeriod previousYear{common::DateTime::utc(now.year() - 1, 1, 1),
                                        common::DateTime::utc(now.year(), 1, 1)};
    PowerCurveComparisonResult result;
    result.allTime = co_await getCurve(sportType);
    result.last90Days = co_await getCurve(sportType, last90);
    result.previousYear = co_await getCurve(sportType, previousYear);
    co_return result;
}

QCoro::Task<std::vector<QString>> PowerCurveRepository::getSportsWithData()
{
    QString sql = QStringLiteral("SELECT sport_type FROM power_best_efforts GROUP BY sport_type");
    const auto rows = co_await m_database.customSelect(std::move(sql));
    // The set sorts the keys, which the query itself does not promise.
    std::set<QString> keys;
    const QStringList texts = textColumn(rows, QStringLiteral("sport_type"));
    for (const QString &key : texts) {
        if (!key.isEmpty()) {
            keys.insert(key);
        }
    }
    co_return std::vector<QString>(keys.begin(), keys.end());
}

QCoro::Task<std::optional<QString>> PowerCurveRepository::getPrimarySportWithData()
{
    // Reads one line per stored effort, so a sport's weight is its number of rows, not of
    // sessions; a session with long efforts counts for more than a short one.
    QString sql = QStringLiteral("SELECT sport_type FROM power_best_efforts");
    const auto rows = co_await m_database.customSelect(std::move(sql));
    // Keys in the order first read, with their counts; the stable sort keeps that order on
    // equal counts.
    std::vector<std::pair<QString, std::int64_t>> counts;
    const QStringList keys = textColumn(rows, QStringLiteral("sport_type"));
    for (const QString &key : keys) {
        // A key met for the first time is added with zero and becomes 1 here.
        ++counts[entryIndexFor(counts, key)].second;
    }
    if (counts.empty()) {
        co_return std::nullopt;
    }
    std::stable_sort(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
        return a.second > b.second;
    });
    co_return counts.front().first;
}

// Fills in sessions one after another, each in its own replacement, so those already stored remain
// if a later one fails. The whole session goes under the key of its own type, without the split by
// sub-session that saving makes.
QCoro::Task<PowerCurveBackfillResult> PowerCurveRepository::backfillBestEffortsFromDuckDb(
    std::shared_ptr<samplestore::AbstractDuckDbService> store)
{
    const auto sessions = co_await m_database.select(database::TrainingSessionsTable{});
    if (sessions.empty()) {
        co_return PowerCurveBackfillResult{};
    }
    QString storedSql =
        QStringLiteral("SELECT session_id FROM power_best_efforts GROUP BY session_id");
    const auto storedRows = co_await m_database.customSelect(std::move(storedSql));
    const QString sessionIdColumn = QStringLiteral("session_id");
    const QStringList stored = textColumn(storedRows, sessionIdColumn);
    const std::set<QString> withRows(stored.begin(), stored.end());
    // Points into sessions, which must stay alive and unchanged until the loop over pending ends.
    std::vector<const database::TrainingSessionEntity *> pending;
    QStringList pendingIds;
    for (const auto &session : sessions) {
        // A start time is required because it becomes the rows' sessionStartAt. Sessions that
        // already have a row under any sport are left alone.
        if (session.startTime && !withRows.contains(session.id)) {
            pending.push_back(&session);
            pendingIds.push_back(session.id);
        }
    }
    if (pending.empty()) {
        co_return PowerCurveBackfillResult{};
    }
    std::set<samplestore::SampleColumn> columns{samplestore::SampleColumn::Power};
    auto samples =
        co_await samplestore::getSessionSamplesFromDuckDB(store, pendingIds, std::move(columns));
    PowerCurveBackfillResult result;
    for (const database::TrainingSessionEntity *session : pending) {
        RealSeries power;
        const auto found = std::find_if(samples.begin(), samples.end(), [session](const auto &s) {
            return s.sessionId == session->id;
        });
        // Without stored samples the series stays empty and the calculation gives no points.
        if (found != samples.end()) {
            power = powerSeriesOf(found->samples.powerSamples);
            // The series has been built, so the loaded column is let go instead of being held
            // until the last session is done.
            found->samples.powerSamples = {};
        }
        // A one-shot worker per session, one at a time; only copies cross the thread.
        auto points = co_await QtConcurrent::run(QThreadPool::globalInstance(),
                                                 &calculateOnWorker,
                                                 power,
                                                 session->id,
                                                 session->startTime->toUtc(),
                                                 normalizePowerCurveSportType(session->type));
        // Has to be read before the points are moved away in the next statement.
        const bool stores = !points.empty();
        co_await replaceSessionBestEfforts(std::move(points), session->id);
        if (stores) {
            ++result.updatedSessions;
        }
    }
    co_return result;
}

} // namespace tavrolo::training
