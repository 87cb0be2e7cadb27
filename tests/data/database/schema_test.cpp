/*
 * Creates a database in a fresh folder and compares what SQLite reports about it with the
 * declarations from currentSchemaEntities(). One test goes through the columns of the declared
 * tables, with two helpers that turn a declaration into the form SQLite reports; the other checks
 * the order in which tables and indexes were made. An entity without columns stands for an index.
 */
#include "data/database/schema_entities.h"
#include "data/database/schema_sql.h"
#include "data/database/tavrolo_database.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using tavrolo::testing::awaitTask;

// SQLite reports a missing default as NULL, which the empty SqlValue matches. Otherwise dflt_value
// is the text of the literal, so a default of 0 is compared as text and not as a number.
SqlValue expectedDefault(const ColumnInfo &column)
{
    if (!column.defaultValue.isSet())
        return {};
    const QString literal = defaultLiteral(column.defaultValue);
    // SQLite reports an expression default without the brackets around it.
    if (column.defaultValue.kind == ColumnDefault::Kind::CurrentTime)
        return literal.mid(1, literal.size() - 2);
    return literal;
}

std::int64_t keyPosition(const std::vector<QString> &key, const QString &name)
{
    const auto found = std::find(key.begin(), key.end(), name);
    return found == key.end() ? 0 : (found - key.begin()) + 1;
}

// Every table of a new file, as SQLite reports it, against its declaration.
TEST(Schema, ANewFileHoldsEveryTableAsDeclared)
{
    tavrolo::testing::TempAppFolder folder;
    TavroloDatabase database;
    const std::vector<SchemaEntity> entities = currentSchemaEntities();
    for (const SchemaEntity &entity : entities) {
        if (entity.columns.empty())
            continue;
        SCOPED_TRACE(entity.name.toStdString());
        const ResultRows info = awaitTask(database.customSelect(
            QStringLiteral("SELECT * FROM pragma_table_info(?)"), {entity.name}));
        // A mismatch has to end the test here, since the loop uses the row number of info as an
        // index into entity.columns.
        ASSERT_EQ(info.size(), entity.columns.size());
        for (std::size_t i = 0; i < info.size(); ++i) {
            const ColumnInfo &column = entity.columns[i];
            SCOPED_TRACE(column.sqlName.toStdString());
            EXPECT_EQ(info[i].value(QStringLiteral("name")), SqlValue{column.sqlName});
            EXPECT_EQ(info[i].value(QStringLiteral("type")),
                      SqlValue{QString::fromLatin1(sqlTypeName(column.kind))});
            EXPECT_EQ(info[i].value(QStringLiteral("notnull")),
                      SqlValue{std::int64_t{column.nullable ? 0 : 1}});
            EXPECT_EQ(info[i].value(QStringLiteral("dflt_value")), expectedDefault(column));
            EXPECT_EQ(info[i].value(QStringLiteral("pk")),
                      SqlValue{keyPosition(entity.primaryKey, column.sqlName)});
        }
    }
}

TEST(Schema, ANewFileIsCreatedInRegistrationOrder)
{
    tavrolo::testing::TempAppFolder folder;
    TavroloDatabase database;
    // In a new file the rowid order of sqlite_master is the order of creation. The escaped
    // underscore matches literally, which leaves out SQLite's own entries, such as the automatic
    // indexes behind primary keys.
    const ResultRows created = awaitTask(database.customSelect(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type IN ('table', 'index') AND name NOT LIKE "
        "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")));
    std::vector<SqlValue> names;
    for (const ResultRow &row : created)
        names.push_back(row.value(QStringLiteral("name")));
    std::vector<SqlValue> expected;
    for (const SchemaEntity &entity : currentSchemaEntities())
        expected.emplace_back(entity.name);
    // The zone-revision references get their indexes right after the declared schema.
    for (const char *index : {"idx_zone_definitions_revision_id",
                              "idx_capacity_revisions_revision_id",
                              "idx_training_sessions_zone_revision_id"})
        expected.emplace_back(QString::fromLatin1(index));
    EXPECT_EQ(names, expected);
}

} // namespace
} // namespace tavrolo::database
