/*
 * Runs one reading SQL statement for the agent and answers with its rows as JSON objects, or with
 * a failure map that repeats the request. Arguments are converted to typed values, the text passes
 * a check of its first word, and column names are optionally compared with the schema, which only
 * writes to the log. The main database is opened before the separate read-only connection runs the
 * query, and a worker pool then turns the rows into JSON. Whatever is thrown along this path ends
 * in one handler and becomes the failure answer, so callers tell the outcomes apart by `success`.
 */
#include "features/agent/tools/sqlite_query_tool.h"

#include "common/date_time.h"
#include "common/json_member.h"
#include "common/json_text.h"
#include "data/database/read_only_query.h"
#include "data/database/tavrolo_database.h"
#include "features/agent/tools/sql_column_check.h"
#include "features/agent/tools/tool_argument_error.h"
#include "features/agent/tools/tool_arguments.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <stdexcept>
#include <vector>

namespace tavrolo::agent_tools {

namespace {

struct QueryArguments
{
    QString sql;
    std::vector<database::SqlValue> parameters;
    bool skipValidation = false;
};

// Maps a JSON value to what SQLite can store. Booleans become 1 or 0 because SQLite has no boolean
// storage class, and lists or objects are refused.
database::SqlValue queryBoundValue(const ToolMap &value)
{
    if (value.is_null())
        return {};
    if (value.is_boolean())
        return static_cast<std::int64_t>(value.get<bool>() ? 1 : 0);
    // Must come before the general number test, which also holds for integers and would bind 5 as
    // 5.0.
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    throw std::invalid_argument("each parameter must be a number, a text, a boolean or null");
}

// Only `sql` is required. The other two may be missing, but once present they must have the right
// kind, and a JSON null does not count as missing. Parameters keep their list order, which is the
// order they are handed to the query in.
QueryArguments readQueryArguments(const ToolMap &arguments)
{
    QueryArguments read;
    const auto *sql = common::jsonMember(arguments, "sql");
    if (!sql || !sql->is_string())
        throw std::invalid_argument("\"sql\" must be a text");
    read.sql = QString::fromStdString(sql->get<std::string>());
    if (const auto parameters = arguments.find("parameters"); parameters != arguments.end()) {
        if (!parameters->is_array())
            throw std::invalid_argument("\"parameters\" must be a list");
        for (const ToolMap &value : *parameters)
            read.parameters.push_back(queryBoundValue(value));
    }
    if (const auto skip = arguments.find("skipValidation"); skip != arguments.end()) {
        if (!skip->is_boolean())
            throw std::invalid_argument("\"skipValidation\" must be a boolean");
        read.skipValidation = skip->get<bool>();
    }
    return read;
}

// The cheap first gate; the read-only handle's own checks stand behind it.
void guardQueryText(const QString &sql)
{
    if (sql.isEmpty())
        throw InvalidToolArgument(QStringLiteral("SQL query cannot be empty"));
    // Trimming and upper-casing affect only this comparison; the query runs as it was written.
    // Leading blanks before `with` therefore pass, while a text starting with DELETE, or made of
    // blanks alone, gets the reading-only message.
    const QString head = sql.trimmed().toUpper();
    if (!head.startsWith(QStringLiteral("SELECT")) && !head.startsWith(QStringLiteral("WITH"))
        && !head.startsWith(QStringLiteral("PRAGMA")))
        throw InvalidToolArgument(QString::fromUtf8(onlyReadingQueriesMessage));
}

// Purely advisory: the check reads the text roughly and can be wrong, so a problem is logged and
// the query still runs.
void warnAboutQueryColumns(const QString &sql)
{
    const QStringList problems = DatabaseSchema::shared().validateColumnReferences(sql);
    if (!problems.isEmpty())
        logging::getLogger().warning(QStringLiteral("Invalid column references found:\n")
                                     + problems.join(QLatin1Char('\n')));
}

// The way back from queryBoundValue for results. Whatever is not an integer, a real or a text
// comes out as JSON null.
ToolMap queryCellJson(const database::SqlValue &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto *real = std::get_if<double>(&value))
        return *real;
    if (const auto *text = std::get_if<QString>(&value))
        return text->toStdString();
    return nullptr;
}

// Pure, for a worker thread: thousands of rows take longer than a frame.
ToolMap queryRowsJson(database::ResultRows rows)
{
    ToolMap data = ToolMap::array();
    for (const database::ResultRow &row : rows) {
        ToolMap entry = ToolMap::object();
        const QStringList &labels = row.labels();
        // Labels and values are paired by position, so a row needs a value for every label. Cells
        // are keyed by label: if two columns share one, the later value replaces the earlier, and
        // an alias in the query keeps both.
        for (qsizetype i = 0; i < labels.size(); ++i)
            entry[labels[i].toStdString()] =
                queryCellJson(row.values()[static_cast<std::size_t>(i)]);
        data.push_back(std::move(entry));
    }
    return data;
}

// Said beside the rows when the result stopped at its byte limit; the code executor hands the
// notice on to the model with the run.
ToolMap resultCutNotice(std::size_t rows, std::size_t limitBytes)
{
    const QString notice =
        QStringLiteral("The result was cut after %1 rows at its limit of %2 MiB; more rows "
                       "follow. Select fewer or shorter columns, aggregate, or add a LIMIT.")
            .arg(rows)
            .arg(static_cast<double>(limitBytes) / (1 << 20), 0, 'g', 3);
    // The size is shown in MiB with up to three significant digits: a limit of 1572864 bytes reads
    // as 1.5.
    return ToolMap{{"truncated", true}, {"rowsReturned", rows}, {"notice", notice.toStdString()}};
}

QString queryParameterText(const ToolMap &arguments)
{
    const auto parameters = arguments.find("parameters");
    return parameters == arguments.end() ? QStringLiteral("[]")
                                         : common::jsonValueText(*parameters);
}

// Repeats the query and parameters exactly as they came, even when their wrong kind is the reason
// for the failure. Missing ones are shown as an empty text and an empty list, so `metadata` has
// the same keys each time.
ToolMap queryFailure(const ToolMap &arguments, const QString &error)
{
    const auto sql = arguments.find("sql");
    const auto parameters = arguments.find("parameters");
    ToolMap metadata = ToolMap::object();
    metadata["query"] = sql == arguments.end() ? ToolMap("") : *sql;
    metadata["parameters"] = parameters == arguments.end() ? ToolMap::array() : *parameters;
    metadata["executedAt"] = common::DateTime::now().toLocal().toIso8601String().toStdString();
    return ToolMap{{"success", false}, {"error", error.toStdString()}, {"metadata", metadata}};
}

} // namespace

QCoro::Task<ToolMap> sqliteQueryTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    QString error;
    try {
        // Comes first because the readers after it look up keys and need a map.
        requireArgumentMap(arguments);
        QueryArguments query = readQueryArguments(arguments);
        guardQueryText(query.sql);
        if (!query.skipValidation)
            warnAboutQueryColumns(query.sql);
        logging::getLogger().debug(QStringLiteral("Executing SQLite query: ") + query.sql
                                   + QStringLiteral(" with parameters: ")
                                   + queryParameterText(arguments));
        // Either service may be absent, so both are tested here and reported with a readable
        // message before anything is dereferenced.
        auto database = registry.tryFind<database::TavroloDatabase>();
        auto connection = registry.tryFind<database::ReadOnlyQueryConnection>();
        if (!database || !connection)
            throw std::runtime_error("the training database is not open");
        // The read-only handle cannot create the file; the store's own opening does.
        co_await database->openAndCheck();
        database::ReadOnlyQueryResult read;
        // A refusal by the connection is given the same wording as one by guardQueryText, so the
        // caller sees one message whichever check stopped the query. Other errors go on to the
        // outer handler.
        try {
            read = co_await connection->select(query.sql, std::move(query.parameters));
        } catch (const database::ReadOnlyQueryRefused &) {
            throw InvalidToolArgument(QString::fromUtf8(onlyReadingQueriesMessage));
        }
        // Taken before the rows are moved to the pool, because the notice about a cut result needs
        // the number afterwards.
        const std::size_t count = read.rows.size();
        logging::getLogger().debug(QStringLiteral("SQLite query returned %1 rows").arg(count));
        ToolMap data = co_await runtime::runOnPool(
            registry.tryFind<runtime::WorkerPool>(), &queryRowsJson, std::move(read.rows));
        ToolMap result{{"success", true}, {"data", std::move(data)}};
        // A complete result carries no `metadata` key, so its presence beside success means that
        // rows are missing. A cut result still counts as a success.
        if (read.cut)
            result["metadata"] = resultCutNotice(count, connection->limits().resultBytesLimit);
        co_return result;
    } catch (...) {
        error = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error executing SQLite query"), error);
    }
    // Reached only after an exception, since the success path has already returned. `arguments`
    // was read but never moved from, so it can still be quoted here.
    co_return queryFailure(arguments, error);
}

} // namespace tavrolo::agent_tools
