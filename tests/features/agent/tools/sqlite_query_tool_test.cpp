/*
 * Runs the SQL query tool against a temporary database and checks what it refuses, how it binds
 * and returns values, and where its limits stop it. The tool finds its read-only connection in the
 * service registry, so a test sets its limits by registering another connection before it queries.
 * Answers are JSON with 'success' and then 'data' or 'error', plus 'metadata' on failures and on
 * results that were cut. The last test needs no database and checks the column checker by itself.
 */
#include "features/agent/tools/sqlite_query_tool.h"

#include "data/database/read_only_query.h"
#include "data/database/tavrolo_database.h"
#include "features/agent/tools/sql_column_check.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/bare_rows.h"
#include "support/log_capture.h"
#include "support/registry_database_test.h"
#include "support/resident_memory.h"
#include "tests/features/agent/tools/tool_json.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_tools {
namespace {

using Json = ToolMap;
using tavrolo::testing::awaitTask;
using testing::json;

/// A temporary database with two tags and the query tool's handle (limits injectable).
class SqliteQueryToolTest : public tavrolo::testing::RegistryDatabaseTest
{
protected:
    // The id doubles as the tag type code, so the rows are (t1, t1) and (t2, t2). Later tests
    // count on exactly these two.
    SqliteQueryToolTest()
    {
        for (const char *id : {"t1", "t2"})
            tavrolo::testing::storeBareRow(
                *database,
                QStringLiteral("abstract_tags"),
                {{QStringLiteral("id"), QString::fromUtf8(id)},
                 {QStringLiteral("tag_type_code"), QString::fromUtf8(id)}});
    }

    // Takes out the present connection before registering one with the new limits. Calling it
    // again within a test swaps the limits for the queries that follow.
    void useLimits(database::ReadOnlyQueryLimits limits)
    {
        registry.remove<database::ReadOnlyQueryConnection>();
        registry.put<database::ReadOnlyQueryConnection>(
            std::make_shared<database::ReadOnlyQueryConnection>(QString(), limits));
    }

    Json query(const Json &arguments)
    {
        // Registers default limits only when the test has not chosen its own, so an earlier
        // useLimits call is kept.
        if (!registry.isRegistered<database::ReadOnlyQueryConnection>())
            useLimits({});
        return awaitTask(sqliteQueryTool(registry, arguments));
    }

    // Counts through the database itself, not through the tool under test, so the check does not
    // depend on the tool's own answer.
    std::int64_t tagCount()
    {
        const auto rows = awaitTask(
            database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM abstract_tags")));
        return std::get<std::int64_t>(rows.front().value(QStringLiteral("n")));
    }
};

// A failed call must still say what was asked. Missing arguments are expected as an empty text and
// an empty list. The ASSERT leaves only this helper; the calling test goes on.
void expectFailureCarriesMetadata(const Json &result, const Json &arguments)
{
    ASSERT_TRUE(result.contains("metadata")) << result.dump();
    const Json &metadata = result["metadata"];
    EXPECT_EQ(metadata["query"], arguments.value("sql", Json("")));
    EXPECT_EQ(metadata["parameters"], arguments.value("parameters", Json::array()));
    const std::string executedAt = metadata["executedAt"].get<std::string>();
    EXPECT_FALSE(executedAt.empty());
    // The time is written without the trailing Z that marks UTC in ISO 8601.
    EXPECT_FALSE(executedAt.ends_with("Z")) << executedAt;
}

TEST_F(SqliteQueryToolTest, StatementsThatWriteOrAreNotOneReadAreRefusedAndChangeNothing)
{
    const char *const refused[] = {
        "WITH doomed AS (SELECT id FROM abstract_tags) DELETE FROM abstract_tags",
        "PRAGMA journal_mode=DELETE",
        "PRAGMA user_version = 7",
        "SELECT 1; DELETE FROM abstract_tags",
        "SELECT 1; SELECT 2",
        "ATTACH DATABASE 'other.sqlite' AS other",
        "   ",
        "DELETE FROM abstract_tags",
        "select * from abstract_tags; attach database ':memory:' as m",
    };
    for (const char *sql : refused) {
        const Json arguments = {{"sql", sql}, {"parameters", Json::array()}};
        const Json result = query(arguments);
        EXPECT_EQ(result["success"], Json(false)) << sql;
        EXPECT_NE(
            result.value("error", "").find("Only SELECT, WITH, and PRAGMA queries are allowed"),
            std::string::npos)
            << sql << " -> " << result.dump();
        expectFailureCarriesMetadata(result, arguments);
    }
    // The error text alone would not prove that nothing ran, so the data is checked as well: both
    // tags are still there and user_version is the schema's number, not 7.
    EXPECT_EQ(tagCount(), 2);
    const auto version = awaitTask(database->customSelect(QStringLiteral("PRAGMA user_version")));
    EXPECT_EQ(std::get<std::int64_t>(version.front().values().front()),
              database::TavroloDatabase::schemaVersion);
}

TEST_F(SqliteQueryToolTest, ReadsRunWithTheirValuesBoundInOrder)
{
    // Leading line breaks and lower-case keywords are accepted. 't2' matches one id and 'nothing'
    // matches no type code, so a single row comes back.
    const Json rows = query({{"sql",
                              "\n  select id, tag_type_code from abstract_tags\n"
                              "  where id = ? or tag_type_code = ? order by id"},
                             {"parameters", {"t2", "nothing"}}});
    ASSERT_EQ(rows["success"], Json(true)) << rows.dump();
    EXPECT_EQ(rows["data"], json(R"([{"id": "t2", "tag_type_code": "t2"}])"));

    const Json columns = query({{"sql", "PRAGMA table_info(abstract_tags)"}});
    ASSERT_EQ(columns["success"], Json(true)) << columns.dump();
    EXPECT_FALSE(columns["data"].empty());

    // JSON has no binary type, so a blob is returned as a note of its size. A bound true comes
    // back as 1, because SQLite stores booleans as integers.
    const Json cells =
        query({{"sql", "SELECT x'010203' AS bytes, 1.5 AS real, NULL AS empty_cell, ? AS flag"},
               {"parameters", {true}}});
    ASSERT_EQ(cells["success"], Json(true)) << cells.dump();
    EXPECT_EQ(cells["data"],
              json(R"([{"bytes": "<blob 3 bytes>", "real": 1.5, "empty_cell": null, "flag": 1}])"));
}

TEST_F(SqliteQueryToolTest, AnEndlessQueryStopsAtTheTimeLimitAndAHugeOneAtTheRowCap)
{
    // The recursion has no end and COUNT(*) would give its row only after it, so the row cap can
    // never apply here. The time limit is the only thing that ends this query.
    useLimits({.timeLimit = std::chrono::milliseconds(200), .rowLimit = 50'000});
    const Json endless = query({{"sql",
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                 "SELECT COUNT(*) FROM n"}});
    EXPECT_EQ(endless["success"], Json(false));
    EXPECT_NE(endless.value("error", "").find("ran longer than 200 ms"), std::string::npos)
        << endless.dump();

    // The row cap is what stops this one, however slow the machine: the time limit is lifted.
    useLimits({.timeLimit = std::chrono::seconds(60), .rowLimit = 50'000});
    // 60,000 rows against a cap of 50,000. Going over the row cap is an error, whereas going over
    // the byte limit, tested below, gives a shortened success.
    const Json huge = query({{"sql",
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 60000) SELECT i FROM n"}});
    EXPECT_EQ(huge["success"], Json(false));
    EXPECT_NE(huge.value("error", "").find("more than 50000 rows"), std::string::npos)
        << huge.dump().substr(0, 300);

    // The handle is still usable afterwards.
    EXPECT_EQ(query(Json{{"sql", "SELECT 1 AS one"}})["data"], json(R"([{"one": 1}])"));
}

// One function call makes no value past the handle's value limit and no result past its byte
// limit: a gigabyte text or blob fails at once with the limit's message (the time limit is far
// off), 49,999 rows of 20,000 characters (under the row cap) come back cut at 4 MiB with the
// cut said, and the process grows by about the limits, not the gigabytes asked for.
TEST_F(SqliteQueryToolTest, HugeValuesAndResultsStopAtTheirByteLimits)
{
    useLimits({.timeLimit = std::chrono::seconds(120), .rowLimit = 50'000});
    (void)query(Json{{"sql", "SELECT 1 AS warm"}});
    // Measured after the warm-up query, so that memory taken on first use does not count as
    // growth.
    const qint64 before = tavrolo::testing::residentBytes();
    // The third statement would return just a number, but it has to build the huge blob on the
    // way, so the limit must also hold for values inside an expression.
    for (const char *sql : {"SELECT printf('%.*c', 999999999, 'x') AS big",
                            "SELECT zeroblob(999999999) AS big",
                            "SELECT length(zeroblob(999999999)) AS n"}) {
        const Json result = query(Json{{"sql", sql}});
        EXPECT_EQ(result["success"], Json(false)) << sql;
        EXPECT_NE(result.value("error", "").find("longer than 1048576 bytes"), std::string::npos)
            << sql << " -> " << result.dump().substr(0, 300);
    }

    const Json rows = query(
        Json{{"sql",
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 49999) "
              "SELECT i, printf('%.*c', 20000, 'x') AS text FROM n"}});
    ASSERT_EQ(rows["success"], Json(true)) << rows.dump().substr(0, 300);
    // 4 MiB is 4,194,304 bytes, which at 20,000 characters a row holds about 209 rows. The range
    // of 150 to 220 leaves room for what else is counted per row.
    const std::size_t kept = rows["data"].size();
    EXPECT_GT(kept, 150u);
    EXPECT_LT(kept, 220u);
    // The 4096 bytes on top allow for JSON punctuation and keys beyond the limit itself.
    EXPECT_LE(rows["data"].dump().size(), (std::size_t{4} << 20) + 4096);
    ASSERT_TRUE(rows.contains("metadata"));
    EXPECT_EQ(rows["metadata"]["truncated"], Json(true));
    EXPECT_EQ(rows["metadata"]["rowsReturned"], Json(kept));
    EXPECT_NE(rows["metadata"]["notice"].get<std::string>().find("cut after"), std::string::npos);
    // i starts at 1, so the last kept i equals the number of rows only if the rows are an unbroken
    // run from the start.
    EXPECT_EQ(rows["data"].back()["i"], Json(kept));
    // The full result would be close to 1 GB of text, so growth below 96 MiB shows that it was not
    // collected first and cut later. The difference is signed, so a process that shrank passes
    // too.
    EXPECT_LT(tavrolo::testing::residentBytes() - before, qint64{96} << 20);

    // A result within the limit is whole and says nothing of a cut; printf and format still
    // format as SQLite's own do.
    const Json small = query(Json{{"sql",
                                   "SELECT printf('%.*c', 1000, 'y') AS text, printf('%.1f', ?) "
                                   "AS one, format('%d-%5s|%-3s|%%', 7, 'ab', 'c') AS many, "
                                   "printf(NULL) AS none"},
                                  {"parameters", {3.14159}}});
    ASSERT_EQ(small["success"], Json(true)) << small.dump().substr(0, 300);
    EXPECT_EQ(small["data"][0]["text"].get<std::string>().size(), 1000u);
    EXPECT_EQ(small["data"][0]["one"], Json("3.1"));
    // Traced: %d gives 7, %5s pads 'ab' on the left to five characters, %-3s pads 'c' on the right
    // to three, and %% gives one percent sign.
    EXPECT_EQ(small["data"][0]["many"], Json("7-   ab|c  |%"));
    EXPECT_TRUE(small["data"][0]["none"].is_null());
    EXPECT_FALSE(small.contains("metadata"));
}

TEST_F(SqliteQueryToolTest, WrongArgumentsAndDatabaseErrorsFailWithTheirText)
{
    struct Case
    {
        const char *arguments;
        const char *errorPart;
    };

    // A missing sql and one of the wrong type share a message, while an empty text has its own.
    // The last case passes the argument checks, and its text comes from SQLite.
    const Case cases[] = {
        {R"({})", "\"sql\" must be a text"},
        {R"({"sql": 5})", "\"sql\" must be a text"},
        {R"({"sql": ""})", "SQL query cannot be empty"},
        {R"({"sql": "SELECT 1", "parameters": "x"})", "\"parameters\" must be a list"},
        {R"({"sql": "SELECT 1", "skipValidation": "yes"})", "must be a boolean"},
        {R"({"sql": "SELECT nope FROM nowhere", "parameters": [1]})", "no such table"},
    };
    for (const Case &c : cases) {
        const Json arguments = json(c.arguments);
        const Json result = query(arguments);
        EXPECT_EQ(result["success"], Json(false)) << c.arguments;
        EXPECT_NE(result.value("error", "").find(c.errorPart), std::string::npos)
            << c.arguments << " -> " << result.dump();
        ASSERT_TRUE(result.contains("metadata"));
        // The query is echoed as it was given, even when it is no text: {"sql": 5} must come back
        // as the number 5.
        EXPECT_EQ(result["metadata"]["query"], arguments.value("sql", Json("")));
    }
}

TEST_F(SqliteQueryToolTest, AnUnknownColumnOnlyWarnsAndSkippingValidationChecksNothing)
{
    // Must exist before the query runs, or the warning would not be captured.
    tavrolo::testing::LogCapture log;
    const Json result =
        query(json(R"({"sql": "SELECT id, colour_name FROM abstract_tags ORDER BY id"})"));
    // The database's own answer: the column does not exist there either.
    EXPECT_EQ(result["success"], Json(false));
    // The check only logs and does not stop the statement; the failure above comes from the
    // database. Exactly one warning is expected, naming the unknown column and not the known id.
    QStringList warnings = log.messages(logging::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'|').toStdString();
    EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("Invalid column references found:\n")));
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("Column not found: colour_name")));
    EXPECT_FALSE(warnings.front().contains(QStringLiteral("Column not found: id")));

    const Json skipped = query(
        json(R"({"sql": "SELECT id, 1 AS label FROM abstract_tags", "skipValidation": true})"));
    EXPECT_EQ(skipped["success"], Json(true));
    // Still one, which is the warning from the first query; the skipped check added none.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 1);
}

TEST(DatabaseSchemaTest, ColumnReferencesAreCheckedThroughTablesAliasesAndClauses)
{
    const DatabaseSchema &schema = DatabaseSchema::shared();
    EXPECT_TRUE(schema.hasColumn(QStringLiteral("abstract_tags"), QStringLiteral("color")));
    EXPECT_FALSE(schema.hasColumn(QStringLiteral("abstract_tags"), QStringLiteral("colour")));

    struct Case
    {
        // The problems are the full expected list, in order; an empty list means that nothing is
        // reported.
        const char *sql;
        QStringList problems;
    };

    // A problem quotes the piece of SQL as the checker reads it, with its table alias and any
    // operator after it, hence "at.shade =" and "hue >". Keywords in it come out in lower case, as
    // in "id as tag", and a sort direction is dropped, as in "hue". COUNT(*), quoted text and
    // plain numbers are not taken for columns.
    const Case cases[] = {
        {"SELECT * FROM abstract_tags", {}},
        {"SELECT a.color, COUNT(*), 'x', 42 FROM abstract_tags a", {}},
        {"SELECT a.colour FROM abstract_tags AS a", {QStringLiteral("Column not found: a.colour")}},
        {"SELECT t.id FROM tags t JOIN abstract_tags at ON at.id = t.abstract_tag_id "
         "WHERE at.shade = 'red'",
         {QStringLiteral("Column not found: at.shade =")}},
        {"SELECT id AS tag FROM abstract_tags", {QStringLiteral("Column not found: id as tag")}},
        {"SELECT id FROM abstract_tags WHERE hue > 3", {QStringLiteral("Column not found: hue >")}},
        {"SELECT id FROM abstract_tags ORDER BY hue DESC",
         {QStringLiteral("Column not found: hue")}},
        {"SELECT id FROM abstract_tags ORDER BY color LIMIT 3", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(schema.validateColumnReferences(QString::fromUtf8(c.sql)), c.problems) << c.sql;
    // A schema built without any tables reports nothing, even for names it cannot know.
    EXPECT_TRUE(
        DatabaseSchema().validateColumnReferences(QStringLiteral("SELECT x FROM y")).isEmpty());
}

} // namespace
} // namespace tavrolo::agent_tools
