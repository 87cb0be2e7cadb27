/*
 * Checks the SQL text and bound arguments that the query and statement builders produce, without
 * opening a database. Conditions are built from SampleEntity members, so the expected column names
 * come from its declaration. The last test covers the list of table changes, where one reported
 * change can bring in changes to dependent tables. The SQL is compared character for character, so
 * quoting, spacing and brackets are part of what is checked.
 */
#include "data/database/query.h"

#include "data/database/statements.h"
#include "data/database/table_updates.h"
#include "sample_table.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

TEST(Query, LikePatternsMatchTheTextLiterally)
{
    struct Case
    {
        const char *text;
        LikeMatch match;
        const char *pattern;
    };

    const Case cases[]{
        {"50%_off\\", LikeMatch::Contains, "%50\\%\\_off\\\\%"},
        {"ab", LikeMatch::StartsWith, "ab%"},
        {"ab", LikeMatch::EndsWith, "%ab"},
        {"a_b", LikeMatch::Exact, "a\\_b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(likePattern(QString::fromLatin1(c.text), c.match),
                  QString::fromLatin1(c.pattern));
    }
}

TEST(Query, ConditionsBindEveryValue)
{
    // Six conditions go in and five come out: the empty Where adds neither text nor a stray AND.
    const Where where =
        allOf({equals(&SampleEntity::id, QStringLiteral("x' OR 1=1 --")),
               isIn(&SampleEntity::position, {1, 2, 3}),
               like(&SampleEntity::label, QStringLiteral("a%")),
               greaterThan(&SampleEntity::recordedAt, common::DateTime::fromSecondsSinceEpoch(9)),
               isNull(&SampleEntity::note),
               Where{}});
    EXPECT_EQ(where.sql,
              QStringLiteral(
                  "(\"samples\".\"id\" = ?) AND (\"samples\".\"position\" IN (SELECT value FROM "
                  "json_each(?))) AND (\"samples\".\"label\" LIKE ? ESCAPE '\\') AND "
                  "(\"samples\".\"recorded_at\" > ?) AND (\"samples\".\"note\" IS NULL)"));
    // The five conditions bind four values, in the order of their placeholders: the list of three
    // travels as one JSON text, and IS NULL binds nothing.
    ASSERT_EQ(where.args.size(), 4u);
    EXPECT_EQ(where.args[0], SqlValue{QStringLiteral("x' OR 1=1 --")});
    EXPECT_EQ(where.args[1], SqlValue{QStringLiteral("[1,2,3]")});
    EXPECT_EQ(where.args[2], SqlValue{QStringLiteral("%a\\%%")});
    EXPECT_EQ(where.args[3], SqlValue{std::int64_t{9}});
}

TEST(Query, UpsertSetsEveryWrittenColumnAgain)
{
    const std::vector<QString> key{QStringLiteral("id")};
    const Statement statement = insertStatement(
        QStringLiteral("t"),
        {{QStringLiteral("id"), QStringLiteral("a")}, {QStringLiteral("n"), std::int64_t{1}}},
        InsertMode::Insert,
        &key);
    EXPECT_EQ(statement.sql,
              QStringLiteral(
                  "INSERT INTO \"t\" (\"id\", \"n\") VALUES (?, ?) ON CONFLICT (\"id\") DO UPDATE "
                  "SET \"id\" = ?, \"n\" = ?"));
    // Two columns are bound twice, first for VALUES and then for SET.
    EXPECT_EQ(statement.args.size(), 4u);
    // Without columns there is no value list to write, so the statement falls back to DEFAULT
    // VALUES.
    EXPECT_EQ(insertStatement(QStringLiteral("t"), {}, InsertMode::InsertOrIgnore).sql,
              QStringLiteral("INSERT OR IGNORE INTO \"t\" DEFAULT VALUES"));
    // A quote inside a name is doubled, so that the name cannot end the identifier.
    EXPECT_EQ(insertStatement(QStringLiteral("t\"x"),
                              {{QStringLiteral("a\" b"), std::int64_t{1}}},
                              InsertMode::InsertOrReplace)
                  .sql,
              QStringLiteral("INSERT OR REPLACE INTO \"t\"\"x\" (\"a\"\" b\") VALUES (?)"));
}

TEST(TableUpdates, DeletedTrainingSessionsAlsoTouchTheirDependentTables)
{
    struct Case
    {
        TableUpdate update;
        TableUpdates expected;
    };

    const auto u = [](const char *table, UpdateKind kind) {
        return TableUpdate{QString::fromLatin1(table), kind};
    };
    const std::vector<Case> cases{
        {u("training_sessions", UpdateKind::Delete),
         {u("training_sessions", UpdateKind::Delete),
          u("training_session_devices", UpdateKind::Delete),
          u("power_best_efforts", UpdateKind::Delete),
          u("capacity_estimates", UpdateKind::Update)}},
        {u("training_sessions", UpdateKind::Update), {u("training_sessions", UpdateKind::Update)}},
        {u("devices", UpdateKind::Delete), {u("devices", UpdateKind::Delete)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.update.table.toStdString());
        TableUpdates updates;
        addTableUpdate(updates, c.update);
        // The second, identical change must add nothing, neither itself nor its dependent entries.
        addTableUpdate(updates, c.update);
        EXPECT_EQ(updates, c.expected);
    }
}

} // namespace
} // namespace tavrolo::database
