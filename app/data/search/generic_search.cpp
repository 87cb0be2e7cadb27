/*
 * Turns a free-text term into dated result maps from five tables of sessions, nights and activity
 * days. The term becomes LIKE patterns, the patterns select tags, and both go to one query per
 * table, so a row is found by its own columns or because it lies within a matching tag's bounds. A
 * last tag query collects the tags of the found sessions and days, which are then attached to the
 * results by local day before sorting. Condition carries each SQL fragment together with its
 * arguments through all these steps, because the placeholders are positional.
 */
#include "data/search/generic_search.h"

#include "common/date_time.h"
#include "common/json_member.h"
#include "data/database/tavrolo_database.h"
#include "data/search/internal/lenient_values.h"
#include "data/search/internal/tag_select.h"
#include "data/search/search_patterns.h"
#include "data/search/tag_matches.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace tavrolo::search {

using internal::integerOf;
using internal::textOf;

using database::ResultRow;
using database::SqlValue;

namespace {

// The backslash named here is the one the search patterns put before a literal wildcard. Each use
// adds one placeholder and so needs exactly one bound argument.
const QString likeTerm = QStringLiteral(" LIKE ? ESCAPE '\\'");

/// A condition text with its bound arguments.
struct Condition
{
    // The number and order of question marks must match args; whoever joins or extends the text
    // has to do the same to the arguments.
    QString sql;
    std::vector<SqlValue> args;
};

// Numbers are taken as seconds since the epoch and moved to local time, and text is parsed as a
// date. Since integerOf answers nothing for text and NULL, the number test can come first; NULL or
// text that does not parse gives no date.
std::optional<common::DateTime> dateTimeOf(const SqlValue &value)
{
    if (const auto seconds = integerOf(value))
        return common::DateTime::fromSecondsSinceEpoch(*seconds).toLocal();
    if (const auto *text = std::get_if<QString>(&value))
        return common::DateTime::tryParse(*text);
    return std::nullopt;
}

Json jsonText(const QString &text)
{
    return text.toStdString();
}

Json jsonDateTime(const std::optional<common::DateTime> &dateTime)
{
    return dateTime ? Json(dateTime->toIso8601String().toStdString()) : Json(nullptr);
}

/// Any of the columns LIKE any of the patterns.
Condition patternCondition(const QStringList &columns, const QStringList &patterns)
{
    // Terms and arguments grow in the same loop to stay aligned: patterns p1 and p2 over columns
    // a, b and c give six terms with the arguments p1, p1, p1, p2, p2, p2.
    Condition condition;
    QStringList terms;
    for (const QString &pattern : patterns) {
        for (const QString &column : columns) {
            terms << column + likeTerm;
            condition.args.emplace_back(pattern);
        }
    }
    // Without any term the condition is the false constant 0, since empty parentheses would not be
    // valid SQL. The parentheses keep the OR chain one unit when other conditions are joined to
    // it.
    condition.sql = terms.isEmpty() ? QStringLiteral("0") : u'(' + terms.join(u" OR ") + u')';
    return condition;
}

using TagRow = TagMatch;

using TagBounds = std::pair<SqlValue, SqlValue> (*)(const TagRow &);

// Keeps the SQL type of a bound inside the JSON parameter, so json_extract hands back a number for
// a number and a text for a text. Any other value becomes JSON null, which is read as NULL and
// matches no row in BETWEEN.
nlohmann::ordered_json spanBound(const SqlValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return text->toStdString();
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto *real = std::get_if<double>(&value))
        return *real;
    return nullptr;
}

/// The column lies within the bounds of any tag. The bounds travel as one JSON parameter and
/// the table is read once for them: a term per tag fails past about a thousand tags
/// ("Expression tree is too large").
Condition tagCondition(const QString &table,
                       const QString &column,
                       const std::vector<TagRow> &tags,
                       TagBounds bounds)
{
    // With no tags the condition is false and binds nothing, which keeps the table from being read
    // for an empty list of spans.
    Condition condition;
    if (tags.empty()) {
        condition.sql = QStringLiteral("0");
        return condition;
    }
    // Each tag becomes one pair, so tags covering 100 to 200 and 500 to 600 travel as
    // [[100,200],[500,600]] in a single argument. A row at 150 or at 600 matches, a row at 300
    // does not.
    nlohmann::ordered_json spans = nlohmann::ordered_json::array();
    for (const TagRow &tag : tags) {
        const auto [low, high] = bounds(tag);
        spans.push_back(nlohmann::ordered_json::array({spanBound(low), spanBound(high)}));
    }
    // The inner query yields the column values that fall in some span, and the outer IN tests
    // membership in that set. Overlapping spans may yield a value twice without repeating the
    // outer row, which a plain join would do. The alias spanned tells the inner table from the
    // outer one of the same name.
    condition.sql = column
                    + QStringLiteral(" IN (WITH span AS MATERIALIZED (SELECT json_extract(value, "
                                     "'$[0]') AS low, json_extract(value, '$[1]') AS high FROM "
                                     "json_each(?)) SELECT spanned.")
                    + column + QStringLiteral(" FROM ") + table
                    + QStringLiteral(" AS spanned JOIN span ON spanned.") + column
                    + QStringLiteral(" BETWEEN span.low AND span.high)");
    condition.args.emplace_back(QString::fromStdString(spans.dump()));
    return condition;
}

// Exact membership with one placeholder per value. An empty list gives the false constant 0, so
// callers may pass lists without checking them first.
Condition inCondition(const QString &column, const QStringList &values)
{
    Condition condition;
    if (values.isEmpty()) {
        condition.sql = QStringLiteral("0");
        return condition;
    }
    QStringList marks;
    for (const QString &value : values) {
        marks << QStringLiteral("?");
        condition.args.emplace_back(value);
    }
    condition.sql = column + QStringLiteral(" IN (") + marks.join(u", ") + u')';
    return condition;
}

// Appends the arguments in the order of the texts, which positional placeholders depend on. The
// joined text has no parentheses of its own, so it has to stand as a whole WHERE clause. At least
// one part is needed, as no parts give an empty text.
Condition anyOf(std::vector<Condition> parts)
{
    Condition condition;
    QStringList terms;
    for (auto &part : parts) {
        terms << part.sql;
        for (auto &arg : part.args)
            condition.args.push_back(std::move(arg));
    }
    condition.sql = terms.join(u" OR ");
    return condition;
}

// The condition is placed behind the joined tag query, so its columns must use the alias t or a.
QCoro::Task<std::vector<TagRow>> selectTags(database::TavroloDatabase &database,
                                            Condition condition)
{
    co_return co_await internal::selectTagMatches(
        database, std::move(condition.sql), std::move(condition.args));
}

/// One searched table: its columns, its bounds and how a row becomes a result map.
struct DomainQuery
{
    // Table and column names are pasted into the statement text, so they must stay fixed literals;
    // values from the search go through bound arguments instead.
    const char *table;
    // Columns tested with LIKE. An empty list moves the pattern test out of SQL and into
    // polarIdMatches.
    QStringList patternColumns;
    const char *tagColumn;
    // Has to give bounds in the same unit and type as the values in tagColumn, because BETWEEN
    // compares them directly.
    TagBounds bounds;
    const char *orderColumn;
    Json (*toResult)(const ResultRow &row);
    /// The day the result's tags are filed under.
    std::optional<common::DateTime> (*dateOf)(const ResultRow &row);
};

// A missing bound counts as 0. A tag that starts at 1000 and has no end gives BETWEEN 1000 AND 0,
// which holds for no row.
std::pair<SqlValue, SqlValue> tagTimes(const TagRow &tag)
{
    return {tag.startTime.value_or(0), tag.endTime.value_or(0)};
}

std::pair<SqlValue, SqlValue> tagDays(const TagRow &tag)
{
    return {tag.startDay.value_or(0), tag.endDay.value_or(0)};
}

// The bounds as local ISO texts, for a column compared as text. Such a comparison goes character
// by character, so it follows time order when both sides are written in the same form.
std::pair<SqlValue, SqlValue> tagDayTexts(const TagRow &tag)
{
    return {common::DateTime::fromSecondsSinceEpoch(tag.startDay.value_or(0))
                .toLocal()
                .toIso8601String(),
            common::DateTime::fromSecondsSinceEpoch(tag.endDay.value_or(0))
                .toLocal()
                .toIso8601String()};
}

std::optional<common::DateTime> column(const ResultRow &row, const char *name)
{
    return dateTimeOf(row.value(QString::fromLatin1(name)));
}

// Built once on first use and kept for the whole run, so references to its entries stay valid in
// coroutines that are suspended. The entry order is also the order in which results are gathered,
// and the stable sort keeps it among equal dates.
const std::vector<DomainQuery> &domainQueries()
{
    static const std::vector<DomainQuery> queries{
        {"training_sessions",
         {QStringLiteral("id"), QStringLiteral("type"), QStringLiteral("day")},
         "start_time",
         &tagTimes,
         "start_time",
         [](const ResultRow &row) {
             const SqlValue hr = row.value(QStringLiteral("hr_average"));
             const SqlValue distance = row.value(QStringLiteral("total_distance"));
             // A real distance keeps its fraction and an integer is widened, so the JSON value is
             // a floating-point number in every case, with 0.0 for NULL. The heart rate stays null
             // when absent rather than becoming 0. The empty tags list is a placeholder that
             // performGenericSearch replaces.
             return Json{
                 {"id", jsonText(textOf(row.value(QStringLiteral("id"))))},
                 {"type", jsonText(textOf(row.value(QStringLiteral("type"))))},
                 {"distance",
                  database::isNull(distance) ? 0.0
                  : std::holds_alternative<double>(distance)
                      ? std::get<double>(distance)
                      : static_cast<double>(integerOf(distance).value_or(0))},
                 {"duration", integerOf(row.value(QStringLiteral("duration_seconds"))).value_or(0)},
                 {"avgHeartRate", integerOf(hr) ? Json(*integerOf(hr)) : Json(nullptr)},
                 {"integration", jsonText(textOf(row.value(QStringLiteral("integration"))))},
                 {"startTime", jsonDateTime(column(row, "start_time"))},
                 {"resultType", "training"},
                 {"tags", Json::array()},
                 {"positionSamples", Json::object()}};
         },
         [](const ResultRow &row) { return column(row, "start_time"); }},
        {"polar_sleeps",
         {QStringLiteral("date"), QStringLiteral("device_id")},
         "date",
         &tagDayTexts,
         "date",
         [](const ResultRow &row) {
             const auto part = [&row](const char *name) {
                 return integerOf(row.value(QString::fromLatin1(name))).value_or(0);
             };
             // The date doubles as the id of the night. The duration is the sum of three sleep
             // stages, with NULL counted as 0: 5400 deep, 14400 light and 6000 REM seconds give
             // 25800.
             return Json{{"id", jsonText(textOf(row.value(QStringLiteral("date"))))},
                         {"type", "long_sleep"},
                         {"date", jsonDateTime(column(row, "date"))},
                         {"duration", part("deep_sleep") + part("light_sleep") + part("rem_sleep")},
                         {"sleepScore", part("sleep_score")},
                         {"integration", "polar"},
                         {"resultType", "sleep"}};
         },
         [](const ResultRow &row) { return column(row, "date"); }},
        {"oura_sleeps",
         {QStringLiteral("id"), QStringLiteral("type"), QStringLiteral("day")},
         "bedtime_start",
         &tagDays,
         "day",
         [](const ResultRow &row) {
             return Json{
                 {"id", jsonText(textOf(row.value(QStringLiteral("id"))))},
                 {"type", jsonText(textOf(row.value(QStringLiteral("type"))))},
                 {"date", jsonDateTime(column(row, "day"))},
                 {"duration",
                  integerOf(row.value(QStringLiteral("total_sleep_duration"))).value_or(0)},
                 {"sleepScore", integerOf(row.value(QStringLiteral("sleep_score"))).value_or(0)},
                 {"integration", "oura"},
                 {"resultType", "sleep"}};
         },
         [](const ResultRow &row) { return column(row, "day"); }},
        {"oura_activity_summary",
         {QStringLiteral("id")},
         "day",
         &tagDays,
         "day",
         [](const ResultRow &row) {
             return Json{
                 {"id", jsonText(textOf(row.value(QStringLiteral("id"))))},
                 {"date", jsonDateTime(column(row, "day"))},
                 {"calories", integerOf(row.value(QStringLiteral("total_calories"))).value_or(0)},
                 {"steps", integerOf(row.value(QStringLiteral("steps"))).value_or(0)},
                 {"integration", "oura"},
                 {"resultType", "activity"}};
         },
         [](const ResultRow &row) { return column(row, "day"); }},
        {"polar_activity_summary",
         {},
         "date",
         &tagDays,
         "date",
         [](const ResultRow &row) {
             return Json{
                 {"id", jsonText(textOf(row.value(QStringLiteral("id"))))},
                 {"date", jsonDateTime(column(row, "date"))},
                 {"calories", integerOf(row.value(QStringLiteral("calories"))).value_or(0)},
                 {"steps", integerOf(row.value(QStringLiteral("active_steps"))).value_or(0)},
                 {"integration", "polar"},
                 {"resultType", "activity"}};
         },
         [](const ResultRow &row) { return column(row, "date"); }},
    };
    return queries;
}

/// Polar days have integer ids, so their pattern test runs here: the id text contains the
/// first pattern's text, or any further non-empty one.
bool polarIdMatches(const QString &id, const QStringList &patterns)
{
    // Both sides are lowercased, so the test ignores case.
    const QString lowered = id.toLower();
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        // Strips the wildcards and escapes to get back plain text: the pattern for a_b is %a\_b%
        // and becomes a_b. An empty first text is contained in every id, just as the pattern %%
        // matches every text in LIKE; later empty texts are skipped.
        QString text = patterns.at(i);
        text.remove(u'%');
        text.remove(u'\\');
        if ((i == 0 || !text.isEmpty()) && lowered.contains(text.toLower()))
            return true;
    }
    return false;
}

// A result on its way from queryDomain to performGenericSearch, with the values needed to look up
// its tags kept beside the map.
struct Found
{
    Json map;
    std::optional<common::DateTime> date;
    // Empty for results that are not training sessions, which keeps their ids out of the session
    // lookup for tags.
    QString sessionId;
};

// Patterns, tags and ids are taken by value so that each coroutine owns its copies while
// suspended. The database and the query entry are references and must outlive the task.
QCoro::Task<std::vector<Found>> queryDomain(database::TavroloDatabase &database,
                                            const DomainQuery &query,
                                            QStringList patterns,
                                            std::vector<TagRow> tags,
                                            QStringList taggedSessionIds)
{
    std::vector<Condition> parts;
    // The pattern condition comes first, then the tag condition, then the session ids for the
    // training table. Each brings its own arguments, and anyOf keeps them in that order.
    parts.push_back(query.patternColumns.isEmpty()
                        ? Condition{QStringLiteral("0"), {}}
                        : patternCondition(query.patternColumns, patterns));
    parts.push_back(tagCondition(QString::fromLatin1(query.table),
                                 QString::fromLatin1(query.tagColumn),
                                 tags,
                                 query.bounds));
    const bool training = QLatin1String(query.table) == QLatin1String("training_sessions");
    if (training)
        parts.push_back(inCondition(QStringLiteral("id"), taggedSessionIds));
    Condition condition = anyOf(std::move(parts));
    const QString sql = QStringLiteral("SELECT * FROM ") + QLatin1String(query.table)
                        + QStringLiteral(" WHERE ") + condition.sql + QStringLiteral(" ORDER BY ")
                        + QLatin1String(query.orderColumn) + QStringLiteral(" DESC");
    const auto rows = co_await database.customSelect(sql, std::move(condition.args));
    std::vector<Found> found;
    QSet<QString> seen;
    const bool polarDays = query.patternColumns.isEmpty();
    for (const ResultRow &row : rows) {
        const QString id = textOf(row.value(QStringLiteral("id")));
        if (polarDays && !polarIdMatches(id, patterns))
            continue;
        // Rows arrive with the latest start first, so of several rows with the same session id the
        // latest one is kept. Other tables are not reduced this way.
        if (training && seen.contains(id))
            continue;
        seen.insert(id);
        found.push_back({query.toResult(row), query.dateOf(row), training ? id : QString()});
    }
    co_return found;
}

// Reads the date back from the finished map, since sorting also accepts maps built elsewhere. Tag
// maps have no resultType, so type is the fallback; the key holding the date depends on the kind.
// An unknown kind, a missing key or a null gives no date.
std::optional<common::DateTime> resultDate(const Json &map)
{
    const auto text = [&map](const char *key) -> std::optional<common::DateTime> {
        const auto *it = common::jsonMember(map, key);
        if (!it || !it->is_string())
            return std::nullopt;
        return common::DateTime::tryParse(QString::fromStdString(it->get<std::string>()));
    };
    const std::string type = map.value("resultType", map.value("type", std::string()));
    if (type == "training" || type == "tag")
        return text("startTime");
    if (type == "sleep" || type == "activity")
        return text("date");
    return std::nullopt;
}

} // namespace

// Each date is parsed once into a key instead of at every comparison. Keys 300, none, 500, none
// end up as 500, 300, none, none, and equal keys keep their incoming order.
void sortSearchResults(std::vector<Json> &results)
{
    std::vector<std::pair<std::optional<std::int64_t>, Json>> keyed;
    keyed.reserve(results.size());
    for (auto &map : results) {
        // The date has to be read before the map is moved into the pair on the next statement.
        const auto date = resultDate(map);
        keyed.emplace_back(date ? std::optional(date->microsecondsSinceEpoch()) : std::nullopt,
                           std::move(map));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        // Two undated entries compare as equal, which std::stable_sort needs for a consistent
        // order.
        if (!a.first || !b.first)
            return a.first.has_value() && !b.first.has_value();
        return *a.first > *b.first;
    });
    results.clear();
    for (auto &[date, map] : keyed)
        results.push_back(std::move(map));
}

// Works in stages that each need the one before: tags by pattern, tagged session ids, the table
// queries, the tags of what was found, then merging and sorting. The database and the lookup must
// stay alive until the task ends.
QCoro::Task<std::vector<Json>> performGenericSearch(database::TavroloDatabase &database,
                                                    QString term,
                                                    TaggedSessionLookup *taggedSessions)
{
    const QStringList patterns = generateSearchPatterns(term);
    const std::vector<TagRow> tags = co_await queryTagMatches(database, patterns);

    QStringList taggedSessionIds;
    // Without a lookup or without tags the id list stays empty, and the training query then gets a
    // false id condition.
    if (taggedSessions && !tags.empty()) {
        QStringList tagIds;
        for (const TagRow &tag : tags)
            tagIds << tag.id;
        taggedSessionIds = co_await taggedSessions->getTrainingSessionIdsByTags(tagIds);
    }

    // A QCoro task starts running when it is created, so all table queries are under way before
    // the first one is awaited. Awaiting them in list order makes the gathered order independent
    // of which finishes first.
    std::vector<QCoro::Task<std::vector<Found>>> queries;
    for (const DomainQuery &query : domainQueries())
        queries.push_back(queryDomain(database, query, patterns, tags, taggedSessionIds));
    std::vector<Found> found;
    for (auto &query : queries) {
        std::vector<Found> part = co_await std::move(query);
        std::move(part.begin(), part.end(), std::back_inserter(found));
    }

    QStringList sessionIds;
    QSet<std::int64_t> daySeconds;
    for (const Found &result : found) {
        if (!result.sessionId.isEmpty())
            sessionIds << result.sessionId;
        // Local midnight in whole seconds, the unit the tag day columns are compared in. The set
        // drops duplicates, so many results on one day cost one placeholder per day column.
        if (result.date)
            daySeconds.insert(result.date->toLocal().startOfDay().microsecondsSinceEpoch()
                              / 1'000'000);
    }
    QStringList days;
    for (const std::int64_t seconds : std::as_const(daySeconds))
        days << QString::number(seconds);
    std::vector<Condition> resultTagParts;
    // Ten sessions over four distinct days bind 10 + 4 + 4 = 18 arguments. If nothing was found,
    // all three parts are the constant 0 and the query returns no tags.
    resultTagParts.push_back(inCondition(QStringLiteral("t.session_id"), sessionIds));
    resultTagParts.push_back(inCondition(QStringLiteral("t.start_day"), days));
    resultTagParts.push_back(inCondition(QStringLiteral("t.end_day"), days));
    Condition resultTagCondition = anyOf(std::move(resultTagParts));
    const std::vector<TagRow> resultTags =
        co_await selectTags(database, std::move(resultTagCondition));
    // Keyed by local midnight in microseconds, unlike the seconds used in the query above. A tag
    // is filed under its start day alone, even when its end day or session caused it to be
    // fetched.
    std::map<std::int64_t, Json> tagsByDay;
    for (const TagRow &tag : resultTags) {
        const std::int64_t day = common::DateTime::fromSecondsSinceEpoch(tag.startDay.value_or(0))
                                     .toLocal()
                                     .startOfDay()
                                     .microsecondsSinceEpoch();
        auto &list = tagsByDay[day];
        if (list.is_null())
            list = Json::array();
        list.push_back(tag.map);
    }

    std::vector<Json> results;
    results.reserve(found.size());
    for (Found &result : found) {
        // Results without a date, or on a day without tags, still get an empty array, so the key
        // is present in every result.
        Json tagsOfDay = Json::array();
        if (result.date) {
            const auto it =
                tagsByDay.find(result.date->toLocal().startOfDay().microsecondsSinceEpoch());
            // Copied rather than moved, because several results can share the same day.
            if (it != tagsByDay.end())
                tagsOfDay = it->second;
        }
        result.map["tags"] = std::move(tagsOfDay);
        results.push_back(std::move(result.map));
    }
    sortSearchResults(results);
    co_return results;
}

} // namespace tavrolo::search
