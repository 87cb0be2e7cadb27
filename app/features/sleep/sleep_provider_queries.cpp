/*
 * Reads nights from the database in two forms. getSleepRowsForRange() is driven by a per-provider
 * descriptor: it picks the columns for the requested fields, runs one select and turns each result
 * row into a canonical metric row with source details and computed fields. The other functions
 * return a provider's typed records, either for a range, latest start first, or for a single id.
 * They are coroutines that take the database as a shared pointer by value, which keeps it alive
 * across their suspensions.
 */
#include "features/sleep/sleep_provider_queries.h"

#include "data/database/column_selection.h"
#include "data/database/query.h"
#include "data/database/schema_sql.h"
#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "features/sleep/sleep_provider.h"
#include "runtime/worker_pool.h"

#include <chrono>

namespace tavrolo::sleep {

namespace {

using database::Query;
using database::SortOrder;
using database::SqlValue;
using T = SleepMetricValueType;

// Added to the upper bound of queries on a night's end. With an end at midnight on the 10th, a
// night that finishes at 07:00 on the 10th is still found, as the bound moves to midnight on the
// 11th.
const std::chrono::seconds oneDay{86'400};

// Fixes the table type at compile time, so a descriptor can hold a plain function pointer and the
// shared query code needs no template. A failure comes back as the error text of the result, which
// getSleepRowsForRange() throws.
template<typename D>
common::Result<QString, QString> declaredList(const std::vector<QString> &columns)
{
    return database::declaredColumnList<D>(columns);
}

// Keys are converted from Latin-1, and a column listed twice would keep its last type.
QHash<QString, T> kinds(std::initializer_list<std::pair<const char *, T>> columns)
{
    QHash<QString, T> types;
    for (const auto &[column, type] : columns)
        types.insert(QString::fromLatin1(column), type);
    return types;
}

QString quotedIdentifier(const QString &identifier)
{
    return database::quoteIdentifier(identifier);
}

} // namespace

// Nights are selected by when they end but ordered by when they start. This is the one descriptor
// here with filtersLongSleep set, so longSleepOnly has an effect on Oura rows alone. The static is
// built once, on first use, and the returned reference stays valid for the rest of the process.
const SleepRowQuery &ouraSleepRowQuery()
{
    static const SleepRowQuery query{
        .integration = QStringLiteral("oura"),
        .table = QString::fromLatin1(database::OuraSleeps::tableName),
        .baseColumns = {QStringLiteral("id"),
                        QStringLiteral("bedtime_start"),
                        QStringLiteral("bedtime_end"),
                        QStringLiteral("day")},
        .baseColumnTypes = kinds({{"id", T::StringType},
                                  {"bedtime_start", T::DateTimeType},
                                  {"bedtime_end", T::DateTimeType},
                                  {"day", T::StringType}}),
        .rangeColumn = QStringLiteral("bedtime_end"),
        .orderColumn = QStringLiteral("bedtime_start"),
        .dateColumn = QStringLiteral("day"),
        .idColumn = QStringLiteral("id"),
        .skippedColumns = {},
        .definitions = &ouraSleepMetricDefinitions,
        .columnFields = &ouraSleepColumnToVariableMap,
        .selectList = &declaredList<database::OuraSleeps>,
        .filtersLongSleep = true,
        .namesItsSource = false,
    };
    return query;
}

// The date column serves as both date and id, so a Polar night is identified by its day;
// getPolarSleepById() looks it up the same way. Base columns therefore hold no separate id.
const SleepRowQuery &polarSleepRowQuery()
{
    static const SleepRowQuery query{
        .integration = QStringLiteral("polar"),
        .table = QString::fromLatin1(database::PolarSleeps::tableName),
        .baseColumns = {QStringLiteral("start_time"),
                        QStringLiteral("end_time"),
                        QStringLiteral("date")},
        .baseColumnTypes = kinds({{"start_time", T::DateTimeType},
                                  {"end_time", T::DateTimeType},
                                  {"date", T::StringType}}),
        .rangeColumn = QStringLiteral("end_time"),
        .orderColumn = QStringLiteral("start_time"),
        .dateColumn = QStringLiteral("date"),
        .idColumn = QStringLiteral("date"),
        .skippedColumns = {},
        .definitions = &polarSleepMetricDefinitions,
        .columnFields = &polarSleepColumnToVariableMap,
        .selectList = &declaredList<database::PolarSleeps>,
        .filtersLongSleep = false,
        .namesItsSource = false,
    };
    return query;
}

// The two source columns are selected because namesItsSource needs their values, yet listed as
// skipped so the row builder is told to pass over them. Dropping them from baseColumns would leave
// a night's source without its id and name.
const SleepRowQuery &appleHealthSleepRowQuery()
{
    static const SleepRowQuery query{
        .integration = QStringLiteral("apple_health"),
        .table = QString::fromLatin1(database::AppleHealthSleeps::tableName),
        .baseColumns = {QStringLiteral("id"),
                        QStringLiteral("bedtime_start"),
                        QStringLiteral("bedtime_end"),
                        QStringLiteral("day"),
                        QStringLiteral("source_device_id"),
                        QStringLiteral("source_name")},
        .baseColumnTypes = kinds({{"id", T::StringType},
                                  {"bedtime_start", T::DateTimeType},
                                  {"bedtime_end", T::DateTimeType},
                                  {"day", T::StringType},
                                  {"source_device_id", T::StringType},
                                  {"source_name", T::StringType}}),
        .rangeColumn = QStringLiteral("bedtime_end"),
        .orderColumn = QStringLiteral("bedtime_start"),
        .dateColumn = QStringLiteral("day"),
        .idColumn = QStringLiteral("id"),
        .skippedColumns = {QStringLiteral("source_device_id"), QStringLiteral("source_name")},
        .definitions = &appleHealthSleepMetricDefinitions,
        .columnFields = &appleHealthSleepColumnToVariableMap,
        .selectList = &declaredList<database::AppleHealthSleeps>,
        .filtersLongSleep = false,
        .namesItsSource = true,
    };
    return query;
}

QCoro::Task<std::vector<metric_query::Row>>
getSleepRowsForRange(std::shared_ptr<database::TavroloDatabase> database,
                     const SleepRowQuery &descriptor,
                     common::DateTime start,
                     common::DateTime end,
                     QStringList fieldNames,
                     bool longSleepOnly,
                     std::shared_ptr<runtime::WorkerPool> pool)
{
    // Copied before the first suspension, and into each slice of the pool.
    const SleepRowQuery query = descriptor;
    // The selection ties the later steps together: its columns make the select list, its column
    // types guide the row builder, and its requested fields tell which computed values to add.
    const SleepQuerySelection selection = buildSleepQuerySelection(
        query.baseColumnTypes, query.baseColumns, query.definitions(), fieldNames);
    const auto list =
        query.selectList(std::vector<QString>(selection.columns.begin(), selection.columns.end()));
    // Thrown inside a coroutine, the error does not leave this call directly; it reaches the
    // caller when the task is awaited.
    if (!list)
        throw std::logic_error(list.error().toStdString());
    // For a provider without the filter the flag is ignored rather than refused, so its nights of
    // every type are returned.
    const bool onlyLongSleeps = longSleepOnly && query.filtersLongSleep;
    // Identifiers come from the descriptor; every value is bound.
    const QString sql = QStringLiteral("SELECT ") + *list + QStringLiteral("\nFROM ")
                        + quotedIdentifier(query.table) + QStringLiteral("\nWHERE ")
                        + quotedIdentifier(query.rangeColumn) + QStringLiteral(" BETWEEN ? AND ?")
                        + (onlyLongSleeps ? QStringLiteral(" AND \"type\" = ?") : QString())
                        + QStringLiteral("\nORDER BY ") + quotedIdentifier(query.orderColumn)
                        + QStringLiteral(" DESC");
    // The order must follow the placeholders in the text: range start, range end plus a day, then
    // the sleep type if that condition was added. Both times are bound as epoch seconds, and
    // BETWEEN includes both ends.
    std::vector<SqlValue> args{start.secondsSinceEpoch(), end.add(oneDay).secondsSinceEpoch()};
    if (onlyLongSleeps)
        args.emplace_back(QStringLiteral("long_sleep"));
    // A select only: on a reader, so the providers' queries run side by side.
    const auto select = [sql, args = std::move(args)](database::Session &session) {
        // The text and arguments are captured by value, so the lambda needs nothing from the
        // caller when a reader runs it.
        return session.select(sql, args);
    };
    // Past this suspension the caller's descriptor may no longer exist; use the copy in query, not
    // the parameter.
    database::ResultRows rows = co_await database->read(select);

    // Rows are built in slices on the pool (on this thread without one); the column map is a
    // constant of the process.
    const SleepColumnFields &fields = query.columnFields();
    // The descriptor copy and the selection are captured by value, so each copy of this function
    // carries its own. Only the column map is shared by reference, and it is read, never changed.
    const auto build = [query, &fields, selection](const database::ResultRow &row) {
        metric_query::Row canonical = buildCanonicalSleepRowFromQuery(fields,
                                                                      selection.columnTypes,
                                                                      selection.columns,
                                                                      query.dateColumn,
                                                                      query.idColumn,
                                                                      row,
                                                                      query.skippedColumns);
        // Apple Health collects nights from several apps and devices, so the integration name
        // alone does not tell the source; the other providers need nothing more than that name.
        if (query.namesItsSource) {
            const auto text = [&row](const char *column) -> std::optional<QString> {
                // A value that is not a text, such as a database null, becomes none instead of
                // raising an error. The read goes to the raw result row, since these columns are
                // skipped for the canonical one.
                const auto *value = std::get_if<QString>(&row.value(QString::fromLatin1(column)));
                return value ? std::optional(*value) : std::nullopt;
            };
            addSleepProviderMetadata(
                canonical, query.integration, text("source_device_id"), text("source_name"));
        } else {
            addSleepProviderMetadata(canonical, query.integration);
        }
        // Runs after the base values and source details are in the row, and gets the requested
        // fields so it knows which computed values are wanted.
        addCommonComputedSleepFields(canonical, selection.requestedFields);
        // Written under the plain key, which sleepSessionIntegration() looks for before it tries
        // keys with a provider prefix.
        canonical.set(QStringLiteral("integration"), query.integration);
        return canonical;
    };
    // The pool and the rows are handed over and must not be used afterwards. The build function
    // stays in this coroutine's frame until the await is done.
    co_return co_await runtime::mapInSlices(std::move(pool), std::move(rows), build);
}

// Uses the same window as the descriptor query: a bedtime end from start to a day past end, both
// included, with the latest bedtime start first.
QCoro::Task<std::vector<database::OuraSleep>>
getOuraSleepRowsForRange(std::shared_ptr<database::TavroloDatabase> database,
                         common::DateTime start,
                         common::DateTime end,
                         bool longSleepOnly)
{
    using database::OuraSleep;
    // Without longSleepOnly a default Where fills the third place, since both arms of the
    // conditional must have one type.
    Query query{
        .where = database::allOf(
            {database::greaterOrEqual(&OuraSleep::bedtimeEnd, start),
             database::lessOrEqual(&OuraSleep::bedtimeEnd, end.add(oneDay)),
             longSleepOnly ? database::equals(&OuraSleep::type, QStringLiteral("long_sleep"))
                           : database::Where{}}),
        .orderBy = {database::orderBy(&OuraSleep::bedtimeStart, SortOrder::Descending)}};
    co_return co_await database->select(database::OuraSleepsTable{}, std::move(query));
}

// Selects by start time and adds no extra day, unlike polarSleepRowQuery(), which goes by end
// time. For a range starting at midnight on the 10th, a night from 23:00 on the 9th to 07:00 on
// the 10th is not returned here but is found by the descriptor query. Callers that want it must
// begin the range earlier.
QCoro::Task<std::vector<database::PolarSleep>>
getPolarSleepRowsForRange(std::shared_ptr<database::TavroloDatabase> database,
                          common::DateTime start,
                          common::DateTime end)
{
    using database::PolarSleep;
    Query query = database::within(&PolarSleep::startTime, start, end, SortOrder::Descending);
    co_return co_await database->select(database::PolarSleepsTable{}, std::move(query));
}

// The window of the Oura query without a type condition: naps and long sleeps come back alike,
// from all recording sources together.
QCoro::Task<std::vector<database::AppleHealthSleep>>
getAppleHealthSleepRowsForRange(std::shared_ptr<database::TavroloDatabase> database,
                                common::DateTime start,
                                common::DateTime end)
{
    using database::AppleHealthSleep;
    Query query{
        .where = database::allOf(
            {database::greaterOrEqual(&AppleHealthSleep::bedtimeEnd, start),
             database::lessOrEqual(&AppleHealthSleep::bedtimeEnd, end.add(oneDay))}),
        .orderBy = {database::orderBy(&AppleHealthSleep::bedtimeStart, SortOrder::Descending)}};
    co_return co_await database->select(database::AppleHealthSleepsTable{}, std::move(query));
}

// Compares calendar days, not instants, so the time of day in start and end has no effect: a start
// at 15:00 still includes that day's night. Both days are included, which is why no extra day is
// added to the end.
QCoro::Task<std::vector<database::GarminSleep>>
getGarminSleepForRange(std::shared_ptr<database::TavroloDatabase> database,
                       common::DateTime start,
                       common::DateTime end)
{
    using database::GarminSleep;
    // "yyyy-MM-dd" texts compare like their days.
    Query query{
        .where = database::allOf(
            {database::greaterOrEqual(&GarminSleep::calendarDate, sleepCalendarDateString(start)),
             database::lessOrEqual(&GarminSleep::calendarDate, sleepCalendarDateString(end))}),
        .orderBy = {database::orderBy(&GarminSleep::startTime, SortOrder::Descending)}};
    co_return co_await database->select(database::GarminSleepsTable{}, std::move(query));
}

// Queries are named before each suspension: g++ 12 destroys temporaries of a co_await
// expression twice.

QCoro::Task<std::optional<database::PolarSleep>>
getPolarSleepById(std::shared_ptr<database::TavroloDatabase> database, QString date)
{
    // A Polar night has its date text as id, in the form the table stores; the match is on the
    // whole text.
    Query query{.where = database::equals(&database::PolarSleep::date, date)};
    co_return co_await database->selectFirst(database::PolarSleepsTable{}, std::move(query));
}

// The id is taken by value because the coroutine may resume after the caller's string is gone. An
// empty optional means that no night has this id.
QCoro::Task<std::optional<database::OuraSleep>>
getOuraSleepById(std::shared_ptr<database::TavroloDatabase> database, QString id)
{
    Query query{.where = database::equals(&database::OuraSleep::id, id)};
    co_return co_await database->selectFirst(database::OuraSleepsTable{}, std::move(query));
}

// Looks up by the summary id, while the range query above goes by calendar date; a date passed
// here would be compared with summary ids.
QCoro::Task<std::optional<database::GarminSleep>>
getGarminSleepById(std::shared_ptr<database::TavroloDatabase> database, QString summaryId)
{
    Query query{.where = database::equals(&database::GarminSleep::summaryId, summaryId)};
    co_return co_await database->selectFirst(database::GarminSleepsTable{}, std::move(query));
}

// Matches the night's own id, not the id of the device or app that recorded it.
QCoro::Task<std::optional<database::AppleHealthSleep>>
getAppleHealthSleepById(std::shared_ptr<database::TavroloDatabase> database, QString id)
{
    Query query{.where = database::equals(&database::AppleHealthSleep::id, id)};
    co_return co_await database->selectFirst(database::AppleHealthSleepsTable{}, std::move(query));
}

} // namespace tavrolo::sleep
