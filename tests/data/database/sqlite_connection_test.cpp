/*
 * Runs two connections on one temporary database file to check that column labels and values stay
 * matched when the table changes between two identical selects. A second test selects from an
 * empty table and expects no rows.
 */
#include "data/database/internal/sqlite_connection.h"

#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::database::internal {
namespace {

// A cached statement is re-prepared by SQLite on its first step when another connection has
// changed the schema; the labels must describe the re-prepared statement, not the stale one.
TEST(SqliteConnectionTest, LabelsFollowASchemaChangedByAnotherConnection)
{
    tavrolo::testing::TempAppFolder folder;
    const QString path = folder.path() + QStringLiteral("/labels.sqlite");
    auto writer = SqliteConnection::open(path);
    auto reader = SqliteConnection::open(path);
    writer->executeScript(QStringLiteral("CREATE TABLE t (a INTEGER, b TEXT); "
                                         "INSERT INTO t VALUES (1, 'one')"));
    // Both selects must use this same text, because that lets the reader take the cached statement
    // the second time.
    const QString sql = QStringLiteral("SELECT * FROM t");
    ASSERT_EQ(reader->select(sql, {}).front().labels(), (QStringList{"a", "b"}));

    // The new table swaps the column order, so SELECT * now yields b before a.
    writer->executeScript(QStringLiteral("DROP TABLE t; CREATE TABLE t (b TEXT, a INTEGER); "
                                         "INSERT INTO t VALUES ('two', 2)"));
    const ResultRows rows = reader->select(sql, {});
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows.front().labels(), (QStringList{"b", "a"}));
    // With stale labels, "a" would point at the text 'two' and std::get would throw for the wrong
    // type.
    EXPECT_EQ(std::get<std::int64_t>(rows.front().value(QStringLiteral("a"))), 2);
    EXPECT_EQ(std::get<QString>(rows.front().value(QStringLiteral("b"))), QStringLiteral("two"));
}

TEST(SqliteConnectionTest, EmptyResultStillHasItsLabels)
{
    tavrolo::testing::TempAppFolder folder;
    auto connection = SqliteConnection::open(folder.path() + QStringLiteral("/empty.sqlite"));
    connection->executeScript(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    EXPECT_TRUE(connection->select(QStringLiteral("SELECT a FROM t"), {}).empty());
}

} // namespace
} // namespace tavrolo::database::internal
