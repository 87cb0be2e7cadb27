/*
 * Loads the sessions a widget should show, together with their samples, and turns them into series
 * ready for drawing. The widget spec decides the query, the found rows are put in time order, and
 * one further read fetches the samples of all those sessions. Building the points goes to the
 * worker pool when one is registered and otherwise happens in the coroutine itself. An exception
 * from the queries or the building is logged and becomes a failed result.
 */
#include "screens/home/dashboard_widget/session_samples_loader.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <variant>

namespace tavrolo::home {

namespace {

using database::TrainingSessionEntity;
using widget_spec::TrainingSessionSamplesPresentation;

constexpr std::int64_t newestSessionCount = 3;

// Visits the variant holding the typed series. Real values pass straight on, whole numbers are
// converted to reals first, and other value types give no points.
std::vector<SamplePoint> spotsOfSeries(const training::VariableSeries &series,
                                       const common::DateTime &start,
                                       widget_spec::TrainingSessionSamplesXAxisMode mode,
                                       const QString &variable)
{
    return std::visit(
        [&]<typename S>(const S &typed) -> std::vector<SamplePoint> {
            using Value = std::remove_cvref_t<decltype(typed.valueAt(0))>;
            if constexpr (std::is_same_v<Value, double>) {
                // The first sample decides between UTC and local time for the whole series. The
                // empty check must stay in front, as timeAt(0) needs a sample.
                const bool utc = !typed.isEmpty() && typed.timeAt(0).isUtc();
                return samplesToSpots(typed.micros(), typed.values(), utc, start, mode, variable);
            } else if constexpr (std::is_same_v<Value, std::int64_t>) {
                const auto values = typed.values();
                // samplesToSpots reads a span of doubles, so whole numbers need a buffer of their
                // own, which lives until that call has returned its points.
                const std::vector<double> reals(values.begin(), values.end());
                const bool utc = !typed.isEmpty() && typed.timeAt(0).isUtc();
                return samplesToSpots(typed.micros(), reals, utc, start, mode, variable);
            } else {
                // Positions are not numbers.
                return {};
            }
        },
        series);
}

database::Query sessionQuery(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    const auto *selection = spec.data().as<widget_spec::EntitySelectionData>();
    // Selected ids win over the time range and carry neither limit nor order, as oldestFirst sorts
    // the rows later. An empty id list counts as no selection and falls through to the time range.
    if (selection && selection->entityIds && !selection->entityIds->empty()) {
        return {.where = database::isIn(&TrainingSessionEntity::id, *selection->entityIds)};
    }
    const widget_spec::DateTimeRange range =
        widget_controllers::resolveWidgetQueryScope(spec).toDateTimeRange();
    // If the range ends at the midnight that opens its last day, sessions later that day would be
    // missed; the added day lets them in. The comparison below is inclusive, so a start exactly at
    // the shifted end counts too.
    const common::DateTime end = range.end.add(std::chrono::days(1));
    // Descending order has to go with the limit: it makes the limit keep the newest sessions,
    // where ascending order would keep the oldest ones in the range.
    return {.where = database::allOf(
                {database::greaterOrEqual(&TrainingSessionEntity::startTime, range.start),
                 database::lessOrEqual(&TrainingSessionEntity::startTime, end)}),
            .orderBy = {database::orderBy(&TrainingSessionEntity::startTime,
                                          database::SortOrder::Descending)},
            .limit = newestSessionCount};
}

std::vector<SampledSession> oldestFirst(const std::vector<TrainingSessionEntity> &rows)
{
    std::vector<SampledSession> sessions;
    for (const TrainingSessionEntity &row : rows) {
        // A row without a start time is dropped, since it can neither be sorted nor serve as the
        // zero of an elapsed-time axis.
        if (row.startTime) {
            sessions.push_back({row.id, *row.startTime});
        }
    }
    std::stable_sort(sessions.begin(), sessions.end(), [](const auto &a, const auto &b) {
        return a.startTime < b.startTime;
    });
    return sessions;
}

} // namespace

TrainingSessionSamplesPresentation
sessionSamplesPresentation(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    if (const auto *presentation = spec.presentation().as<TrainingSessionSamplesPresentation>()) {
        return *presentation;
    }
    return {};
}

std::vector<SessionSamplesSeries>
buildSessionSamplesSeries(const std::vector<SampledSession> &sessions,
                          const QHash<QString, training::VariableSamples> &samples,
                          const TrainingSessionSamplesPresentation &presentation)
{
    std::vector<SessionSamplesSeries> built;
    built.reserve(sessions.size());
    // The result has one entry per session and, inside it, one entry per requested variable, both
    // in the order given, even where no samples exist. Session colours are picked by this index,
    // so leaving out an empty session would shift the colours of those after it.
    for (const SampledSession &session : sessions) {
        SessionSamplesSeries series{session.startTime, {}};
        const auto found = samples.constFind(session.id);
        for (const QString &variable : presentation.sampleVariables) {
            // The iterator is compared with the end before it is dereferenced. A session missing
            // from the hash and a variable missing from a session both lead to a null pointer and
            // so to an empty list.
            const training::VariableSeries *values =
                found == samples.constEnd() ? nullptr : training::findVariable(*found, variable);
            series.spotsByVariable.emplace_back(
                variable,
                values ? spotsOfSeries(*values, session.startTime, presentation.xAxisMode, variable)
                       : std::vector<SamplePoint>{});
        }
        built.push_back(std::move(series));
    }
    return built;
}

// The spec is taken by value so that it lives in the coroutine frame across the suspensions. The
// registry is only referenced and must outlive the task.
QCoro::Task<SessionSamplesLoad> loadSessionSamples(runtime::ServiceRegistry &registry,
                                                   widget_spec::TavroloWidgetSpecV2 spec)
{
    const auto database = registry.tryFind<database::TavroloDatabase>();
    if (!database) {
        co_return SessionSamplesLoad{{}, true};
    }
    const TrainingSessionSamplesPresentation presentation = sessionSamplesPresentation(spec);
    const auto pool = registry.tryFind<runtime::WorkerPool>();
    try {
        const auto rows =
            co_await database->select(database::TrainingSessionsTable{}, sessionQuery(spec));
        const std::vector<SampledSession> sessions = oldestFirst(rows);
        // With no matching session the sample read and the pool are skipped.
        if (sessions.empty()) {
            co_return SessionSamplesLoad{};
        }
        QStringList ids;
        for (const SampledSession &session : sessions) {
            ids << session.id;
        }
        QStringList variables;
        for (const QString &variable : presentation.sampleVariables) {
            variables << variable;
        }
        auto samples = co_await training::getMultipleSessionsSamplesByVariable(
            registry, std::move(ids), std::move(variables));
        // Without a pool the same function runs right here, so the result is the same and only the
        // thread differs.
        if (!pool) {
            co_return SessionSamplesLoad{buildSessionSamplesSeries(sessions, samples, presentation),
                                         false};
        }
        // The samples are moved in because nothing here reads them afterwards.
        auto series = co_await pool->run(
            &buildSessionSamplesSeries, sessions, std::move(samples), presentation);
        co_return SessionSamplesLoad{std::move(series), false};
    } catch (...) {
        // The exception has to be described inside the handler, while it is still the current one.
        // Control then falls through to the failed result below, so the awaiting code sees a value
        // rather than this exception.
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::getLogger().error(QStringLiteral("Loading session samples failed"),
                                   error.type + QStringLiteral(": ") + error.message);
    }
    co_return SessionSamplesLoad{{}, true};
}

} // namespace tavrolo::home
