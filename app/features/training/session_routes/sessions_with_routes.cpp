/*
 * Loads the sessions of a date range with their position tracks and tags for a map, then narrows
 * them by filters. A select is built from the query, its rows name the sessions whose positions
 * are read from the sample store, rows and tracks are joined into records, tags are attached, and
 * the filter step runs last. The select and the filter step both rely on storedColumnOf(), so a
 * stored column that a filter names is read from SQL and later offered under that filter's
 * variable. Failures of the select or the sample read are logged here and become empty results.
 */
#include "features/training/session_routes/sessions_with_routes.h"

#include "core/metric_query/apply_filter.h"
#include "data/database/field_traits.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/training_samples_reader.h"
#include "features/training/session_routes/session_tags.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QStringList>

#include <set>

namespace tavrolo::session_routes {

namespace {

using training::ColumnValueType;
using Json = nlohmann::ordered_json;

// These columns fill the fixed members of a record. They stand first in the select, and recordOf()
// treats each column after them as extra data, so an entry added here also needs its own line in
// recordOf() or its value is lost.
const SelectedColumn baseColumns[] = {
    {QStringLiteral("id"), ColumnValueType::Text},
    {QStringLiteral("start_time"), ColumnValueType::DateTime},
    {QStringLiteral("end_time"), ColumnValueType::DateTime},
    {QStringLiteral("type"), ColumnValueType::Text},
    {QStringLiteral("integration"), ColumnValueType::Text},
    {QStringLiteral("total_distance"), ColumnValueType::Real},
    {QStringLiteral("duration_seconds"), ColumnValueType::Integer},
};

constexpr int baseColumnCount = static_cast<int>(std::size(baseColumns));

// Matches the bare field name or a dotted path ending in it: for "type", both "type" and
// "x.training.type" match, while "subtype" does not, because the dot is part of the suffix.
bool isFieldFilter(const widget_spec::TavroloFilter &filter, QLatin1StringView field)
{
    return filter.metric == field || filter.metric.endsWith(u'.' + QString(field));
}

QString valueText(const widget_spec::Json &value)
{
    // dump() would keep the JSON quotes around a string, so text is taken out directly; other
    // values use their JSON spelling, so the number 12 becomes "12".
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

// LIKE wildcards in a value are matched as themselves.
QString likeContains(const QString &text)
{
    QString escaped = text;
    // The backslash goes first: done later, it would double the backslashes just put before % and
    // _. The text 50%_a ends up as %50\%\_a%, which finds the literal 50%_a anywhere in a value.
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

// A filter's variable names a stored column of "training_sessions"; calculated variables and
// sample series have none and are left to the filter step.
const training::VariableColumn *storedColumnOf(const widget_spec::TavroloFilter &filter)
{
    const training::VariableColumn *entry =
        training::variableColumn(training::lastPartOf(filter.metric));
    // An unknown variable, a calculated one and one whose column lies outside "training_sessions"
    // give nullptr, and the callers skip such filters because the select has no column to read for
    // them.
    if (!entry || entry->calculated
        || !training::isTrainingSessionColumn(QLatin1String(entry->column))) {
        return nullptr;
    }
    return entry;
}

// The base columns come first, then one entry per further stored column, in filter order. The
// names come from the column mapping and not from the filter's text, because buildRouteStatement()
// puts them into the SQL, where a placeholder can't stand for a column.
std::vector<SelectedColumn> selectedColumns(const Filters &filters)
{
    std::vector<SelectedColumn> columns(std::begin(baseColumns), std::end(baseColumns));
    for (const widget_spec::TavroloFilter &filter : filters) {
        const training::VariableColumn *entry = storedColumnOf(filter);
        if (!entry) {
            continue;
        }
        const QString column = QString::fromLatin1(entry->column);
        const bool known = std::any_of(
            columns.begin(), columns.end(), [&](const auto &c) { return c.name == column; });
        if (!known) {
            columns.push_back({column, entry->type});
        }
    }
    return columns;
}

// Only equality filters narrow in SQL: the filter step still applies every filter, so the
// SQL part may keep too much but never too little. Each value gets its own placeholder.
void addTypeClauses(const Filters &filters,
                    QStringList &lines,
                    std::vector<database::SqlValue> &args)
{
    for (const widget_spec::TavroloFilter &filter : filters) {
        if (!isFieldFilter(filter, QLatin1StringView("type"))
            || filter.comparison != widget_spec::QuerableItemFilterComparison::Equal
            || filter.values.empty()) {
            continue;
        }
        QStringList alternatives;
        // Values of one filter are alternatives, while separate filters must each hold. The values
        // run and ride give AND (ts.type LIKE ? ESCAPE '\' OR ts.type LIKE ? ESCAPE '\') with the
        // arguments %run% and %ride%, appended in the order of their placeholders.
        for (const auto &value : filter.values) {
            alternatives << QStringLiteral("ts.type LIKE ? ESCAPE '\\'");
            args.emplace_back(likeContains(valueText(value)));
        }
        lines << QStringLiteral("AND (") + alternatives.join(QStringLiteral(" OR ")) + u')';
    }
}

// Equal integration filters together keep rows of any of their integrations.
void addIntegrationClause(const Filters &filters,
                          QStringList &lines,
                          std::vector<database::SqlValue> &args)
{
    QStringList placeholders;
    for (const widget_spec::TavroloFilter &filter : filters) {
        if (!isFieldFilter(filter, QLatin1StringView("integration"))
            || filter.comparison != widget_spec::QuerableItemFilterComparison::Equal) {
            continue;
        }
        for (const auto &value : filter.values) {
            if (value.is_string()) {
                placeholders << QStringLiteral("?");
                args.emplace_back(valueText(value));
            }
        }
    }
    // Without placeholders no line is added, so the rows of every integration stay in.
    if (!placeholders.isEmpty()) {
        lines << QStringLiteral("AND ts.integration IN (") + placeholders.join(QStringLiteral(", "))
                     + u')';
    }
}

// Turns a raw database value into a filter value of the column's declared type. NULL becomes a
// null Value, which recordOf() leaves out of the extra data.
metric_query::Value readValue(const database::SqlValue &value, const SelectedColumn &column)
{
    if (database::isNull(value)) {
        return {};
    }
    const QByteArray name = column.name.toUtf8();
    switch (column.type) {
    case ColumnValueType::Integer:
        return database::FieldTraits<std::int64_t>::fromSql(value, name.constData());
    case ColumnValueType::Real:
        return database::FieldTraits<double>::fromSql(value, name.constData());
    case ColumnValueType::DateTime:
        return database::FieldTraits<common::DateTime>::fromSql(value, name.constData());
    case ColumnValueType::Boolean:
        return database::FieldTraits<bool>::fromSql(value, name.constData());
    case ColumnValueType::Text:
        break;
    }
    return database::FieldTraits<QString>::fromSql(value, name.constData());
}

template<typename T>
T required(const database::ResultRow &row, const char *column)
{
    return database::FieldTraits<T>::fromSql(row.value(QLatin1String(column)), column);
}

// NULL is tested before the conversion, so a session without a distance or duration yields nullopt
// and not a zero.
template<typename T>
std::optional<T> optional(const database::ResultRow &row, const char *column)
{
    const database::SqlValue &value = row.value(QLatin1String(column));
    if (database::isNull(value)) {
        return std::nullopt;
    }
    return database::FieldTraits<T>::fromSql(value, column);
}

TrainingSessionWithRoute
recordOf(const database::ResultRow &row, const std::vector<SelectedColumn> &columns, Track track)
{
    TrainingSessionWithRoute record;
    record.id = required<QString>(row, "id");
    record.type = required<QString>(row, "type");
    record.integration = required<QString>(row, "integration");
    record.startTime = required<common::DateTime>(row, "start_time");
    record.endTime = required<common::DateTime>(row, "end_time");
    record.totalDistance = optional<double>(row, "total_distance");
    record.durationSeconds = optional<std::int64_t>(row, "duration_seconds");
    // Starts behind the base columns, which were read by name above. With seven base columns and
    // one filtered extra column, the loop runs once, for index 7.
    for (std::size_t i = baseColumnCount; i < columns.size(); ++i) {
        metric_query::Value value = readValue(row.value(columns[i].name), columns[i]);
        if (!value.isNull()) {
            record.extraData.emplace_back(columns[i].name, std::move(value));
        }
    }
    // The track has to be in place before the hash is made, because startPosition() reads it from
    // routePoints; in the other order the hash would fall back to the session id.
    record.routePoints.emplace_back(record.id, std::move(track));
    record.routeHash = routeHashFor(record.id, record.startPosition());
    return record;
}

// The map a filter reads, with each filtered variable's own key beside the one the column
// is reported under: columns shared by several variables ("polar_cardio_load") would
// otherwise hide the other names from the filter.
metric_query::Row filterableMapFor(const TrainingSessionWithRoute &session, const Filters &filters)
{
    metric_query::Row row = session.toFilterableMap();
    const QString prefix = session.integration + QStringLiteral(".training.");
    for (const widget_spec::TavroloFilter &filter : filters) {
        const training::VariableColumn *entry = storedColumnOf(filter);
        if (!entry) {
            continue;
        }
        const QString column = QString::fromLatin1(entry->column);
        for (const auto &[name, value] : session.extraData) {
            if (name == column) {
                row.set(prefix + QString::fromLatin1(entry->metric), value);
            }
        }
    }
    return row;
}

void logError(const QString &prefix, const std::exception_ptr &error)
{
    const runtime::ErrorDescription description = runtime::describeError(error);
    logging::getLogger().error(prefix + description.message, description.message);
}

} // namespace

// The placeholders are positional, so each value must be appended in the order its ? appears in
// the text: start, end, type patterns, integrations, limit. A clause added between two others has
// to append its values at the same point.
RouteStatement buildRouteStatement(const RouteQuery &query)
{
    const Filters &filters = query.filters;
    RouteStatement statement;
    statement.columns = selectedColumns(filters);
    QStringList selected;
    for (const SelectedColumn &column : statement.columns) {
        selected << QStringLiteral("ts.") + column.name;
    }
    // The join drops sessions without sub-session rows but repeats a session for each one it has.
    // DISTINCT folds the repeats together, as the selected columns all come from ts, so a session
    // with three sub-sessions comes back as one row. BETWEEN includes both ends of the range.
    QStringList lines = {
        QStringLiteral("SELECT DISTINCT ") + selected.join(QStringLiteral(", ")),
        QStringLiteral("FROM training_sessions ts"),
        QStringLiteral("INNER JOIN training_session_sessions tss ON tss.session_id = ts.id"),
        QStringLiteral("WHERE ts.start_time BETWEEN ? AND ?"),
    };
    statement.args = {database::FieldTraits<common::DateTime>::toSql(query.start),
                      database::FieldTraits<common::DateTime>::toSql(query.end)};
    addTypeClauses(filters, lines, statement.args);
    addIntegrationClause(filters, lines, statement.args);
    lines << QStringLiteral("ORDER BY ts.start_time DESC");
    // The limit applies to the newest rows before tracks are looked up and the filter step runs,
    // so a limit of 50 can give fewer than 50 sessions.
    if (query.limit) {
        lines << QStringLiteral("LIMIT ?");
        statement.args.emplace_back(static_cast<std::int64_t>(*query.limit));
    }
    statement.sql = lines.join(u'\n');
    return statement;
}

QCoro::Task<QHash<QString, Track>> fetchPositionsBySession(runtime::ServiceRegistry &registry,
                                                           QSet<QString> ids)
{
    QHash<QString, Track> tracks;
    if (ids.isEmpty() || !registry.isRegistered<samplestore::AbstractDuckDbService>()) {
        co_return tracks;
    }
    try {
        const auto store = registry.find<samplestore::AbstractDuckDbService>();
        if (!store->isInitialized()) {
            co_return tracks;
        }
        // g++ 12 miscompiles braced temporaries inside a co_await expression.
        std::set<samplestore::SampleColumn> columns;
        columns.insert(samplestore::SampleColumn::Position);
        const std::vector<samplestore::SessionSamples> answer =
            co_await samplestore::getSessionSamplesFromDuckDB(
                store, QStringList(ids.begin(), ids.end()), std::move(columns));
        for (const samplestore::SessionSamples &session : answer) {
            const auto &positions = session.samples.positionSamples.values;
            if (positions.empty()) {
                continue;
            }
            Track track;
            track.reserve(positions.size());
            for (const samplestore::GeoPoint &point : positions) {
                track.push_back({point.latitude, point.longitude});
            }
            tracks.emplace(session.sessionId, std::move(track));
        }
    } catch (...) {
        logError(QStringLiteral("Error fetching position samples for map: "),
                 std::current_exception());
        // Tracks gathered before the failure are dropped too, so the caller gets the whole answer
        // or none of it.
        tracks.clear();
    }
    co_return tracks;
}

QCoro::Task<std::vector<TrainingSessionWithRoute>> querySessionsWithRoutes(
    database::TavroloDatabase &database, runtime::ServiceRegistry &registry, RouteQuery query)
{
    std::vector<TrainingSessionWithRoute> records;
    try {
        RouteStatement statement = buildRouteStatement(query);
        // Only the arguments are moved out of the statement; its columns are still needed by
        // recordOf() to read the rows.
        const database::ResultRows rows =
            co_await database.customSelect(statement.sql, std::move(statement.args));
        QSet<QString> ids;
        for (const database::ResultRow &row : rows) {
            ids.insert(required<QString>(row, "id"));
        }
        QHash<QString, Track> tracks = co_await fetchPositionsBySession(registry, ids);
        // Going through the rows again, and not through the hash, keeps the newest-first order of
        // the select, as a QHash has no order of its own. If reading the samples failed, the hash
        // is empty and so is the result.
        for (const database::ResultRow &row : rows) {
            const auto track = tracks.find(required<QString>(row, "id"));
            if (track != tracks.end()) {
                records.push_back(recordOf(row, statement.columns, track.value()));
            }
        }
    } catch (...) {
        logError(QStringLiteral("Error querying sessions with routes: "), std::current_exception());
        records.clear();
    }
    co_return records;
}

std::vector<TrainingSessionWithRoute>
applyRouteFilters(std::vector<TrainingSessionWithRoute> sessions, const Filters &filters)
{
    if (filters.empty()) {
        return sessions;
    }
    // Each session is turned into a flat row for the filter code. What comes back is used just for
    // its ids, so the records are not rebuilt from rows and keep their order, tracks and tags.
    metric_query::Rows maps;
    maps.reserve(sessions.size());
    for (const TrainingSessionWithRoute &session : sessions) {
        maps.push_back(filterableMapFor(session, filters));
    }
    QSet<QString> kept;
    for (const metric_query::Row &row :
         metric_query::applyFiltersToMaps(std::move(maps), filters)) {
        kept.insert(row.value(u"id").toText());
    }
    std::erase_if(sessions, [&](const auto &session) { return !kept.contains(session.id); });
    return sessions;
}

QCoro::Task<std::vector<TrainingSessionWithRoute>> getSessionsWithRoutesForMap(
    database::TavroloDatabase &database, runtime::ServiceRegistry &registry, RouteQuery query)
{
    std::vector<TrainingSessionWithRoute> sessions =
        co_await querySessionsWithRoutes(database, registry, query);
    // If the tags can't be read, the sessions come back without them and the filters still run, so
    // tag filters then find no tags.
    sessions = co_await fetchTagsForRouteSessions(database, std::move(sessions));
    // Tags are attached first so that tag filters see them.
    try {
        co_return applyRouteFilters(std::move(sessions), query.filters);
    } catch (...) {
        logError(QStringLiteral("Error querying sessions with routes: "), std::current_exception());
    }
    // Reached after a failed filter step: the map then gets no sessions instead of unfiltered
    // ones.
    co_return {};
}

} // namespace tavrolo::session_routes
