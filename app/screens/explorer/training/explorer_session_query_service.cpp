/*
 * Keeps the list of training sessions that the explorer shows and reloads it when the columns,
 * filters, time range or stored sessions change. Requests go through startLoad; a request made
 * while a load runs sets m_reloadPending, and the running round loads again with the newest
 * settings. A load builds its parameters, runs the metric query, renames and sorts the rows on the
 * worker pool and puts them into m_sessions. Since the service may be disposed of or destroyed at
 * any suspension, the coroutines check a QPointer first and m_disposed second before they touch
 * members again. Tag edits change the rows in m_sessions directly, without a query.
 */
#include "screens/explorer/training/explorer_session_query_service.h"

#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "core/widget_spec/json_equality.h"
#include "data/database/table_watch.h"
#include "data/database/tavrolo_database.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

namespace tavrolo::explorer {

namespace {

using metric_query::Row;
using metric_query::Rows;
using metric_query::Value;
using metric_query::ValueList;
using widget_spec::TavroloFilter;

// kTags holds the labels as text, kTagObjects the full tag maps. addTagToSession and
// removeTagFromSessionList write both lists together so that they keep describing the same tags.
const QString kTags = QStringLiteral("tags");
const QString kTagObjects = QStringLiteral("_tagObjects");
const QString kTrainingPrefix = QStringLiteral("training.");

logging::Logger &queryLog()
{
    return logging::LogManager::instance().logger();
}

// The values index the lines in logFailure, so both lists must keep the same order and length.
enum class QueryFailure { ProviderSetUp, Load, AddTag, RemoveTag };

// Out of the coroutines' catch blocks: g++ 12 cannot build a string literal inside them.
void logFailure(QueryFailure failure)
{
    static const QString lines[] = {QStringLiteral("Error initializing metrics provider"),
                                    QStringLiteral("Error loading sessions with metric query"),
                                    QStringLiteral("Error adding tag to session"),
                                    QStringLiteral("Error removing tag from session list")};
    queryLog().error(lines[int(failure)], runtime::errorMessage());
}

widget_spec::TavroloTimeRange initialTimeRange()
{
    // 2'419'200 seconds are 28 days of 86'400 seconds, matching the type below. The instant is
    // read once, so start and end lie exactly that far apart.
    const common::DateTime end = common::DateTime::now();
    return {.start = end.subtract(std::chrono::seconds(2'419'200)),
            .end = end,
            .type = widget_spec::TavroloTimeRangeQuickSelection::PastRolling28Days};
}

// "training.distance" becomes "distance"; a variable of another domain keeps its full name, so its
// column can still be told apart.
QString withoutTrainingPrefix(const QString &variable)
{
    return variable.startsWith(kTrainingPrefix) ? variable.mid(kTrainingPrefix.size()) : variable;
}

// A JSON string is taken bare, since dump() would put it in quotes. Other values use their JSON
// text, so the number 5 gives "5".
QString filterValueText(const widget_spec::Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// Filters are the same request when metric, comparison and values agree; ids do not count.
bool sameFilters(const std::vector<TavroloFilter> &a, const std::vector<TavroloFilter> &b)
{
    // The four-iterator form of std::equal also compares lengths, so a filter or value added at
    // the end counts as a change. Order counts too: the same filters in another order are a new
    // request.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const TavroloFilter &x, const TavroloFilter &y) {
            return x.metric == y.metric && x.comparison == y.comparison
                   && std::equal(x.values.begin(),
                                 x.values.end(),
                                 y.values.begin(),
                                 y.values.end(),
                                 widget_spec::jsonEquals);
        });
}

// Accepts the bare key as well as a prefixed one such as "training.start_time". A bare key whose
// value is not a date ends the search, while a prefixed one lets it go on to later entries.
std::optional<common::DateTime> rowStartTime(const Row &row)
{
    for (const auto &entry : row) {
        if (entry.key == QLatin1String("start_time")
            || entry.key.endsWith(QLatin1String(".start_time"))) {
            if (entry.value.isDateTime())
                return entry.value.toDateTime();
            if (entry.key == QLatin1String("start_time"))
                return std::nullopt;
        }
    }
    return std::nullopt;
}

// A missing entry and a null entry both give nullopt, so callers need not tell them apart.
std::optional<QString> textOf(const Value *value)
{
    if (value == nullptr || value->isNull())
        return std::nullopt;
    if (value->isText())
        return value->toText();
    return metric_query::textForm(*value);
}

// Returns -1 when no row matches. A row without an id matches no session id, not even an empty
// one, because nullopt never equals a string.
int rowIndexOf(const Rows &rows, const QString &sessionId)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (textOf(rows[i].find(u"id")) == sessionId)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns a copy, or an empty list when the key is missing or holds something else. Callers can
// edit the result without touching the row.
ValueList listOf(const Row &row, QStringView key)
{
    const Value *value = row.find(key);
    return value != nullptr && value->isList() ? value->toList() : ValueList{};
}

// The custom name wins over the type code. Only a missing or null name falls through to the code,
// and a tag with neither has no label.
std::optional<QString> tagLabel(const Row &tag)
{
    if (auto name = textOf(tag.find(u"customName")))
        return name;
    return textOf(tag.find(u"tagTypeCode"));
}

} // namespace

// The returned function keeps a reference to the registry, which must therefore outlive it and
// each copy of it.
ExplorerMetricQuery registryMetricQuery(runtime::ServiceRegistry &registry)
{
    return [&registry](metric_query::MetricQueryParameters parameters) {
        return metric_query_engine::tavroloMetricQuery(std::move(parameters), registry);
    };
}

Row normalizeExplorerRow(const Row &row)
{
    Row normalized;
    normalized.reserve(row.size());
    for (const auto &entry : row) {
        if (entry.key == kTags || entry.key == kTagObjects) {
            normalized.set(entry.key, entry.value);
            continue;
        }
        // Cuts at the last dot: "training.hr_average" becomes "hr_average", and "a.b.c" becomes
        // "c". Columns that differ only in their prefix end up under the same key.
        const qsizetype dot = entry.key.lastIndexOf(QLatin1Char('.'));
        normalized.set(dot < 0 ? entry.key : entry.key.mid(dot + 1), entry.value);
    }
    return normalized;
}

void sortExplorerRowsNewestFirst(Rows &rows)
{
    std::vector<std::pair<std::optional<common::DateTime>, Row>> keyed;
    keyed.reserve(rows.size());
    // Each start time is worked out once, not at each comparison. Passing std::move(row) beside
    // rowStartTime(row) is fine, as the row is moved from only when the pair is built, after both
    // arguments are evaluated.
    for (auto &row : rows)
        keyed.emplace_back(rowStartTime(row), std::move(row));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        // Rows without a start go last and count as equal among themselves, which keeps the
        // ordering valid for the sort. Being stable, the sort leaves them, and rows with the same
        // start, in their given order.
        if (!a.first || !b.first)
            return a.first.has_value() && !b.first.has_value();
        return a.first->microsecondsSinceEpoch() > b.first->microsecondsSinceEpoch();
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = std::move(keyed[i].second);
}

// Metric, comparison and values stand without spaces, and a space parts the filters: metric M,
// comparison text C and the values 5 and 7 give "MC5,7".
QString explorerFilterText(const std::vector<TavroloFilter> &filters)
{
    QStringList parts;
    for (const auto &filter : filters) {
        QStringList values;
        for (const auto &value : filter.values)
            values << filterValueText(value);
        parts << filter.metric
                     + widget_spec::getQuerableItemFilterComparisonString(filter.comparison)
                     + values.join(QLatin1Char(','));
    }
    return parts.join(QLatin1Char(' '));
}

namespace {
// Ten years of rows took the window's thread tens of milliseconds to rename and sort.
Rows normalizedNewestFirst(Rows given)
{
    // Takes the rows by value so that the worker thread owns what it changes. Renaming comes
    // before sorting, and the sort then finds the plain "start_time" key.
    Rows normalized;
    normalized.reserve(given.size());
    for (const auto &row : given)
        normalized.push_back(normalizeExplorerRow(row));
    sortExplorerRowsNewestFirst(normalized);
    return normalized;
}

QCoro::Task<std::optional<common::DateTime>>
firstSessionStartIn(std::shared_ptr<database::TavroloDatabase> database)
{
    if (!database)
        co_return std::nullopt;
    const database::ResultRows rows = co_await database->customSelect(
        QStringLiteral("SELECT MIN(start_time) AS first FROM training_sessions"));
    if (rows.empty())
        co_return std::nullopt;
    // MIN over an empty table still yields one row, holding NULL. It is not an integer, so a
    // database without sessions ends in nullopt below.
    const database::SqlValue first = rows.front().value(QStringLiteral("first"));
    // Stored as seconds since the epoch.
    if (const auto *seconds = std::get_if<std::int64_t>(&first))
        co_return common::DateTime::fromSecondsSinceEpoch(*seconds);
    co_return std::nullopt;
}

// An "All Time" range that has been given a start by allTimeSince no longer counts here, so the
// first session is not looked up again for it.
bool isAllTimeWithoutStart(const widget_spec::TavroloTimeRange &range)
{
    return range.type == widget_spec::TavroloTimeRangeQuickSelection::AllTime && !range.start;
}
} // namespace

// The database is looked up at each call, not when the function is made, so one registered later
// is still found. The registry must outlive the function.
FirstStoredSessionStart registryFirstSessionStart(runtime::ServiceRegistry &registry)
{
    return
        [&registry] { return firstSessionStartIn(registry.tryFind<database::TavroloDatabase>()); };
}

widget_spec::TavroloTimeRange allTimeSince(const common::DateTime &first)
{
    // The range begins at local midnight of the first session's day: a first session at 17:40 on 5
    // March gives 00:00 on 5 March. The end stays open, so later sessions fall inside it.
    const common::DateTime local = first.toLocal();
    return {.start = common::DateTime::local(local.year(), local.month(), local.day()),
            .end = std::nullopt,
            .type = widget_spec::TavroloTimeRangeQuickSelection::AllTime};
}

ExplorerSessionQueryService::ExplorerSessionQueryService(runtime::ServiceRegistry &registry,
                                                         ExplorerMetricQuery metricQuery,
                                                         QObject *parent,
                                                         FirstStoredSessionStart firstSession)
    : QObject(parent)
    , m_registry(registry)
    , m_metricQuery(std::move(metricQuery))
    , m_timeRange(initialTimeRange())
    , m_firstSession(firstSession ? std::move(firstSession) : registryFirstSessionStart(registry))
{
    // QCoro tasks start running at once, so m_metricsProvider is already looked up when startLoad
    // builds its first request. If the catalogue still has to load, that first request goes out
    // without its columns and initializeProvider follows up later.
    runtime::fireAndForget(initializeProvider(), QStringLiteral("explorer metrics provider"));
    startLoad();
    // Without a registered database there is no watch, and the list reloads only on calls to this
    // service.
    if (const auto database = registry.tryFind<database::TavroloDatabase>()) {
        m_sessionWrites =
            new database::TableWatch(*database, {QStringLiteral("training_sessions")}, this);
        // Its first notice is the load just started.
        m_sessionWrites->start();
        // The metric cache drops its rows only a moment after a write: the reload a write asks
        // for reads past it, or it would list the rows from before the write.
        connect(m_sessionWrites, &database::TableWatch::changed, this, [this] {
            m_readPastCache = true;
            startLoad();
        });
    }
}

ExplorerSessionQueryService::~ExplorerSessionQueryService()
{
    // The flag is set before the round ends, so whatever wakes up on the round's signal already
    // finds the service disposed.
    m_disposed = true;
    endRound();
}

// Does what the destructor does while the object lives on: pending coroutines stop at their next
// check, new loads return at once and changed is no longer emitted.
void ExplorerSessionQueryService::dispose()
{
    m_disposed = true;
    endRound();
}

void ExplorerSessionQueryService::endRound()
{
    // m_round is emptied before the signal goes out, so code that runs on it finds no round, and a
    // second call does nothing.
    if (auto round = std::exchange(m_round, nullptr))
        round->set(true);
}

void ExplorerSessionQueryService::notify()
{
    if (!m_disposed)
        emit changed();
}

QCoro::Task<void> ExplorerSessionQueryService::initializeProvider()
{
    m_metricsProvider = m_registry.tryFind<metric_query_engine::QueryableMetricsProvider>();
    const auto provider = m_metricsProvider;
    if (!provider || provider->isLoaded())
        co_return;
    // The service can be destroyed while the catalogue loads. The local provider keeps the call
    // independent of members, and self tells afterwards whether they may be read.
    QPointer<ExplorerSessionQueryService> self(this);
    try {
        co_await provider->initialize();
    } catch (...) {
        queryLog().error(QStringLiteral("Error initializing metrics provider"),
                         runtime::errorMessage());
    }
    // The default columns follow the catalogue: they are read and shown once it has come.
    if (self && !self->m_disposed) {
        // Columns the user picked do not depend on the catalogue, so listeners only need to
        // redraw. Default columns do, so their values have to be queried. This also runs after a
        // failed initialisation.
        if (self->m_columnsCustomised)
            self->notify();
        else
            self->startLoad();
    }
}

QStringList ExplorerSessionQueryService::selectedVariables() const
{
    QStringList variables;
    for (const auto &metric : m_selectedMetrics)
        variables << metric.variable;
    return variables;
}

// Picked columns come first. If the user cleared them all, the list stays empty; otherwise the
// first five training metrics of the catalogue stand in, or none while it is not loaded.
QStringList ExplorerSessionQueryService::selectedColumns() const
{
    QStringList columns;
    if (!m_selectedMetrics.empty()) {
        for (const auto &metric : m_selectedMetrics)
            columns << withoutTrainingPrefix(metric.variable);
        return columns;
    }
    if (m_columnsCustomised)
        return columns;
    const auto available = getAvailableTrainingMetrics();
    for (std::size_t i = 0; i < available.size() && i < 5; ++i)
        columns << withoutTrainingPrefix(available[i].variable);
    return columns;
}

// Empty until the provider exists and has loaded, which callers must treat as "not known yet".
std::vector<metric_query::TavroloQuerableMetric>
ExplorerSessionQueryService::getAvailableTrainingMetrics() const
{
    std::vector<metric_query::TavroloQuerableMetric> metrics;
    if (!m_metricsProvider || !m_metricsProvider->isLoaded())
        return metrics;
    for (const auto &metric : m_metricsProvider->availableMetrics()) {
        if (metric.variable.startsWith(kTrainingPrefix))
            metrics.push_back(metric);
    }
    if (!metrics.empty())
        return metrics;
    // The availability is judged once at start: on a first start it lists no training metric
    // however many sessions are stored since, and then the whole catalogue stands in.
    for (const auto &metric : m_metricsProvider->allMetrics()) {
        if (metric.variable.startsWith(kTrainingPrefix))
            metrics.push_back(metric);
    }
    return metrics;
}

void ExplorerSessionQueryService::updateSelectedColumns(const QStringList &columns)
{
    m_selectedMetrics.clear();
    // Set even for an empty list: this is what tells "no columns wanted" from "nothing chosen yet"
    // in selectedColumns and loadParameters.
    m_columnsCustomised = true;
    for (const auto &column : columns) {
        // A name with a dot is taken as complete; "distance" becomes "training.distance".
        // loadParameters uses just the variable, and the other fields are neutral fillers.
        m_selectedMetrics.push_back(metric_query::TavroloQuerableMetric{
            .variable = column.contains(QLatin1Char('.')) ? column : kTrainingPrefix + column,
            .description = column,
            .isIntraDay = false,
            .kind = metric_query::MetricKind::Measure,
            .supportedIntegrations = {},
            .childMetrics = {},
            .producedByTavrolo = false,
            .unit = metric_query::MetricUnit::None,
        });
    }
    startLoad();
}

void ExplorerSessionQueryService::startLoad()
{
    runtime::fireAndForget(loadTrainingSessionsWithMetricQuery(),
                           QStringLiteral("explorer session list"));
}

// At most one round runs at a time. A call that arrives during one finishes when that round ends,
// so awaiting it also covers the reload it asked for.
QCoro::Task<void> ExplorerSessionQueryService::loadTrainingSessionsWithMetricQuery()
{
    if (m_disposed)
        co_return;
    if (m_isLoading()) {
        // Remembered, not dropped: the running load runs again with the newest settings.
        m_reloadPending = true;
        // The local copy keeps the round alive while this coroutine waits, since its owner clears
        // m_round as it ends. A round that has already ended is not waited for, because its signal
        // would not come again.
        const auto round = m_round;
        if (round && !round->value())
            co_await qCoro(round.get(), &runtime::RxNotifier::changed);
        co_return;
    }
    // The value is false while the round runs and true once it has finished or been cut off by
    // endRound.
    m_round = std::make_shared<LoadRound>(false);
    co_await runLoads(m_round);
}

QCoro::Task<void> ExplorerSessionQueryService::runLoads(std::shared_ptr<LoadRound> round)
{
    QPointer<ExplorerSessionQueryService> self(this);
    m_isLoading.set(true);
    notify();
    do {
        // Cleared before the load, not after it: a request that arrives while loadOnce is
        // suspended sets it again and causes another pass.
        m_reloadPending = false;
        co_await loadOnce();
        // self has to be tested first, as m_disposed is itself a member. A cut-off round leaves
        // without a notice; endRound has already woken those who waited.
        if (!self || m_disposed || round->value())
            co_return;
    } while (m_reloadPending);
    m_isLoading.set(false);
    notify();
    // The notice above may lead a listener to start a new load, which sets a new round. That one
    // must not be cleared here.
    if (m_round == round)
        m_round = nullptr;
    round->set(true);
}

// Builds the request from the current columns, filters and range, so it must run after any change
// to m_timeRange. Picking only "training.distance" asks for "training.id", "training.start_time",
// "training.distance" and "tags".
metric_query::MetricQueryParameters ExplorerSessionQueryService::loadParameters() const
{
    QStringList variables;
    if (!m_selectedMetrics.empty() || m_columnsCustomised) {
        variables = selectedVariables();
    } else {
        variables = {QStringLiteral("training.id"),
                     QStringLiteral("training.start_time"),
                     QStringLiteral("training.type"),
                     QStringLiteral("training.distance"),
                     QStringLiteral("training.duration"),
                     QStringLiteral("training.hr_average")};
        // The columns shown by default come from the catalogue: each is read too, or it
        // would stand empty ("calories").
        for (const auto &column : selectedColumns()) {
            const QString variable =
                column.contains(QLatin1Char('.')) ? column : kTrainingPrefix + column;
            if (!variables.contains(variable))
                variables << variable;
        }
    }
    // These are read even when not shown: the start time drives the sort, and the id is how the
    // tag methods find a row. Start goes in first, so the id ends up in front of it.
    if (!variables.contains(QStringLiteral("training.start_time")))
        variables.prepend(QStringLiteral("training.start_time"));
    if (!variables.contains(QStringLiteral("training.id")))
        variables.prepend(QStringLiteral("training.id"));
    // A prefixed name such as "training.tags" also counts, since normalizeExplorerRow shortens it
    // to "tags".
    const bool hasTags = std::any_of(variables.begin(), variables.end(), [](const QString &v) {
        return v == kTags || v.endsWith(QLatin1String(".tags"));
    });
    if (!hasTags)
        variables << kTags;
    const auto range = m_timeRange.toDateTimeRange();
    metric_query::MetricQueryParameters parameters{
        .metrics = variables,
        .range = {range.start, range.end},
        .filters = m_filters.empty() ? std::nullopt : std::optional(m_filters),
        .performDateCombining = false,
        .rollupType = std::nullopt,
        .rollupTimeframe = std::nullopt,
        .limit = std::nullopt,
        .orderBy = QStringLiteral("start_time"),
        .orderDirection = metric_query::OrderType::Descending,
        .expandSamples = true,
        .groupBy = std::nullopt,
        .bypassCache = false,
    };
    return parameters;
}

// One pass from request to stored list. An exception is logged and goes no further, so the round
// still ends normally, and a failed query leaves the earlier sessions in place.
QCoro::Task<void> ExplorerSessionQueryService::loadOnce()
{
    QPointer<ExplorerSessionQueryService> self(this);
    try {
        // The provider may have been registered after the service was made, so a load without one
        // looks again.
        if (!m_metricsProvider) {
            co_await initializeProvider();
            if (!self || m_disposed)
                co_return;
        }
        // Comes before loadParameters, which reads m_timeRange.
        if (isAllTimeWithoutStart(m_timeRange)) {
            co_await startAllTimeAtTheFirstSession();
            if (!self || m_disposed)
                co_return;
        }
        auto parameters = loadParameters();
        // The request to skip the cache is used up by this one query. A write reported while the
        // query runs sets the flag anew, for the pass after it.
        parameters.bypassCache = std::exchange(m_readPastCache, false);
        // The copy lives in the coroutine's frame, so the function and what it captured survive
        // even if the service is destroyed during the query.
        const auto query = m_metricQuery;
        Rows rows = co_await query(std::move(parameters));
        if (!self || m_disposed)
            co_return;
        Rows normalized = co_await runtime::runOnPool(
            m_registry.tryFind<runtime::WorkerPool>(), &normalizedNewestFirst, std::move(rows));
        if (!self || m_disposed)
            co_return;
        // Read before the rows are moved away on the next line.
        const bool empty = normalized.empty();
        m_sessions.set(std::move(normalized));
        // An empty opening range would tell a user whose sessions are older that none are
        // stored: the list turns to all of them instead.
        if (empty && !m_rangeChosen && m_firstSession) {
            const auto first = co_await m_firstSession();
            if (!self || m_disposed)
                co_return;
            if (first && !m_rangeChosen) {
                m_timeRange = allTimeSince(*first);
                m_reloadPending = true;
            }
        }
    } catch (...) {
        logFailure(QueryFailure::Load);
    }
}

QCoro::Task<void> ExplorerSessionQueryService::startAllTimeAtTheFirstSession()
{
    QPointer<ExplorerSessionQueryService> self(this);
    const auto lookup = m_firstSession;
    const auto first = lookup ? co_await lookup() : std::nullopt;
    // The range is tested again because setTimeRange may have replaced it during the lookup, and
    // that choice must not be overwritten. If no first session is found, the load goes on with the
    // open start.
    if (!self || m_disposed || !first || !isAllTimeWithoutStart(m_timeRange))
        co_return;
    m_timeRange = allTimeSince(*first);
}

void ExplorerSessionQueryService::setTimeRange(const widget_spec::TavroloTimeRange &range)
{
    // Set before the early returns: choosing the range already shown is still a choice, and from
    // then on the service no longer replaces the range because the list is empty.
    m_rangeChosen = true;
    if (range == m_timeRange)
        return;
    // "All Time" chosen again keeps the start it was given.
    if (isAllTimeWithoutStart(range) && m_timeRange.type == range.type && m_timeRange.start)
        return;
    m_timeRange = range;
    startLoad();
}

void ExplorerSessionQueryService::updateFilters(std::vector<TavroloFilter> filters)
{
    // Compared before m_filters is overwritten. Filters that differ only in their ids are stored
    // but start no load.
    const bool changedRequest = !sameFilters(filters, m_filters);
    // The text is taken before the filters are moved away. Handing this same text to
    // setFilterQuery afterwards starts no second load.
    m_filterQuery = explorerFilterText(filters);
    m_filters = std::move(filters);
    if (changedRequest)
        startLoad();
}

void ExplorerSessionQueryService::setFilterQuery(const QString &text)
{
    if (text == m_filterQuery)
        return;
    m_filterQuery = text;
    startLoad();
}

// Changes only the list held here. An unknown session or a tag that is already present leaves the
// rows as they are, though listeners are still notified.
void ExplorerSessionQueryService::addTagToSession(const QString &sessionId, const Row &tag)
{
    try {
        const int index = rowIndexOf(m_sessions(), sessionId);
        if (index >= 0) {
            const Row &row = m_sessions()[std::size_t(index)];
            ValueList objects = listOf(row, kTagObjects);
            ValueList labels = listOf(row, kTags);
            const auto tagId = textOf(tag.find(u"id"));
            // Tags are compared by id, not by label, so two tags with the same name can both be
            // attached. Two tags without an id count as the same one.
            const bool present = std::any_of(objects.begin(), objects.end(), [&](const Value &o) {
                return o.isMap() && textOf(o.toMap().find(u"id")) == tagId;
            });
            if (!present) {
                // A tag without a label is still kept as an object, so the two lists can differ in
                // length and must not be matched by index.
                if (const auto label = tagLabel(tag))
                    labels.emplace_back(*label);
                objects.emplace_back(tag);
                m_sessions.update([&](Rows &rows) {
                    Row &changedRow = rows[std::size_t(index)];
                    changedRow.set(kTags, Value(std::move(labels)));
                    changedRow.set(kTagObjects, Value(std::move(objects)));
                });
            }
        }
        notify();
    } catch (...) {
        logFailure(QueryFailure::AddTag);
    }
}

void ExplorerSessionQueryService::removeTagFromSessionList(const QString &sessionId,
                                                           const QString &tagId)
{
    try {
        const int index = rowIndexOf(m_sessions(), sessionId);
        if (index >= 0) {
            ValueList kept;
            ValueList labels;
            // The labels are rebuilt from the tags that remain, not searched for the removed text,
            // so another tag with the same label keeps its own. With the tags "Race" and "Long",
            // removing the second leaves the labels as "Race" alone. An entry that is not a map
            // stays in the objects but adds no label.
            for (const auto &object : listOf(m_sessions()[std::size_t(index)], kTagObjects)) {
                if (object.isMap() && textOf(object.toMap().find(u"id")) == tagId)
                    continue;
                kept.push_back(object);
                if (object.isMap()) {
                    if (const auto label = tagLabel(object.toMap()))
                        labels.emplace_back(*label);
                }
            }
            // Runs even when no tag had the given id; the objects are then unchanged, and the
            // labels are written anew from them.
            m_sessions.update([&](Rows &rows) {
                Row &changedRow = rows[std::size_t(index)];
                changedRow.set(kTags, Value(std::move(labels)));
                changedRow.set(kTagObjects, Value(std::move(kept)));
            });
        }
        notify();
    } catch (...) {
        logFailure(QueryFailure::RemoveTag);
    }
}

} // namespace tavrolo::explorer
