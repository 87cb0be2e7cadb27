/*
 * Keeps the set of sessions on the explorer's workbench, with their colours and clip times, and
 * passes list queries on to a child query service. Sessions reach the workbench through one
 * coroutine, addSessions(), whether they come by id, by tag or by type. Database and UI work goes
 * through hooks, and listeners learn of changes from one changed() signal. Any co_await can
 * outlast this object, so code that touches members after one first checks a QPointer to itself
 * and then m_disposed. After dispose(), no more changed() signals are sent.
 */
#include "screens/explorer/training/session_explorer_state.h"

#include "common/date_format.h"
#include "common/uuid.h"
#include "features/training/providers/chart_hover_bus.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/explorer/training/session_ids.h"
#include "ui_kit/kit_core/color_utils.h"

#include <algorithm>

namespace tavrolo::explorer {

namespace {

using metric_query::Rows;
using widget_spec::TavroloFilter;

// The largest batch that is added without a question: 20 matches go straight in, 21 ask first.
constexpr int batchAddWithoutAsking = 20;

logging::Logger &stateLog()
{
    return logging::LogManager::instance().logger();
}

// Call this only while an exception is being handled, as the catch blocks here do: the error text
// is not passed in but fetched from the runtime. With appendError the text also becomes part of
// the message itself.
void logWithError(const QString &message, bool appendError)
{
    const QString error = runtime::errorMessage();
    stateLog().error(appendError ? message + error : message, error);
}

// The log lines of the coroutines' catch blocks live out here: g++ 12 cannot build a string
// literal inside a handler of a coroutine.
void logAddFailure(bool multiple)
{
    logWithError(multiple ? QStringLiteral("Error adding multiple sessions to workbench: ")
                          : QStringLiteral("Error adding session to workbench: "),
                 true);
}

void logTagRemovalFailure()
{
    logWithError(QStringLiteral("Error removing tag from session"), false);
}

QString deletionFailure(const QString &sessionId)
{
    return QStringLiteral("Error deleting training session: ") + sessionId;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Zero gets no ending either, so 0 and 1 give "session" and 2 gives "sessions".
QString plural(int count)
{
    return count >= 2 ? QStringLiteral("s") : QString();
}

// The sessions of the range whose `filterMetric` is `value`, oldest first: their ids and the
// `shown` column.
metric_query::MetricQueryParameters sessionsWhere(const widget_spec::TavroloTimeRange &timeRange,
                                                  QString shown,
                                                  QString filterMetric,
                                                  const QString &value)
{
    const auto range = timeRange.toDateTimeRange();
    return {
        .metrics = {QStringLiteral("training.id"), std::move(shown)},
        .range = {range.start, range.end},
        .filters = std::vector<TavroloFilter>{TavroloFilter{
            .metric = std::move(filterMetric),
            .comparison = widget_spec::QuerableItemFilterComparison::Equal,
            .values = {widget_spec::Json(value.toStdString())},
            .id = common::generateUuidV4()}},
        .orderBy = QStringLiteral("start_time"),
    };
}

bool hasSeries(const training::VariableSeries &series)
{
    return std::visit([](const auto &s) { return !s.isEmpty(); }, series);
}

} // namespace

// The lambdas capture the quoted code by value because they are called later, from a coroutine
// that runs on after this function has returned.
ExplorerBatchTexts tagBatchTexts(const QString &tagTypeCode)
{
    const QString code = quoted(tagTypeCode);
    return ExplorerBatchTexts{
        .notFound = QStringLiteral("No sessions found: No sessions with tag ") + code
                    + QStringLiteral(" found in selected time range"),
        .confirmation =
            [code](int count) {
                return QStringLiteral("Add %1 sessions with tag %2 to workbench?")
                    .arg(count)
                    .arg(code);
            },
        .success =
            [code](int count) {
                // The two-string arg() fills %2 and %3 in a single pass, so a percent sequence
                // inside the tag code is not taken for a placeholder. A count of 1 with tag "x"
                // reads: Added 1 session with tag "x" to workbench.
                return QStringLiteral("Added %1 session%2 with tag %3 to workbench")
                    .arg(count)
                    .arg(plural(count), code);
            },
        .errorLog = QStringLiteral("Error adding sessions with tag"),
        .errorNotice = QStringLiteral("Failed to add sessions with tag ") + code,
    };
}

// Same shape as the tag texts, but the type is put into the sentences without quotes.
ExplorerBatchTexts typeBatchTexts(const QString &type)
{
    return ExplorerBatchTexts{
        .notFound = QStringLiteral("No sessions found: No ") + type
                    + QStringLiteral(" sessions found in selected time range"),
        .confirmation =
            [type](int count) {
                return QStringLiteral("Add %1 %2 sessions to workbench?").arg(count).arg(type);
            },
        .success =
            [type](int count) {
                return QStringLiteral("Added %1 %2 session%3 to workbench")
                    .arg(count)
                    .arg(type, plural(count));
            },
        .errorLog = QStringLiteral("Error adding sessions by type"),
        .errorNotice = QStringLiteral("Failed to add sessions of type ") + type,
    };
}

// The series that addSessions() requests for each session it adds. The names are also the keys
// under which the samples are cached on the session.
QStringList workbenchSeriesNames()
{
    return {QStringLiteral("hr"),
            QStringLiteral("speed"),
            QStringLiteral("power"),
            QStringLiteral("cadence"),
            QStringLiteral("altitude"),
            QStringLiteral("distance")};
}

SessionExplorerState::SessionExplorerState(database::TavroloDatabase &database,
                                           runtime::ServiceRegistry &registry,
                                           SessionExplorerHooks hooks,
                                           QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_registry(registry)
    , m_hooks(std::move(hooks))
{
    // The service is a child of this object, so Qt deletes it along with the state. Its changed
    // signal is passed on through notify(), which lets listeners connect to the state alone.
    m_query = new ExplorerSessionQueryService(registry, m_hooks.metricQuery, this);
    connect(m_query, &ExplorerSessionQueryService::changed, this, &SessionExplorerState::notify);
}

// Covers an owner that never called dispose(); after an earlier call this does nothing.
SessionExplorerState::~SessionExplorerState()
{
    dispose();
}

void SessionExplorerState::notify()
{
    if (!m_disposed)
        emit changed();
}

void SessionExplorerState::updateSelectedColumns(const QStringList &columns)
{
    m_query->updateSelectedColumns(columns);
}

void SessionExplorerState::setTimeRange(const widget_spec::TavroloTimeRange &range)
{
    m_query->setTimeRange(range);
}

void SessionExplorerState::updateFilters(std::vector<TavroloFilter> filters)
{
    m_query->updateFilters(std::move(filters));
}

QCoro::Task<void> SessionExplorerState::loadTrainingSessions()
{
    QPointer<ExplorerSessionQueryService> query(m_query);
    co_await query->loadTrainingSessionsWithMetricQuery();
}

bool SessionExplorerState::isOnWorkbench(const QString &sessionId) const
{
    return std::any_of(m_workbench.begin(), m_workbench.end(), [&](const auto &session) {
        return session.id == sessionId;
    });
}

// A failure is logged and goes no further, so whoever awaits this resumes normally and can't tell
// from the task that the add failed.
QCoro::Task<void> SessionExplorerState::addToWorkbenchById(QString sessionId)
{
    // No braced list here: g++ 12 cannot build one inside a coroutine.
    QStringList ids;
    ids << sessionId;
    try {
        co_await addSessions(std::move(ids));
    } catch (...) {
        logAddFailure(false);
    }
}

QCoro::Task<void> SessionExplorerState::addMultipleToWorkbench(QStringList sessionIds)
{
    try {
        co_await addSessions(std::move(sessionIds));
    } catch (...) {
        logAddFailure(true);
    }
}

// Loads the records, then their samples, and only then touches the workbench, so a throw in either
// load leaves it unchanged. Ids already present and repeats are dropped first: with b on the
// workbench, the list a, b, a loads only a. Exceptions pass to the two public wrappers, which log
// them.
QCoro::Task<void> SessionExplorerState::addSessions(QStringList sessionIds)
{
    if (m_disposed)
        co_return;
    QStringList kept;
    for (const auto &id : sessionIds) {
        if (!isOnWorkbench(id) && !kept.contains(id))
            kept << id;
    }
    if (kept.isEmpty())
        co_return;
    QPointer<SessionExplorerState> self(this);
    auto records = co_await getTrainingSessionsForWorkbench(m_database, m_registry, kept);
    // The order of the tests matters: m_disposed is a member and may be read only once self has
    // shown that the object still exists.
    if (!self || m_disposed || records.empty())
        co_return;
    QStringList loaded;
    for (const auto &record : records)
        loaded << record.id;
    // The copy lives in the coroutine frame, so the callable survives even if this object is
    // destroyed while the samples load.
    const auto readSamples = m_hooks.sessionSamples;
    const auto samples = co_await readSamples(loaded, workbenchSeriesNames());
    if (!self || m_disposed)
        co_return;
    bool added = false;
    for (auto &record : records) {
        // An add of the same session that overlapped this one may have come first.
        if (isOnWorkbench(record.id))
            continue;
        const auto found = samples.constFind(record.id);
        if (found != samples.constEnd()) {
            for (const auto &[name, series] : *found) {
                // An empty series is skipped and so can't replace samples the record already
                // carries.
                if (!hasSeries(series))
                    continue;
                // The cache is created on the first non-empty series, so a record without any
                // keeps cachedSamples unset.
                if (!record.cachedSamples)
                    record.cachedSamples.emplace();
                auto &cached = *record.cachedSamples;
                // The cache is a list of name and series pairs. Replacing a match in place keeps a
                // loaded name from being listed twice.
                const auto existing = std::find_if(
                    cached.begin(), cached.end(), [&](const auto &e) { return e.first == name; });
                if (existing != cached.end())
                    existing->second = series;
                else
                    cached.emplace_back(name, series);
            }
        }
        // The colour is seeded with the session id, and one already stored is kept. This must come
        // before the move below, which empties the record.
        if (!m_sessionColors.contains(record.id))
            m_sessionColors.insert(record.id, kit_core::generateSeededColor(record.id));
        m_workbench.push_back(std::move(record));
        added = true;
    }
    // One signal for the whole batch, and none if overlapping adds had already brought in every
    // session.
    if (added)
        notify();
}

// Not a coroutine itself: the time range is read at the call, and everything the task needs is
// passed by value into the frame of addAllMatching().
QCoro::Task<void> SessionExplorerState::addAllSessionsWithTag(QString tagTypeCode,
                                                              QPointer<QObject> context)
{
    auto parameters =
        sessionsWhere(timeRange(), QStringLiteral("tags"), QStringLiteral("tags"), tagTypeCode);
    return addAllMatching(std::move(parameters), tagBatchTexts(tagTypeCode), std::move(context));
}

QCoro::Task<void> SessionExplorerState::addAllSessionsOfType(QString type,
                                                             QPointer<QObject> context)
{
    auto parameters =
        sessionsWhere(timeRange(), QStringLiteral("training.type"), QStringLiteral("type"), type);
    return addAllMatching(std::move(parameters), typeBatchTexts(type), std::move(context));
}

// Runs the query, asks if the batch is large, adds the matches and reports the outcome. The
// context is the object that notices and the question are shown for. If it is null or has been
// destroyed, the work still goes on, but silently and without asking.
QCoro::Task<void>
SessionExplorerState::addAllMatching(metric_query::MetricQueryParameters parameters,
                                     ExplorerBatchTexts texts,
                                     QPointer<QObject> context)
{
    if (m_disposed)
        co_return;
    QPointer<SessionExplorerState> self(this);
    // A local copy of all hooks, because they are used across several awaits and in the handler,
    // where this object may be gone.
    const auto hooks = m_hooks;
    try {
        const Rows rows = co_await hooks.metricQuery(std::move(parameters));
        if (!self || m_disposed)
            co_return;
        QStringList ids;
        // Rows that yield no session id are left out. The count is therefore that of the matched
        // ids, taken before addSessions() drops those already on the workbench.
        for (const auto &row : rows) {
            if (const auto id = controllerRowSessionId(row))
                ids << *id;
        }
        const int count = static_cast<int>(ids.size());
        if (ids.isEmpty()) {
            if (context)
                hooks.notice(context, texts.notFound, ExplorerNoticeKind::Info);
            co_return;
        }
        if (count > batchAddWithoutAsking && context) {
            const bool confirmed =
                co_await hooks.confirmBatchAdd(context, texts.confirmation(count), count);
            // The question can stay open for a while, so the object's life is checked again along
            // with the answer.
            if (!self || m_disposed || !confirmed)
                co_return;
        }
        co_await addMultipleToWorkbench(ids);
        if (!self || m_disposed)
            co_return;
        if (context)
            hooks.notice(context, texts.success(count), ExplorerNoticeKind::Success);
    } catch (...) {
        // Logging needs only the coroutine's own texts and a free function, so it works even when
        // the state no longer exists. The notice needs both the state and the context alive.
        stateLog().error(texts.errorLog, runtime::errorMessage());
        if (self && !m_disposed && context)
            hooks.notice(context, texts.errorNotice, ExplorerNoticeKind::Error);
    }
}

// The colour goes with the session. Listeners are notified even if the id was not on the
// workbench.
void SessionExplorerState::removeFromWorkbenchById(const QString &sessionId)
{
    std::erase_if(m_workbench, [&](const auto &session) { return session.id == sessionId; });
    m_sessionColors.remove(sessionId);
    notify();
}

void SessionExplorerState::clearWorkbench()
{
    m_workbench.clear();
    m_sessionColors.clear();
    notify();
}

// The session leaves the workbench only after the delete hook has succeeded, and then the list is
// reloaded. A failure is logged and rethrown, so the caller has to handle it, unlike with the add
// methods.
QCoro::Task<void> SessionExplorerState::deleteSessionById(QString sessionId)
{
    QPointer<SessionExplorerState> self(this);
    const auto deleteSession = m_hooks.deleteSession;
    try {
        co_await deleteSession(sessionId);
        if (!self || m_disposed)
            co_return;
        removeFromWorkbenchById(sessionId);
        QPointer<ExplorerSessionQueryService> query(m_query);
        co_await query->loadTrainingSessionsWithMetricQuery();
    } catch (...) {
        logWithError(deletionFailure(sessionId), false);
        throw;
    }
}

void SessionExplorerState::addTagToSession(const QString &sessionId, const metric_query::Row &tag)
{
    m_query->addTagToSession(sessionId, tag);
}

// The list is edited in place, without a new query, and only once the hook has succeeded. If the
// hook throws, the list keeps the tag and the caller receives the exception.
QCoro::Task<void> SessionExplorerState::removeTagFromSession(QString sessionId, QString tagId)
{
    QPointer<SessionExplorerState> self(this);
    const auto removeTag = m_hooks.removeTag;
    try {
        co_await removeTag(tagId);
    } catch (...) {
        logTagRemovalFailure();
        throw;
    }
    if (self && !m_disposed)
        m_query->removeTagFromSessionList(sessionId, tagId);
}

void SessionExplorerState::openSessionDetails(const training::TrainingSession &session)
{
    QString pattern = QStringLiteral("yyyy-MM-dd");
    // The default pattern stays in use in three cases: no hook is set, the hook returns nothing,
    // or it returns an empty string.
    if (m_hooks.themeDatePattern) {
        if (const auto themed = m_hooks.themeDatePattern(); themed && !themed->isEmpty())
            pattern = *themed;
    }
    const QString title = common::DateFormat(pattern).format(session.startTime())
                          + QStringLiteral(" - ") + session.type();
    m_hooks.openDetails(session, title);
}

void SessionExplorerState::toggleMapCollapsed()
{
    isMapCollapsed.set(!isMapCollapsed());
    notify();
}

void SessionExplorerState::toggleGraphCollapsed()
{
    isGraphCollapsed.set(!isGraphCollapsed());
    notify();
}

void SessionExplorerState::setShowTags(bool value)
{
    // Setting the current value again sends no signal.
    if (showTags() == value)
        return;
    showTags.set(value);
    notify();
}

// The time is stored even when no chart is subscribed yet. The nullopt passed on means that the
// other end of the clip stays as it is.
void SessionExplorerState::setSessionStartTime(const QString &sessionId, common::DateTime time)
{
    if (m_disposed)
        return;
    m_sessionStartTimes.insert(sessionId, time);
    resubscribeClip(sessionId, time, std::nullopt);
}

void SessionExplorerState::setSessionEndTime(const QString &sessionId, common::DateTime time)
{
    if (m_disposed)
        return;
    m_sessionEndTimes.insert(sessionId, time);
    resubscribeClip(sessionId, std::nullopt, time);
}

// Moves one or both ends of the time window of a session's chart by subscribing it again. An end
// that is not given is taken from the current subscription: with a new start and no end, the old
// end is kept. Without a hover bus, or without a subscription for the session, nothing happens.
void SessionExplorerState::resubscribeClip(const QString &sessionId,
                                           std::optional<common::DateTime> start,
                                           std::optional<common::DateTime> end)
{
    const auto bus = m_registry.tryFind<training_providers::ChartHoverBus>();
    if (!bus)
        return;
    for (const auto &subscription : bus->subscribers()) {
        if (subscription.chartId != sessionId)
            continue;
        // The hover controller is carried over, while the axis type is set to Elapsed whatever it
        // was before.
        bus->subscribe(training_providers::ChartSubscription{
            .chartId = sessionId,
            .axisType = training_providers::ChartAxisType::Elapsed,
            .hoverController = subscription.hoverController,
            .startTime = start ? start : subscription.startTime,
            .endTime = end ? end : subscription.endTime,
        });
        // Only the first match is renewed. Leaving here also avoids walking on through a list that
        // subscribe() may have changed.
        return;
    }
}

// Ends the state's activity without deleting it; coroutines still waiting find m_disposed set when
// they resume and stop. Repeated calls have no effect.
void SessionExplorerState::dispose()
{
    if (m_disposed)
        return;
    if (m_query) {
        // Disconnecting comes first because m_disposed is still false here: a change signalled
        // while the service shuts down would otherwise be passed on to listeners.
        disconnect(m_query, nullptr, this, nullptr);
        m_query->dispose();
    }
    m_sessionStartTimes.clear();
    m_sessionEndTimes.clear();
    m_sessionColors.clear();
    m_disposed = true;
}

} // namespace tavrolo::explorer
