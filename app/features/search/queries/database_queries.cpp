/*
 * Builds one SELECT per provider table and turns its rows into search results. The LIKE patterns
 * become OR-joined terms and the tags become spans of time or days. For sleep and Oura activity
 * matchedOrSpanned joins the two, adds order and page, and hands the statement to selectedResults;
 * training adds a look-up by tag assignment. Polar activity differs: there a tag's days narrow the
 * id match instead of widening it. Placeholders are positional, so code that joins SQL text must
 * append the arguments in the same order.
 */
#include "features/search/queries/database_queries.h"

#include "data/database/query.h"
#include "data/database/schema_sql.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"

#include <stdexcept>

namespace tavrolo::global_search {

using database::OrderTerm;
using database::Query;
using database::SqlValue;
using database::Where;

namespace {

/// A declared column of D, quoted with its table; an undeclared name is a programming error.
template<database::TableDefinition D>
QString columnOf(const char *name)
{
    const QString column = QString::fromLatin1(name);
    const auto &names = database::columnSqlNames<D>();
    // Column names enter the statement as text, not as arguments, so a misspelt one stops here
    // before any SQL is built with it.
    if (std::find(names.begin(), names.end(), column) == names.end())
        throw std::logic_error("undeclared search column");
    return database::quoteIdentifier(QString::fromLatin1(D::tableName)) + u'.'
           + database::quoteIdentifier(column);
}

/// Any of the columns LIKE any of the patterns; empty without patterns.
Where likeAny(const QStringList &columns, const QStringList &patterns)
{
    // The loops add one argument for each term in the same step, which keeps placeholders and
    // arguments in line. Two columns and three patterns give six terms and six arguments, the
    // first pattern filling the first two placeholders.
    Where where;
    QStringList terms;
    for (const QString &pattern : patterns) {
        for (const QString &column : columns) {
            terms << column + QStringLiteral(" LIKE ? ESCAPE '\\'");
            where.args.emplace_back(pattern);
        }
    }
    // The parentheses hold the OR group together when queryPolar puts an AND in front of it.
    if (!terms.isEmpty())
        where.sql = u'(' + terms.join(QStringLiteral(" OR ")) + u')';
    return where;
}

/// The column lies within one of the spans: all spans are one JSON parameter of [low, high]
/// pairs, so a thousand tags cost one placeholder, not a thousand terms. The subquery reads
/// the table once for all rows (a correlated test would run once per row). `upperOpen` makes
/// a span end before its high bound.
template<database::TableDefinition D>
Where withinAnySpan(const char *columnName, const Json &spans, bool upperOpen)
{
    // With no spans the part stays empty, so anyOf leaves it out and queryPolar lets the id test
    // stand alone. An IN over an empty list would instead be a condition that no row meets.
    if (spans.empty())
        return {};
    const QString column = database::quoteIdentifier(QString::fromLatin1(columnName));
    const QString inner = QStringLiteral("spanned.") + column;
    // IN asks only for membership, so a row inside two overlapping spans still comes back once,
    // where a plain join would repeat it. The bounds keep their JSON type, so the spans must have
    // the form the column stores: day texts for sleep, epoch seconds for activity.
    return {columnOf<D>(columnName)
                + QStringLiteral(" IN (WITH span AS MATERIALIZED (SELECT "
                                 "json_extract(value, '$[0]') AS low, "
                                 "json_extract(value, '$[1]') AS high FROM "
                                 "json_each(?)) SELECT ")
                + inner + QStringLiteral(" FROM ")
                + database::quoteIdentifier(QString::fromLatin1(D::tableName))
                + QStringLiteral(" AS spanned JOIN span ON ") + inner
                + QStringLiteral(" >= span.low AND ") + inner
                + (upperOpen ? QStringLiteral(" < ") : QStringLiteral(" <= "))
                + QStringLiteral("span.high)"),
            {QString::fromStdString(spans.dump())}};
}

/// The tags' time spans, for those with both bounds.
Json timeSpans(const std::vector<TagMatch> &tags)
{
    Json spans = Json::array();
    // A tag that lacks a bound gives no span, but TrainingQuery::query can still find its session
    // through the tag's id.
    for (const TagMatch &tag : tags)
        if (tag.startTime && tag.endTime)
            spans.push_back(Json::array({*tag.startTime, *tag.endTime}));
    return spans;
}

// Both day span builders go through this function, so the text spans and the instant spans of one
// tag cover the same local days.
common::DateTime localDay(std::int64_t seconds)
{
    return common::DateTime::fromSecondsSinceEpoch(seconds).toLocal().startOfDay();
}

/// The tags' days as "yyyy-MM-dd" texts, first and last day included.
Json dayTextSpans(const std::vector<TagMatch> &tags)
{
    Json spans = Json::array();
    for (const TagMatch &tag : tags) {
        if (!tag.startDay || !tag.endDay)
            continue;
        // ISO day texts have a fixed width and sort as the calendar does, so comparing them as
        // text is enough. A tag from the 3rd to the 5th takes in the nights of the 3rd, 4th and
        // 5th, since the callers leave the upper bound closed.
        spans.push_back(
            Json::array({localDay(*tag.startDay).date().toString(Qt::ISODate).toStdString(),
                         localDay(*tag.endDay).date().toString(Qt::ISODate).toStdString()}));
    }
    return spans;
}

/// The tags' days as instants: from the first day's midnight to the midnight after the last.
Json dayInstantSpans(const std::vector<TagMatch> &tags)
{
    Json spans = Json::array();
    for (const TagMatch &tag : tags) {
        if (!tag.startDay || !tag.endDay)
            continue;
        // The upper bound is a calendar step and not 86400 seconds, because a local day with a
        // clock change is shorter or longer than that. It must be used with `upperOpen`, or a row
        // stamped at the following midnight would count too.
        spans.push_back(
            Json::array({localDay(*tag.startDay).secondsSinceEpoch(),
                         localDay(*tag.endDay).addCalendarDays(1).secondsSinceEpoch()}));
    }
    return spans;
}

// Joins the non-empty parts with OR and moves their arguments over in the same order. If all parts
// are empty the result is empty as well and carries no condition; a single part is taken as it is.
Where anyOf(std::vector<Where> parts)
{
    Where where;
    QStringList terms;
    for (Where &part : parts) {
        if (part.isEmpty())
            continue;
        terms << part.sql;
        std::move(part.args.begin(), part.args.end(), std::back_inserter(where.args));
    }
    if (terms.size() == 1)
        where.sql = terms.constFirst();
    else if (!terms.isEmpty())
        where.sql = u'(' + terms.join(QStringLiteral(" OR ")) + u')';
    return where;
}

Query pagedQuery(Where where, OrderTerm order, const ProviderSearch &search)
{
    Query query{.where = std::move(where), .orderBy = {std::move(order)}};
    // SQLite accepts OFFSET only together with LIMIT, so the offset is passed on only when there
    // is a limit.
    if (search.limit) {
        query.limit = *search.limit;
        query.offset = search.offset;
    }
    return query;
}

OrderTerm newestFirst(const QString &column)
{
    return {column + QStringLiteral(" DESC")};
}

// Gives none for a text that does not parse. Such a night is still a hit, but it has no timestamp
// to sort by.
std::optional<common::DateTime> dayOf(const QString &text)
{
    const auto parsed = common::DateTime::tryParse(text);
    if (!parsed)
        return std::nullopt;
    return parsed->toLocal();
}

// Rounds to one decimal: 27000 seconds give "7.5 h".
QString hoursText(std::int64_t seconds)
{
    return QString::number(static_cast<double>(seconds) / 3600.0, 'f', 1) + QStringLiteral(" h");
}

// The rows the query selects from the table, each as its search result.
template<database::TableDefinition D>
QCoro::Task<std::vector<SearchResult>>
selectedResults(database::TavroloDatabase &database,
                database::Table<D> table,
                Query query,
                SearchResult (*toResult)(const typename D::Row &))
{
    // The database is held by reference across the suspension, so the caller must keep it alive
    // until the task has finished.
    const auto rows = co_await database.select(table, std::move(query));
    std::vector<SearchResult> results;
    results.reserve(rows.size());
    for (const auto &row : rows)
        results.push_back(toResult(row));
    co_return results;
}

/// The rows of D whose `columns` match a pattern or whose `spanColumn` lies within one of the
/// spans, newest first by that column, each as its search result.
template<database::TableDefinition D>
QCoro::Task<std::vector<SearchResult>>
matchedOrSpanned(database::TavroloDatabase &database,
                 SearchResult (*toResult)(const typename D::Row &),
                 std::initializer_list<const char *> columns,
                 const ProviderSearch &search,
                 const char *spanColumn,
                 const Json &spans,
                 bool upperOpen)
{
    // This function is not a coroutine on purpose of lifetime: `search`, `spans` and `columns` are
    // references to the caller's locals and temporaries, and they are used up before the task is
    // returned. Made into a coroutine, it could read them after they are gone.
    QStringList matched;
    for (const char *column : columns)
        matched << columnOf<D>(column);
    std::vector<Where> parts;
    parts.push_back(likeAny(matched, search.patterns));
    parts.push_back(withinAnySpan<D>(spanColumn, spans, upperOpen));
    // The span column is also the sort column, so the tag match and the page order rest on the
    // same date.
    Query query = pagedQuery(anyOf(std::move(parts)), newestFirst(columnOf<D>(spanColumn)), search);
    return selectedResults(database, database::Table<D>{}, std::move(query), toResult);
}

/// A night's hit.
SearchResult nightResult(QString id,
                         std::optional<common::DateTime> timestamp,
                         QString preview,
                         std::int64_t minutes,
                         int score,
                         QString integration)
{
    // An unknown day leaves the timestamp empty, while the payload's date, which cannot be empty,
    // falls back to a default DateTime. Test the timestamp to learn whether the day is known.
    return {.id = std::move(id),
            .domain = SearchDomain::sleep,
            .displayName = QStringLiteral("Sleep"),
            .previewText = std::move(preview),
            .data = SleepData{.date = timestamp.value_or(common::DateTime()),
                              .durationMinutes = minutes,
                              .score = score,
                              .integration = std::move(integration)},
            .timestamp = timestamp};
}

/// A day's hit: its steps and calories.
SearchResult dayResult(QString id,
                       const common::DateTime &date,
                       std::int64_t steps,
                       std::int64_t calories,
                       QString integration)
{
    return {.id = std::move(id),
            .domain = SearchDomain::activity,
            .displayName = QStringLiteral("Activity"),
            .previewText = QString::number(steps) + QStringLiteral(" steps") + previewSeparator()
                           + QString::number(calories) + QStringLiteral(" kcal"),
            .data = ActivityData{.date = date,
                                 .calories = calories,
                                 .steps = steps,
                                 .integration = std::move(integration)},
            .timestamp = date};
}

} // namespace

// Walks the pattern once. A backslash takes the next character as it stands, so "%50\%%" gives
// "50%": the outer signs go and the escaped one stays. A backslash at the very end has nothing to
// escape and is kept, and an unescaped "_" is kept as text too.
QString patternText(const QString &pattern)
{
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\\' && i + 1 < pattern.size()) {
            text += pattern.at(++i);
            continue;
        }
        if (c != u'%')
            text += c;
    }
    return text;
}

SearchResult TrainingQuery::toResult(const database::TrainingSessionEntity &row,
                                     const common::DateTime &now)
{
    const common::DateTime timestamp = row.startTime ? row.startTime->toLocal() : now;
    const double distance = row.totalDistance.value_or(0.0);
    const std::int64_t seconds = row.durationSeconds.value_or(0);
    // The division drops the rest, so 3599 seconds show as "59 min". The distance keeps one
    // decimal: 5000 shows as "5000.0m".
    const QString preview = timestamp.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                            + previewSeparator() + QString::number(distance, 'f', 1)
                            + QStringLiteral("m") + previewSeparator()
                            + QString::number(seconds / 60) + QStringLiteral(" min");
    return {.id = row.id,
            .domain = SearchDomain::training,
            .displayName = row.type,
            .previewText = preview,
            .data = TrainingData{.type = row.type,
                                 .distance = distance,
                                 .durationSeconds = seconds,
                                 .integration = row.integration,
                                 .startTime = timestamp},
            .timestamp = timestamp};
}

QCoro::Task<std::vector<SearchResult>> TrainingQuery::query(database::TavroloDatabase &database,
                                                            ProviderSearch search)
{
    using T = database::TrainingSessions;
    std::vector<Where> parts;
    parts.push_back(likeAny({columnOf<T>("id"), columnOf<T>("type")}, search.patterns));
    // The span is closed at both ends, so a session that starts exactly at the tag's end still
    // counts.
    parts.push_back(withinAnySpan<T>("start_time", timeSpans(search.tags), false));
    if (!search.tags.empty()) {
        // The sessions the matching assignments name, read once in the same statement.
        Json ids = Json::array();
        // Every matching tag is listed, also those without time bounds, and the ids travel as one
        // JSON array in a single argument.
        for (const TagMatch &tag : search.tags)
            ids.push_back(tag.id.toStdString());
        using G = database::Tags;
        // Assignments without a session are left out so that the subquery holds no NULL. With one
        // in the list, SQL answers NULL and not false for a session that is not found there.
        parts.push_back({columnOf<T>("id") + QStringLiteral(" IN (SELECT ")
                             + columnOf<G>("session_id") + QStringLiteral(" FROM ")
                             + database::quoteIdentifier(QString::fromLatin1(G::tableName))
                             + QStringLiteral(" WHERE ") + columnOf<G>("session_id")
                             + QStringLiteral(" IS NOT NULL AND ") + columnOf<G>("id")
                             + QStringLiteral(" IN (SELECT value FROM json_each(?)))"),
                         {QString::fromStdString(ids.dump())}});
    }
    Query query =
        pagedQuery(anyOf(std::move(parts)), newestFirst(columnOf<T>("start_time")), search);
    const auto rows = co_await database.select(database::TrainingSessionsTable{}, std::move(query));
    // Read once for the whole page, so all sessions without a start time carry the same instant.
    const common::DateTime now = common::DateTime::now();
    std::vector<SearchResult> results;
    results.reserve(rows.size());
    for (const auto &row : rows)
        results.push_back(toResult(row, now));
    co_return results;
}

SearchResult SleepQuery::toResult(const database::OuraSleep &row)
{
    // Oura durations are in seconds: 27000 shows as "7.5 h" in the preview and is stored as 450
    // minutes.
    return nightResult(row.id,
                       dayOf(row.day),
                       hoursText(row.totalSleepDuration),
                       row.totalSleepDuration / 60,
                       row.sleepScore.value_or(0),
                       QStringLiteral("oura"));
}

SearchResult SleepQuery::toResult(const database::PolarSleep &row)
{
    // Polar stages are already minutes and are added up without conversion: 90, 240 and 110 give
    // 440. The night's date doubles as the hit's id.
    const std::int64_t total = row.deepSleep + row.lightSleep + row.remSleep;
    return nightResult(row.date,
                       dayOf(row.date),
                       QString::number(total) + QStringLiteral(" min"),
                       total,
                       row.sleepScore,
                       QStringLiteral("polar"));
}

QCoro::Task<std::vector<SearchResult>> SleepQuery::queryOura(database::TavroloDatabase &database,
                                                             ProviderSearch search)
{
    // The night's day against the tags' days: a bedtime the evening before still counts.
    return matchedOrSpanned<database::OuraSleeps>(database,
                                                  &toResult,
                                                  {"id", "type", "day"},
                                                  search,
                                                  "day",
                                                  dayTextSpans(search.tags),
                                                  false);
}

QCoro::Task<std::vector<SearchResult>> SleepQuery::queryPolar(database::TavroloDatabase &database,
                                                              ProviderSearch search)
{
    // The date is stored as text, so it can serve the LIKE terms and the day spans alike.
    return matchedOrSpanned<database::PolarSleeps>(database,
                                                   &toResult,
                                                   {"date", "device_id"},
                                                   search,
                                                   "date",
                                                   dayTextSpans(search.tags),
                                                   false);
}

SearchResult ActivityQuery::toResult(const database::OuraActivity &row)
{
    return dayResult(
        row.id, row.day.toLocal(), row.steps, row.totalCalories, QStringLiteral("oura"));
}

SearchResult ActivityQuery::toResult(const database::PolarActivity &row)
{
    // The table's integer id becomes text because hits of all domains share a text id.
    return dayResult(QString::number(row.id),
                     row.date.toLocal(),
                     row.activeSteps,
                     row.calories,
                     QStringLiteral("polar"));
}

QCoro::Task<std::vector<SearchResult>> ActivityQuery::queryOura(database::TavroloDatabase &database,
                                                                ProviderSearch search)
{
    // The day is an instant here, not a text as in the sleep tables, so the tags' days are passed
    // as instants with an open upper bound.
    return matchedOrSpanned<database::OuraActivitySummary>(
        database, &toResult, {"id"}, search, "day", dayInstantSpans(search.tags), true);
}

QCoro::Task<std::vector<SearchResult>>
ActivityQuery::queryPolar(database::TavroloDatabase &database, ProviderSearch search)
{
    using T = database::PolarActivitySummary;
    // The id is cast so that LIKE sees its digits: "%12%" finds 12, 312 and 1204.
    const QString idText =
        QStringLiteral("lower(CAST(") + columnOf<T>("id") + QStringLiteral(" AS TEXT))");
    // The id holds the text of the first pattern, or of any later one that is not empty.
    QStringList idPatterns;
    // A later pattern such as "%%" would match every id and undo the narrowing of the others, so
    // it is dropped. The first is kept even if its text is empty, so an empty search still matches
    // all ids.
    for (qsizetype i = 0; i < search.patterns.size(); ++i)
        if (i == 0 || !patternText(search.patterns.at(i)).isEmpty())
            idPatterns << search.patterns.at(i);
    Where idMatch = likeAny({idText}, idPatterns);
    Where days = withinAnySpan<T>("date", dayInstantSpans(search.tags), true);
    Where where;
    // With both parts present a row must pass both: a tag's days cut the range, then the id must
    // match. The day condition comes first in the text, so its argument must come first too. If
    // one part is empty the other is used alone, and if both are, no condition remains.
    if (!days.isEmpty() && !idMatch.isEmpty()) {
        where.sql = days.sql + QStringLiteral(" AND ") + idMatch.sql;
        where.args = std::move(days.args);
        std::move(idMatch.args.begin(), idMatch.args.end(), std::back_inserter(where.args));
    } else {
        where = days.isEmpty() ? std::move(idMatch) : std::move(days);
    }
    Query query = pagedQuery(std::move(where), newestFirst(columnOf<T>("date")), search);
    co_return co_await selectedResults(
        database, database::PolarActivitySummaryTable{}, std::move(query), &toResult);
}

} // namespace tavrolo::global_search
