/*
 * Checks the mapping from text ids to the integer ids used in the store. A lookup returns the id
 * already recorded for its key, or else records the next value of a sequence. Every lookup runs in
 * a transaction of its own, so a repeated one has to find a row that an earlier transaction
 * committed. The mapping is tested both with the id alone as key and with id and source together.
 */
#include "data/samplestore/mapping/id_mapping.h"

#include "data/samplestore/integration_codes.h"
#include "sample_store_fixture.h"

namespace tavrolo::samplestore {
namespace {

using tavrolo::testing::awaitTask;

class IdMappingTest : public testing::SampleStoreTest
{
protected:
    // The table is captured by reference, which holds because awaitTask does not return before the
    // work is done. source stays empty for a mapping keyed by id alone.
    std::int64_t storeId(const IdMappingTable &table,
                         const QString &id,
                         std::optional<int> source = std::nullopt)
    {
        return awaitTask(store()->executeInTransaction([&table, id, source](Connection &c) {
            return getOrCreateStoreId(c, table, id, source);
        }));
    }

    // Unlike storeId, this keeps the whole StoreId, so a test can see whether the mapping was made
    // by this call.
    StoreId sessionId(const QString &id)
    {
        return awaitTask(store()->executeInTransaction(
            [id](Connection &c) { return findOrCreateDuckDbSessionId(c, id); }));
    }
};

// A mapping keyed by source as well as id, the shape of the activity and sleep mappings.
constexpr IdMappingTable activityMapping{
    "SELECT duckdb_activity_id FROM activity_mapping "
    "WHERE sqlite_activity_id = ? AND source = ?",
    "INSERT INTO activity_mapping (duckdb_activity_id, sqlite_activity_id, source) "
    "VALUES (nextval('activity_id_seq'), ?, ?)",
    true};

TEST_F(IdMappingTest, SessionIdsAreStableAndSequential)
{
    const std::int64_t first = storeId(sessionMappingTable, QStringLiteral("a"));
    const std::int64_t second = storeId(sessionMappingTable, QStringLiteral("b"));

    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(storeId(sessionMappingTable, QStringLiteral("a")), first);
    EXPECT_EQ(queryInt("SELECT count(*) FROM session_mapping"), 2);
}

// Only an id taken from the sequence just now counts as new: the sample writer skips
// replacing the rows of a new one.
TEST_F(IdMappingTest, AnIdIsNewOnlyWhenTheMappingIsMade)
{
    struct Step
    {
        const char *id = nullptr;
        std::int64_t value = 0;
        bool isNew = false;
    };

    // The repeated ids must return their first value with isNew false: "a" gives 1 as new, then 1
    // again as known.
    const Step steps[] = {{"a", 1, true}, {"b", 2, true}, {"a", 1, false}, {"b", 2, false}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.id);
        const StoreId id = sessionId(QString::fromLatin1(step.id));
        EXPECT_EQ(id.value, step.value);
        EXPECT_EQ(id.isNew, step.isNew);
    }
}

TEST_F(IdMappingTest, SourceKeyedMappingsSeparateTheSameIdPerSource)
{
    const QString day = QStringLiteral("2025-03-01");
    const std::int64_t oura = storeId(activityMapping, day, sourceToInt(u"oura"));
    const std::int64_t polar = storeId(activityMapping, day, sourceToInt(u"polar"));

    EXPECT_NE(oura, polar);
    EXPECT_EQ(storeId(activityMapping, day, sourceToInt(u"oura")), oura);
    // Polar was stored last, so the highest id belongs to it and has source code 0. If the
    // repeated oura lookup had added a row, that row would have the highest id and the query would
    // give 1.
    EXPECT_EQ(queryInt("SELECT source FROM activity_mapping WHERE duckdb_activity_id = "
                       "(SELECT max(duckdb_activity_id) FROM activity_mapping)"),
              0);
}

} // namespace
} // namespace tavrolo::samplestore
