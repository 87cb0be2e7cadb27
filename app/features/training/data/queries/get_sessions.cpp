/*
 * Reads stored training sessions and maps them to models. The readers share one path: a small
 * query builder selects the session rows, loadSessionRows adds the rows that belong to them, the
 * athlete settings are loaded, samples are fetched where the reader wants them, and mapSessions or
 * mapFirstSession builds the result. List readers leave out a session that lacks a required value,
 * while single-session readers let that error reach the caller. The summary query goes straight to
 * the sessions table and needs none of the other steps.
 */
#include "features/training/data/queries/get_sessions.h"

#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/training/data/queries/get_training_samples.h"
#include "features/training/data/queries/session_rows.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"

#include <array>
#include <exception>

namespace tavrolo::training {

namespace {

using database::Query;
using database::TrainingSessionEntity;

constexpr std::array<const char *, 8> knownSampleSeries{"altitudeSamples",
                                                        "positionSamples",
                                                        "distanceSamples",
                                                        "speedSamples",
                                                        "cadenceSamples",
                                                        "powerSamples",
                                                        "hrSamples",
                                                        "rrSamples"};

// Throws at the first name that is not an exact, case-sensitive match; an empty list passes. The
// names are only checked: the readers that call this then load samples with the default column
// set.
void checkSampleSeries(const QStringList &names)
{
    for (const QString &name : names) {
        const bool known = std::any_of(knownSampleSeries.begin(),
                                       knownSampleSeries.end(),
                                       [&name](const char *k) { return name == QLatin1String(k); });
        if (!known) {
            throw InvalidSampleColumn(name);
        }
    }
}

// There is no where clause, so every stored session is selected.
Query newestFirst()
{
    return Query{.orderBy = {database::orderBy(&TrainingSessionEntity::startTime,
                                               database::SortOrder::Descending)}};
}

Query byId(const QString &id)
{
    return Query{.where = database::equals(&TrainingSessionEntity::id, id)};
}

Query inRange(const common::DateTime &start,
              const common::DateTime &end,
              const std::optional<QString> &integration)
{
    // 86,400 seconds are 24 hours, so an `end` at midnight also takes in the sessions of the day
    // that begins there, up to and including the next midnight.
    const common::DateTime last = end.add(std::chrono::seconds(86'400));
    database::Where where = database::allOf(
        {database::greaterOrEqual(&TrainingSessionEntity::startTime, start),
         database::lessOrEqual(&TrainingSessionEntity::startTime, last),
         integration ? database::equals(&TrainingSessionEntity::integration, *integration)
                     : database::Where{}});
    return Query{.where = std::move(where)};
}

// The sample store is asked only when sessions were found. The mapper gets the address of the map
// even when it is empty, unlike readSessions, which passes nullptr because it never loads samples.
QCoro::Task<std::vector<TrainingSession>> readWithSamples(SessionReadContext context, Query query)
{
    const SessionRowSet rows = co_await loadSessionRows(context.database, std::move(query));
    const AthleteSettings settings = co_await loadAthleteSettings(context.registry);
    SamplesBySession samples;
    if (!rows.sessions.empty()) {
        samples = co_await getTrainingSamples(context.registry, rows.sessionIds());
    }
    co_return mapSessions(rows, settings, &samples);
}

// Exactly one member is set after a mapping: the session when it worked, the failure when it
// threw. The optional lets the object exist before the mapping has run.
struct MappedSession
{
    std::optional<TrainingSession> session;
    std::exception_ptr failure;
};

// A long session's samples take tens of milliseconds to map: on the worker pool when there is
// one, so the window keeps drawing. A failure is carried back and thrown on the caller's thread.
QCoro::Task<TrainingSession> mapFirstSessionOffTheWindow(runtime::ServiceRegistry &registry,
                                                         SessionRowSet rows,
                                                         AthleteSettings settings,
                                                         SamplesBySession samples)
{
    const auto pool = registry.tryFind<runtime::WorkerPool>();
    if (!pool) {
        co_return mapFirstSession(rows, settings, &samples);
    }

    // Bundles what the mapping reads, so that a single shared pointer can carry it to the worker.
    struct Input
    {
        SessionRowSet rows;
        AthleteSettings settings;
        SamplesBySession samples;
    };

    // The rows, settings and samples are moved, not copied. The lambda holds its own shared
    // pointer, so the data lives as long as any copy of the lambda does, and the const keeps the
    // worker from changing what it shares with this coroutine.
    const auto input = std::make_shared<const Input>(
        Input{std::move(rows), std::move(settings), std::move(samples)});
    const auto map = [input] {
        MappedSession mapped;
        try {
            mapped.session = mapFirstSession(input->rows, input->settings, &input->samples);
        } catch (...) {
            mapped.failure = std::current_exception();
        }
        return mapped;
    };
    MappedSession mapped = co_await pool->run(map);
    if (mapped.failure) {
        std::rethrow_exception(mapped.failure);
    }
    // Reached only without a failure, so the optional holds a session here.
    co_return std::move(*mapped.session);
}

QString timeText(const std::optional<common::DateTime> &time)
{
    return time ? time->toIso8601String() : QStringLiteral("null");
}

} // namespace

InvalidSampleColumn::InvalidSampleColumn(const QString &name)
    : std::invalid_argument("Invalid sample column: " + name.toStdString())
{}

QCoro::Task<std::optional<TrainingSession>> getTrainingSessionById(SessionReadContext context,
                                                                   QString id)
{
    // Not const, unlike in the other readers, because the rows are moved into the mapping step at
    // the end.
    SessionRowSet rows = co_await loadSessionRows(context.database, byId(id));
    if (rows.sessions.empty()) {
        co_return std::nullopt;
    }
    AthleteSettings settings = co_await loadAthleteSettings(context.registry);
    QStringList ids{id};
    SamplesBySession samples = co_await getTrainingSamples(context.registry, std::move(ids));
    // Missing samples do not fail the read: the session is still mapped and returned, and the
    // warning records its device and times. `row` refers into `rows`, so it must be used before
    // `rows` is moved below.
    if (!samples.contains(id) || samples.value(id).isEmpty()) {
        const TrainingSessionEntity &row = rows.sessions.front();
        logging::getLogger().warning(
            QStringLiteral("[getTrainingSessionById] No samples loaded for session ") + id
            + QStringLiteral(". Graphs and maps will be missing. deviceId=")
            + QString::number(row.deviceId) + QStringLiteral(", start=") + timeText(row.startTime)
            + QStringLiteral(", end=") + timeText(row.endTime));
    }
    co_return co_await mapFirstSessionOffTheWindow(
        context.registry, std::move(rows), std::move(settings), std::move(samples));
}

QCoro::Task<std::vector<TrainingSession>> getTrainingSessionsByIds(SessionReadContext context,
                                                                   QStringList ids)
{
    if (ids.isEmpty()) {
        co_return std::vector<TrainingSession>{};
    }
    const std::vector<QString> list(ids.begin(), ids.end());
    // No order is requested, so callers cannot count on the result following the order of `ids`.
    const Query query{.where = database::isIn(&TrainingSessionEntity::id, list)};
    co_return co_await readWithSamples(context, query);
}

QCoro::Task<std::vector<TrainingSession>> readSessions(SessionReadContext context)
{
    const SessionRowSet rows = co_await loadSessionRows(context.database, newestFirst());
    const AthleteSettings settings = co_await loadAthleteSettings(context.registry);
    co_return mapSessions(rows, settings, nullptr);
}

QCoro::Task<std::vector<TrainingSession>> readSessionsWithSamples(SessionReadContext context,
                                                                  QStringList sampleSeries)
{
    // Runs before the first database access. As this is a coroutine, the exception reaches the
    // caller when the task is awaited, not from the call itself.
    checkSampleSeries(sampleSeries);
    co_return co_await readWithSamples(context, newestFirst());
}

QCoro::Task<std::optional<TrainingSession>>
getTrainingSessionByIdWithSamples(SessionReadContext context, QString id, QStringList sampleSeries)
{
    checkSampleSeries(sampleSeries);
    const SessionRowSet rows = co_await loadSessionRows(context.database, byId(id));
    if (rows.sessions.empty()) {
        co_return std::nullopt;
    }
    const AthleteSettings settings = co_await loadAthleteSettings(context.registry);
    QStringList ids{id};
    const SamplesBySession samples = co_await getTrainingSamples(context.registry, std::move(ids));
    // Maps directly in this coroutine, without the worker pool that getTrainingSessionById uses.
    co_return mapFirstSession(rows, settings, &samples);
}

QCoro::Task<std::vector<TrainingSession>>
getTrainingSessionsForRange(SessionReadContext context,
                            common::DateTime start,
                            common::DateTime end,
                            std::optional<QString> integration)
{
    const Query query = inRange(start, end, integration);
    SessionRowSet rows;
    SamplesBySession samples;
    // The retry needs co_await, which is not allowed inside a catch handler, so the handler only
    // logs and this flag carries the outcome past it.
    bool loaded = false;
    try {
        rows = co_await loadSessionRows(context.database, query);
        if (!rows.sessions.empty()) {
            samples = co_await getTrainingSamples(context.registry, rows.sessionIds());
        }
        loaded = true;
    } catch (const std::exception &error) {
        logging::getLogger().warning(
            QStringLiteral("Sample loading failed, will use fallback in mapper"),
            QString::fromUtf8(error.what()));
    }
    if (!loaded) {
        // Reads the rows afresh and goes on without samples. This second read is outside the try
        // block, so a database that is still failing makes the call fail.
        rows = co_await loadSessionRows(context.database, query);
        samples.clear();
    }
    const AthleteSettings settings = co_await loadAthleteSettings(context.registry);
    co_return mapSessions(rows, settings, &samples);
}

QCoro::Task<std::optional<TrainingSessionSummary>>
fetchTrainingSessionSummary(runtime::ServiceRegistry &registry, QString id)
{
    const auto database = registry.find<database::TavroloDatabase>();
    // Reads just the session's own row, without laps, devices, settings or samples. An unknown id
    // gives nullopt; a known session without a start gives a summary whose startTime is empty.
    const auto row = co_await database->selectFirst(database::TrainingSessionsTable{}, byId(id));
    if (!row) {
        co_return std::nullopt;
    }
    co_return TrainingSessionSummary{row->type, row->startTime};
}

} // namespace tavrolo::training
