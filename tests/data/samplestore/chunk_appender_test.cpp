/*
 * Pushes rows through ChunkAppender and reads them back with SQL, so the checks cover what the
 * tables hold and not only what the appender reports. Each appender lives inside one
 * executeWithConnection call and follows the same order: beginRow, setters that address a cell by
 * column index, endRow, and a single finish after the last row. The appender tests cover values
 * outside a column's range, cells left unset over several chunks, and rows that reach their table
 * through a query. The last test needs no store and converts source names to integer codes and
 * back.
 */
#include "data/samplestore/chunk_appender.h"

#include "data/samplestore/integration_codes.h"
#include "sample_store_fixture.h"

#include <cmath>
#include <limits>

namespace tavrolo::samplestore {
namespace {

using tavrolo::testing::awaitTask;

class ChunkAppenderTest : public testing::SampleStoreTest
{};

// The order must match the CREATE TABLE statements of the tests below, because the setters take an
// index into this list: 1 is hr, 3 is speed, 5 is label.
constexpr ColumnSpec valueColumns[] = {
    {"id", ColumnKind::Integer},
    {"hr", ColumnKind::UTinyInt},
    {"power", ColumnKind::USmallInt},
    {"speed", ColumnKind::Real},
    {"latitude", ColumnKind::Double},
    {"label", ColumnKind::Varchar},
};

struct ValueCase
{
    const char *name;
    std::size_t column;
    double value;
    const char *check; // a query that gives 1 when the stored value is right
};

TEST_F(ChunkAppenderTest, ValuesThatDoNotFitTheirColumnAreStoredAsNull)
{
    execute("CREATE TABLE v (id INTEGER, hr UTINYINT, power USMALLINT, speed REAL, "
            "latitude DOUBLE, label VARCHAR)");
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // 255 and 65535 are the largest values of their column types and must be kept, while 300 and
    // -5 fall outside them. 72.6 shows rounding to the nearest integer, since cutting off the
    // fraction would give 72. 1e300 is finite as a double but far above the largest float, about
    // 3.4e38, so a REAL column cannot hold it.
    const ValueCase cases[] = {
        {"heart rate 300", 1, 300, "SELECT hr IS NULL FROM v"},
        {"heart rate 255", 1, 255, "SELECT hr = 255 FROM v"},
        {"heart rate rounds", 1, 72.6, "SELECT hr = 73 FROM v"},
        {"negative power", 2, -5, "SELECT power IS NULL FROM v"},
        {"power 65535", 2, 65535, "SELECT power = 65535 FROM v"},
        {"NaN speed", 3, nan, "SELECT speed IS NULL FROM v"},
        {"speed beyond float", 3, 1e300, "SELECT speed IS NULL FROM v"},
        {"infinite latitude", 4, -inf, "SELECT latitude IS NULL FROM v"},
        {"latitude keeps precision", 4, 60.123456789, "SELECT latitude = 60.123456789 FROM v"},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The check queries have no WHERE, so the row of the case before must be gone for the
        // result to speak for this case alone.
        execute("DELETE FROM v");
        const std::size_t rejected =
            awaitTask(store()->executeWithConnection([c](Connection &connection) {
                ChunkAppender appender(connection, "v", valueColumns);
                appender.beginRow();
                appender.setInteger(0, 1);
                appender.setNumber(c.column, c.value);
                appender.endRow();
                appender.finish();
                return appender.rejectedValues();
            }));
        EXPECT_EQ(queryInt(c.check), 1);
        // The expected count comes from the text of the check: a query with "IS NULL" stands for a
        // refused value and expects one rejection, any other expects none. A new case for a
        // refused value has to use that wording.
        EXPECT_EQ(rejected, std::string(c.check).find("IS NULL") != std::string::npos ? 1u : 0u);
    }
}

TEST_F(ChunkAppenderTest, WritesManyChunksAndLeavesUnsetCellsNull)
{
    execute("CREATE TABLE v (id INTEGER, hr UTINYINT, power USMALLINT, speed REAL, "
            "latitude DOUBLE, label VARCHAR)");
    constexpr int rows = 5000; // more than two chunks of 2048
    awaitTask(store()->executeWithConnection([](Connection &connection) {
        ChunkAppender appender(connection, "v", valueColumns);
        for (int row = 0; row < rows; ++row) {
            appender.beginRow();
            appender.setInteger(0, row);
            // Odd rows follow a row that did set hr, so a value carried over from an earlier row
            // would raise count(hr) above 2500.
            if (row % 2 == 0)
                appender.setNumber(1, 100);
            appender.setText(5, QStringLiteral("it's row %1").arg(row));
            appender.endRow();
        }
        // Two chunks take 4096 of the 5000 rows. The other 904 only partly fill a third, so the
        // counts below also prove that an incomplete chunk gets written.
        appender.finish();
    }));

    EXPECT_EQ(queryInt("SELECT count(*) FROM v"), rows);
    // The sum catches a lost row that is made up for by a duplicate, which the count alone would
    // miss.
    EXPECT_EQ(queryInt("SELECT sum(id) FROM v"), rows * (rows - 1) / 2);
    EXPECT_EQ(queryInt("SELECT count(hr) FROM v"), rows / 2);
    EXPECT_EQ(queryInt("SELECT count(*) FROM v WHERE power IS NULL AND speed IS NULL"), rows);
    // The doubled quote is SQL escaping for a single one; the stored label has the one apostrophe
    // that was passed to setText.
    EXPECT_EQ(queryInt("SELECT count(*) FROM v WHERE label = 'it''s row 4999'"), 1);
}

TEST_F(ChunkAppenderTest, QueryAppenderUpserts)
{
    execute("CREATE TABLE u (id INTEGER PRIMARY KEY, hr UTINYINT);"
            "INSERT INTO u VALUES (1, 50), (2, 60);");
    constexpr ColumnSpec columns[] = {{"id", ColumnKind::Integer}, {"hr", ColumnKind::UTinyInt}};
    awaitTask(store()->executeWithConnection([columns](Connection &connection) {
        // The rows do not go straight into a table here: the statement reads them as
        // appended_data, under the names given in columns, and decides itself what happens to an
        // id that exists.
        ChunkAppender appender(connection,
                               columns,
                               "INSERT INTO u SELECT id, hr FROM appended_data "
                               "ON CONFLICT (id) DO UPDATE SET hr = excluded.hr");
        // Id 2 is there with hr 60 and must become 61, id 3 is new, and id 1 is left alone, which
        // makes three rows in the end.
        for (const auto &[id, hr] : {std::pair{2, 61}, std::pair{3, 70}}) {
            appender.beginRow();
            appender.setInteger(0, id);
            appender.setNumber(1, hr);
            appender.endRow();
        }
        appender.finish();
    }));

    EXPECT_EQ(queryInt("SELECT count(*) FROM u"), 3);
    EXPECT_EQ(queryInt("SELECT hr FROM u WHERE id = 2"), 61);
}

TEST(IntegrationCodes, NamesAndCodes)
{
    // Codes 0 to 5 convert back to their name. Code 6 is shared by names that are not recognised,
    // and matching is case sensitive, so "Polar" gets 6 while "polar" gets 0.
    const std::pair<const char *, int> cases[] = {{"polar", 0},
                                                  {"oura", 1},
                                                  {"garmin", 2},
                                                  {"tavrolo", 3},
                                                  {"apple_health", 4},
                                                  {"intervals", 5},
                                                  {"Polar", 6},
                                                  {"whoop", 6},
                                                  {"", 6}};
    for (const auto &[name, code] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sourceToInt(QString::fromUtf8(name)), code);
        if (code < 6) {
            EXPECT_EQ(intToSource(code), QString::fromUtf8(name));
        }
    }
    // A name stored as 6 cannot be recovered: "whoop" comes back as "unknown". Codes outside the
    // range, such as 9 and -1, give the same text instead of an error.
    EXPECT_EQ(intToSource(6), QStringLiteral("unknown"));
    EXPECT_EQ(intToSource(9), QStringLiteral("unknown"));
    EXPECT_EQ(intToSource(-1), QStringLiteral("unknown"));
}

} // namespace
} // namespace tavrolo::samplestore
