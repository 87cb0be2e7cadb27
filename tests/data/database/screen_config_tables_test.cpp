/*
 * Checks five tables for dashboards, saved filters, metric views, custom metrics and manually
 * entered metric values. The schema tests compare the generated SQL and the required fields
 * without opening a database; the others write rows through m_database and read them back. Rows
 * are written either from companions, which carry just the fields that were set, or from whole
 * entities, and much of the checking concerns how unset and null fields are stored. The key of
 * each table decides whether a second save replaces a row or adds one.
 */
#include "data/database/custom_metric_definitions_table.h"
#include "data/database/custom_metric_manual_input_values_table.h"
#include "data/database/dashboards_table.h"
#include "data/database/database_errors.h"
#include "data/database/saved_filters_table.h"
#include "data/database/saved_metric_views_table.h"
#include "data/database/tavrolo_database.h"
#include "database_file_fixture.h"
#include "schema_checks.h"
#include "support/await_task.h"
#include "table_test_values.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using schema_checks::expectEachText;
using schema_checks::failedFields;
using schema_checks::TextCase;
using test_values::names;
using test_values::utcAt;

using common::DateTime;
using tavrolo::testing::awaitTask;

// Lists the columns that toColumns yields for a row, in the order it yields them. With true as the
// second argument, fields that are null are left out, which the view test relies on.
template<TableRow Row>
std::vector<QString> columnNames(const Row &row)
{
    // This local vector hides the names() helper imported above, so the helper cannot be called
    // inside this function.
    std::vector<QString> names;
    for (const auto &[name, value] : toColumns(row, true))
        names.push_back(name);
    return names;
}

// The helpers build rows that are valid as they stand, so a test changes only the fields it is
// about.
class ScreenConfigTablesTest : public DatabaseFileTest
{
protected:
    // Sets just the four required fields. Since isPublic stays unset, an insert leaves its value
    // to the column default in the database.
    static DashboardEntitiesCompanion dashboard(const char *id, const char *name)
    {
        DashboardEntitiesCompanion companion;
        companion.set(&DashboardEntity::id, QString::fromLatin1(id))
            .set(&DashboardEntity::name, QString::fromLatin1(name))
            .set(&DashboardEntity::layoutType, QStringLiteral("grid"))
            .set(&DashboardEntity::widgetsJson, QStringLiteral(R"([{"type":"chart"}])"));
        return companion;
    }

    // The two times differ, so mixing up createdAt and updatedAt would show when a stored view is
    // compared with the original.
    static SavedMetricViewEntity view(const char *name, std::optional<QString> timeRange)
    {
        return {.name = QString::fromLatin1(name),
                .graphsJson = QStringLiteral("[]"),
                .filtersJson = QStringLiteral("[]"),
                .timeRangeJson = std::move(timeRange),
                .createdAt = utcAt(0),
                .updatedAt = utcAt(10)};
    }

    // The nullable fields are all null here, so a test that fills some of them can use a second
    // metric with the same id to see them cleared.
    static CustomMetricEntity metric(const char *id, const char *name, const char *type)
    {
        return {.id = QString::fromLatin1(id),
                .name = QString::fromLatin1(name),
                .expression = QStringLiteral("hrAverage / 2"),
                .filtersJson = QStringLiteral("[]"),
                .variablesJson = std::nullopt,
                .type = QString::fromLatin1(type),
                .valueType = std::nullopt,
                .scriptId = std::nullopt,
                .fileVersion = std::nullopt,
                .updatedAt = std::nullopt,
                .createdAt = std::nullopt};
    }
};

// The CREATE TABLE text is the file format of a new database.
TEST(ScreenConfigTablesSchema, CreateStatementsAreTheFileFormat)
{
    // The whole text is compared, so the order of columns, the spacing and the constraints all
    // count. A changed statement affects new files only; files that already exist need an upgrade
    // step that leads to the same schema.
    const std::vector<TextCase> cases{
        {DashboardEntitiesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "dashboards" ()"
         R"("id" TEXT NOT NULL, )"
         R"("name" TEXT NOT NULL, )"
         R"("layout_type" TEXT NOT NULL, )"
         R"("widgets_json" TEXT NOT NULL, )"
         R"("is_public" INTEGER NOT NULL DEFAULT 0 CHECK ("is_public" IN (0, 1)), )"
         R"("file_version" TEXT NULL, )"
         R"("updated_at" INTEGER NULL, )"
         R"("created_at" INTEGER NULL, )"
         R"(PRIMARY KEY ("id"));)"},
        {SavedFilterEntitiesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "saved_filters" ()"
         R"("id" TEXT NOT NULL, )"
         R"("name" TEXT NOT NULL, )"
         R"("filters_json" TEXT NOT NULL, )"
         R"("file_version" TEXT NULL, )"
         R"("updated_at" INTEGER NULL, )"
         R"("created_at" INTEGER NULL, )"
         R"(PRIMARY KEY ("id"));)"},
        {SavedMetricViewEntitiesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "saved_metric_views" ()"
         R"("name" TEXT NOT NULL, )"
         R"("graphs_json" TEXT NOT NULL, )"
         R"("filters_json" TEXT NOT NULL, )"
         R"("time_range_json" TEXT NULL, )"
         R"("created_at" INTEGER NOT NULL, )"
         R"("updated_at" INTEGER NOT NULL, )"
         R"(PRIMARY KEY ("name"));)"},
        {CustomMetricEntitiesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "custom_metric_definitions" ()"
         R"("id" TEXT NOT NULL, )"
         R"("name" TEXT NOT NULL, )"
         R"("expression" TEXT NOT NULL, )"
         R"("filters_json" TEXT NOT NULL, )"
         R"("variables_json" TEXT NULL, )"
         R"("type" TEXT NOT NULL, )"
         R"("value_type" TEXT NULL, )"
         R"("script_id" TEXT NULL, )"
         R"("file_version" TEXT NULL, )"
         R"("updated_at" INTEGER NULL, )"
         R"("created_at" INTEGER NULL, )"
         R"(PRIMARY KEY ("id"));)"},
        {CustomMetricManualInputValuesTable::createTableStatement(),
         R"(CREATE TABLE IF NOT EXISTS "custom_metric_manual_input_values" ()"
         R"("id" TEXT NOT NULL, )"
         R"("datetime" INTEGER NOT NULL, )"
         R"("metric_name" TEXT NOT NULL, )"
         R"("type" TEXT NOT NULL, )"
         R"("value" TEXT NOT NULL, )"
         R"("training_session_id" TEXT NULL, )"
         R"(PRIMARY KEY ("id"));)"},
    };
    expectEachText(cases);
    // Views are identified by their name and have no id column, which is why saving under the same
    // name replaces a view.
    EXPECT_EQ(SavedMetricViewEntitiesTable::primaryKey(), names({"name"}));
}

// An insert names every required field it lacks; optional ones and defaults are never missing.
TEST(ScreenConfigTablesSchema, AnEmptyInsertNamesExactlyTheRequiredFields)
{
    // The expected names are the field names of the entities, such as layoutType, and not the
    // column names, such as layout_type. For a dashboard isPublic is not listed, because the
    // column has a default.
    expectEachText({
        {failedFields(
             DashboardEntitiesTable::validateIntegrity(DashboardEntitiesCompanion(), true)),
         "id,name,layoutType,widgetsJson"},
        {failedFields(
             SavedFilterEntitiesTable::validateIntegrity(SavedFilterEntitiesCompanion(), true)),
         "id,name,filtersJson"},
        {failedFields(SavedMetricViewEntitiesTable::validateIntegrity(
             SavedMetricViewEntitiesCompanion(), true)),
         "name,graphsJson,filtersJson,createdAt,updatedAt"},
        {failedFields(
             CustomMetricEntitiesTable::validateIntegrity(CustomMetricEntitiesCompanion(), true)),
         "id,name,expression,filtersJson,type"},
        {failedFields(CustomMetricManualInputValuesTable::validateIntegrity(
             CustomMetricManualInputValuesCompanion(), true)),
         "id,datetime,metricName,type,value"},
    });
    // With false the companion is not checked as an insert. Absent fields are then no error, so
    // even an empty companion passes.
    EXPECT_TRUE(
        DashboardEntitiesTable::validateIntegrity(DashboardEntitiesCompanion(), false).isValid());
}

TEST_F(ScreenConfigTablesTest, ADashboardWithoutIsPublicReadsFalseAndTheCheckRefusesOtherValues)
{
    awaitTask(m_database.insert(dashboard("d1", "Home")));
    auto stored = awaitTask(m_database.selectFirst(DashboardEntitiesTable{}));
    ASSERT_TRUE(stored.has_value());
    // Nothing was set for isPublic, so the false comes from DEFAULT 0 in the table.
    EXPECT_FALSE(stored->isPublic);
    EXPECT_EQ(stored->widgetsJson, QStringLiteral(R"([{"type":"chart"}])"));
    EXPECT_EQ(stored->fileVersion, std::nullopt);
    EXPECT_EQ(stored->createdAt, std::nullopt);

    // The CHECK constraint allows only 0 and 1. SQLite undoes the failed statement, so the row
    // read next still holds the old value.
    EXPECT_THROW(execute("UPDATE dashboards SET is_public = 2"), DatabaseException);
    stored = awaitTask(m_database.selectFirst(DashboardEntitiesTable{}));
    EXPECT_FALSE(stored->isPublic);
}

TEST_F(ScreenConfigTablesTest, SavingUnderAnExistingIdReplacesTheDashboardAndItsNulls)
{
    DashboardEntitiesCompanion first = dashboard("d1", "Home");
    // Gives each optional field a value first, so that the nulls read at the end must come from
    // the second save.
    first.set(&DashboardEntity::isPublic, true)
        .set(&DashboardEntity::fileVersion, QStringLiteral("v3"))
        .set(&DashboardEntity::updatedAt, utcAt(5))
        .set(&DashboardEntity::createdAt, utcAt(1));
    awaitTask(m_database.upsert(first));

    DashboardEntitiesCompanion second = dashboard("d1", "Training");
    // Setting a field to nullopt is different from leaving it unset: the field is present in the
    // companion and its NULL is written over the old value, so the version v3 is gone afterwards.
    second.set(&DashboardEntity::layoutType, QStringLiteral("lane"))
        .set(&DashboardEntity::isPublic, false)
        .set(&DashboardEntity::fileVersion, std::nullopt)
        .set(&DashboardEntity::updatedAt, std::nullopt)
        .set(&DashboardEntity::createdAt, std::nullopt);
    awaitTask(m_database.upsert(second));

    const auto rows = awaitTask(m_database.select(DashboardEntitiesTable{}));
    // One row means that the second save met the first through the shared id; a changed name does
    // not make it a new dashboard.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, QStringLiteral("Training"));
    EXPECT_EQ(rows[0].layoutType, QStringLiteral("lane"));
    EXPECT_FALSE(rows[0].isPublic);
    EXPECT_EQ(rows[0].fileVersion, std::nullopt);
    EXPECT_EQ(rows[0].updatedAt, std::nullopt);
    EXPECT_EQ(rows[0].createdAt, std::nullopt);
}

TEST_F(ScreenConfigTablesTest, DashboardsAndFiltersMayShareNames)
{
    // Only the id is a key in these two tables, so a second row with the same name is accepted.
    awaitTask(m_database.insert(dashboard("d1", "Home")));
    awaitTask(m_database.insert(dashboard("d2", "Home")));
    const auto byName = awaitTask(
        m_database.select(DashboardEntitiesTable{},
                          {.where = equals(&DashboardEntity::name, QStringLiteral("Home"))}));
    EXPECT_EQ(byName.size(), 2u);

    // The optional fields are left unset here, and with no default in the table they are stored as
    // NULL.
    for (const char *id : {"f1", "f2"}) {
        SavedFilterEntitiesCompanion filter;
        filter.set(&SavedFilterEntity::id, QString::fromLatin1(id))
            .set(&SavedFilterEntity::name, QStringLiteral("Long runs"))
            .set(&SavedFilterEntity::filtersJson, QStringLiteral("[]"));
        awaitTask(m_database.insert(filter));
    }
    const auto filters = awaitTask(m_database.select(SavedFilterEntitiesTable{}));
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].fileVersion, std::nullopt);
    EXPECT_EQ(filters[0].updatedAt, std::nullopt);
    EXPECT_EQ(filters[0].createdAt, std::nullopt);
}

TEST_F(ScreenConfigTablesTest, AViewWithoutTimeRangeStoresNullAndLeavesItOutOfItsColumns)
{
    // wholeRow turns the entity into a companion for upsert. The empty braces give a time range of
    // nullopt.
    awaitTask(m_database.upsert(SavedMetricViewEntitiesCompanion::wholeRow(view("Weekly", {}))));
    const auto stored = awaitTask(m_database.selectFirst(SavedMetricViewEntitiesTable{}));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->timeRangeJson, std::nullopt);
    // Only five of the six columns are listed, as time_range_json is null and therefore skipped.
    EXPECT_EQ(columnNames(*stored),
              names({"name", "graphs_json", "filters_json", "created_at", "updated_at"}));
    // JSON treats the same null differently: the key is kept with a null value, so a reader can
    // rely on finding it.
    EXPECT_TRUE(toJson(*stored).at("timeRangeJson").is_null());

    // With a value, the column is listed again, in its declared place between filters_json and
    // created_at.
    const SavedMetricViewEntity ranged = view("Weekly", QStringLiteral(R"({"days":7})"));
    EXPECT_EQ(columnNames(ranged),
              names({"name",
                     "graphs_json",
                     "filters_json",
                     "time_range_json",
                     "created_at",
                     "updated_at"}));
}

TEST_F(ScreenConfigTablesTest, AViewSavedUnderAnExistingNameReplacesIt)
{
    // The first version has a time range, so that the second one, which has none, must clear it.
    awaitTask(m_database.upsert(
        SavedMetricViewEntitiesCompanion::wholeRow(view("Weekly", QStringLiteral("{}")))));
    SavedMetricViewEntity second = view("Weekly", {});
    second.graphsJson = QStringLiteral(R"([{"metric":"hrAverage"}])");
    second.updatedAt = utcAt(99);
    awaitTask(m_database.upsert(SavedMetricViewEntitiesCompanion::wholeRow(second)));
    // A plain insert does not replace: the name is already taken, so the primary key refuses the
    // row.
    EXPECT_THROW(awaitTask(m_database.insert(view("Weekly", {}))), DatabaseException);

    const auto rows = awaitTask(m_database.select(SavedMetricViewEntitiesTable{}));
    ASSERT_EQ(rows.size(), 1u);
    // Comparing the whole row covers the cleared time range and also shows that the refused insert
    // changed nothing, since that view had an updatedAt of utcAt(10) and not utcAt(99).
    EXPECT_TRUE(rows[0] == second);
}

TEST_F(ScreenConfigTablesTest, MetricDefinitionsKeepTheirTextsAndNulls)
{
    // Both metrics are called load, which is allowed because only the id is the key. The optional
    // fields filled here are the ones the later upsert has to clear.
    CustomMetricEntity script = metric("m1", "load", "script");
    script.variablesJson = QStringLiteral(R"(["a","b"])");
    script.valueType = QStringLiteral("number");
    script.scriptId = QStringLiteral("s1");
    awaitTask(m_database.upsert(CustomMetricEntitiesCompanion::wholeRow(script)));
    awaitTask(m_database.insert(metric("m2", "load", "formula")));
    // Upserting the metric with null variables writes NULL over the stored ones.
    awaitTask(m_database.upsert(
        CustomMetricEntitiesCompanion::wholeRow(metric("m1", "load", "calculation"))));

    // Without an order SQLite may return rows in any sequence; sorting by id puts m1 at 0 and m2
    // at 1.
    const auto rows = awaitTask(m_database.select(CustomMetricEntitiesTable{},
                                                  {.orderBy = {orderBy(&CustomMetricEntity::id)}}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0] == metric("m1", "load", "calculation"));
    EXPECT_EQ(rows[0].variablesJson, std::nullopt);
    EXPECT_EQ(rows[0].valueType, std::nullopt);
    EXPECT_EQ(rows[0].scriptId, std::nullopt);
    // The metric m2 still has its own type, so the upsert of m1 did not touch the row that shares
    // its name.
    EXPECT_EQ(rows[1].type, QStringLiteral("formula"));
    // A row read from the database must hash like an equal one built in memory, so the hash may
    // depend only on the field values.
    EXPECT_EQ(rowHash(rows[0]), rowHash(metric("m1", "load", "calculation")));
}

TEST_F(ScreenConfigTablesTest, ManualValuesAreStoredAsEnteredWithoutReferenceChecks)
{
    // The 750 milliseconds are there on purpose, to show what happens to fractions of a second
    // when the time is stored.
    const DateTime when = DateTime::fromMillisecondsSinceEpoch(1'700'000'000'750, true);
    const auto value = [&](const char *id, std::optional<QString> session) {
        return CustomMetricManualInputValue{.id = QString::fromLatin1(id),
                                            .datetime = when,
                                            .metricName = QStringLiteral("custom.weight"),
                                            .type = QStringLiteral("number"),
                                            .value = QStringLiteral("72.50"),
                                            .trainingSessionId = std::move(session)};
    };
    // The table declares no foreign key for training_session_id, so an id that matches no session
    // is accepted and kept.
    awaitTask(m_database.insert(value("v1", QStringLiteral("no-such-session"))));
    awaitTask(m_database.insert(value("v2", std::nullopt)));

    const auto rows =
        awaitTask(m_database.select(CustomMetricManualInputValuesTable{},
                                    {.orderBy = {orderBy(&CustomMetricManualInputValue::id)}}));
    ASSERT_EQ(rows.size(), 2u);
    // The value column is TEXT, so the trailing zero survives; a number would come back as 72.5.
    EXPECT_EQ(rows[0].value, QStringLiteral("72.50"));
    EXPECT_EQ(rows[0].trainingSessionId, QStringLiteral("no-such-session"));
    EXPECT_EQ(rows[1].trainingSessionId, std::nullopt);
    EXPECT_EQ(rows[1].datetime.secondsSinceEpoch(), 1'700'000'000);
    // Times are stored in whole seconds. The check on seconds alone could hide a leftover
    // fraction; if the milliseconds had been kept, this remainder would be 750000.
    EXPECT_EQ(rows[1].datetime.microsecondsSinceEpoch() % 1'000'000, 0);
}

} // namespace
} // namespace tavrolo::database
