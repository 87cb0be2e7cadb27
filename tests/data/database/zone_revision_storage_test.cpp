/*
 * Runs the zone revision transactions against a real database file and reads the tables back to
 * see what they did. The helpers first build companions, which are partial rows whose columns may
 * be absent, and the fixture passes them in transaction bodies that save, close or delete a
 * revision. Zones, capacities and sessions refer to a revision by foreign key, so a revision has
 * to be stored before the rows that name it. Other tests go past those bodies with raw SQL or
 * single inserts to show which rules the database itself enforces.
 */
#include "data/database/zone_revision_storage.h"

#include "data/database/capacity_estimates_table.h"
#include "data/database/capacity_revisions_table.h"
#include "data/database/database_errors.h"
#include "data/database/training_sessions_table.h"
#include "data/database/zone_definitions_table.h"
#include "data/database/zone_revisions_table.h"
#include "training_tables_fixture.h"

namespace tavrolo::database {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// Gives times exactly 86,400 seconds apart, so day(1) is 1,700,086,400. They fall at 22:13:20 UTC
// and not at midnight. The sum is computed as int, which with 32 bits holds up to n = 5179.
DateTime day(int n)
{
    return DateTime::fromSecondsSinceEpoch(1'700'000'000 + n * 86'400);
}

// Fills in every column, so a test changes only what it is about. The sport and zone type are the
// same for each call, which makes two such revisions the same kind when open ones are closed.
ZoneRevisionsCompanion revision(const char *id, DateTime start)
{
    ZoneRevisionsCompanion companion;
    // An end date set to nullopt is a written null, meaning the revision is open. Leaving the
    // column out takes a call to unset().
    companion.set(&ZoneRevisionEntity::id, QString::fromLatin1(id))
        .set(&ZoneRevisionEntity::name, QStringLiteral("Running HR"))
        .set(&ZoneRevisionEntity::sport, SportTypeEntity::Running)
        .set(&ZoneRevisionEntity::zoneType, ZoneTypeEntity::HeartRate)
        .set(&ZoneRevisionEntity::startDate, start)
        .set(&ZoneRevisionEntity::endDate, std::nullopt)
        .set(&ZoneRevisionEntity::createdAt, start)
        .set(&ZoneRevisionEntity::isDefault, false);
    return companion;
}

// Bounds, name and intensity are fixed, so zones differ only in id, revision and index. The
// revision id has to exist by the time the row is stored.
ZoneDefinitionsCompanion zone(const char *id, const char *revisionId, std::int64_t index)
{
    ZoneDefinitionsCompanion companion;
    companion.set(&ZoneDefinitionEntity::id, QString::fromLatin1(id))
        .set(&ZoneDefinitionEntity::zoneRevisionId, QString::fromLatin1(revisionId))
        .set(&ZoneDefinitionEntity::zoneIndex, index)
        .set(&ZoneDefinitionEntity::name, QStringLiteral("Zone"))
        .set(&ZoneDefinitionEntity::intensityLevel, IntensityLevelEntity::Moderate)
        .set(&ZoneDefinitionEntity::lowerBound, 120.0)
        .set(&ZoneDefinitionEntity::upperBound, 140.0)
        .set(&ZoneDefinitionEntity::color, std::nullopt);
    return companion;
}

CapacityRevisionsCompanion capacity(const char *id, const char *revisionId, DateTime effective)
{
    CapacityRevisionsCompanion companion;
    companion.set(&CapacityRevisionEntity::id, QString::fromLatin1(id))
        .set(&CapacityRevisionEntity::zoneRevisionId, QString::fromLatin1(revisionId))
        .set(&CapacityRevisionEntity::capacityType, CapacityTypeEntity::HrMax)
        .set(&CapacityRevisionEntity::value, 190.0)
        .set(&CapacityRevisionEntity::effectiveDate, effective);
    return companion;
}

// Builds on the fixture that adds a device, because a session row cannot be stored without one.
class ZoneRevisionStorageTest : public TrainingTablesTest
{
protected:
    // Takes the revision, its zones and its capacities as one body and waits for the transaction,
    // so a read that follows sees the finished save.
    void save(SaveZoneRevision body) { awaitTask(m_database.transaction(std::move(body))); }

    // Rows with equal start dates come back in no fixed order; a test that has such rows must look
    // them up by id.
    std::vector<ZoneRevisionEntity> revisions()
    {
        Query query{.orderBy = {orderBy(&ZoneRevisionEntity::startDate)}};
        return awaitTask(m_database.select(ZoneRevisionsTable{}, std::move(query)));
    }

    std::vector<QString> zoneIds()
    {
        Query query{.orderBy = {orderBy(&ZoneDefinitionEntity::id)}};
        std::vector<QString> ids;
        for (const auto &row : awaitTask(m_database.select(ZoneDefinitionsTable{}, query)))
            ids.push_back(row.id);
        return ids;
    }
};

TEST_F(ZoneRevisionStorageTest, ARevisionWithoutTheDefaultFlagReadsFalseAndOnlyZeroOrOneIsStored)
{
    ZoneRevisionsCompanion companion = revision("r1", day(0));
    // Both columns may be missing for different reasons: is_default has a column default of 0, and
    // end_date accepts null.
    companion.unset(&ZoneRevisionEntity::isDefault).unset(&ZoneRevisionEntity::endDate);
    EXPECT_TRUE(ZoneRevisionsTable::validateIntegrity(companion, true).isValid());
    awaitTask(m_database.insert(companion));
    const auto stored = awaitTask(m_database.selectFirst(ZoneRevisionsTable{}));
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->isDefault);
    EXPECT_FALSE(stored->endDate.has_value());
    EXPECT_EQ(stored->sport, SportTypeEntity::Running);

    // The CHECK constraint refuses 2, so the row keeps its 0 and the next update still finds it to
    // change.
    EXPECT_THROW(execute("UPDATE zone_revisions SET is_default = 2"), DatabaseException);
    EXPECT_EQ(execute("UPDATE zone_revisions SET is_default = 1"), 1);
    EXPECT_TRUE(awaitTask(m_database.selectFirst(ZoneRevisionsTable{}))->isDefault);
}

// Stored enum columns are left to the database's NOT NULL.
TEST_F(ZoneRevisionStorageTest, AMissingEnumPassesValidationAndTheDatabaseRefusesTheRow)
{
    ZoneRevisionsCompanion companion = revision("r1", day(0));
    // Two required columns are missing, but only the name is reported.
    companion.unset(&ZoneRevisionEntity::sport).unset(&ZoneRevisionEntity::name);
    const VerificationContext context = ZoneRevisionsTable::validateIntegrity(companion, true);
    ASSERT_EQ(context.failures.size(), 1u);
    EXPECT_EQ(context.failures[0].first, QStringLiteral("name"));

    // With the name restored, the missing sport is the one reason left for the insert to fail.
    companion.set(&ZoneRevisionEntity::name, QStringLiteral("x"));
    EXPECT_THROW(awaitTask(m_database.insert(companion)), DatabaseException);
    EXPECT_EQ(count("zone_revisions"), 0);
}

TEST_F(ZoneRevisionStorageTest, AnEnumIndexOutsideItsValuesFailsTheRead)
{
    // The capacity rows inserted below name r1, so it has to exist first.
    save({revision("r1", day(0)), {}, {}});

    struct Case
    {
        std::int64_t stored;
        // Empty when reading the stored index must throw.
        std::optional<CapacityTypeEntity> read;
    };

    // The enum runs from 0 to 2, so 3 and -1 are the nearest values outside it on either side.
    const std::vector<Case> cases{
        {0, CapacityTypeEntity::HrMax},
        {2, CapacityTypeEntity::Ftpa},
        {3, std::nullopt},
        {-1, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // Each round reuses the id 'c', which would otherwise collide with the row of the round
        // before.
        execute("DELETE FROM capacity_revisions");
        // Raw SQL is needed to store an index that no enumerator has. The column has no CHECK, so
        // the database accepts it and the error appears only on reading.
        execute("INSERT INTO capacity_revisions VALUES ('c', 'r1', ?, 190.0, 0)", {c.stored});
        if (c.read) {
            EXPECT_EQ(awaitTask(m_database.selectFirst(CapacityRevisionsTable{}))->capacityType,
                      *c.read);
            continue;
        }
        // EXPECT_THROW would not give access to the message, which has to name the column at
        // fault.
        try {
            awaitTask(m_database.selectFirst(CapacityRevisionsTable{}));
            ADD_FAILURE() << "read an out-of-range index";
        } catch (const DatabaseException &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(u"RangeError"));
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"capacity_type"));
        }
    }
}

TEST_F(ZoneRevisionStorageTest, SavingTwiceKeepsTheSecondValuesAndExactlyItsZones)
{
    save({revision("r1", day(0)),
          {zone("z1", "r1", 1), zone("z2", "r1", 2)},
          {capacity("c1", "r1", day(0))}});
    ZoneRevisionsCompanion renamed = revision("r1", day(1));
    renamed.set(&ZoneRevisionEntity::name, QStringLiteral("renamed"));
    // Compared with the first save, z1 is dropped, z2 stays with a new index and z3 is added,
    // while c1 gives way to two others. The later capacity is listed first, so finding c2 before
    // c3 below is the work of the date ordering.
    save({renamed,
          {zone("z2", "r1", 1), zone("z3", "r1", 1)},
          {capacity("c3", "r1", day(2)), capacity("c2", "r1", day(1))}});

    const auto stored = revisions();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, QStringLiteral("renamed"));
    EXPECT_EQ(stored[0].startDate, day(1));
    // Two zones may share an index.
    EXPECT_EQ(zoneIds(), (std::vector<QString>{QStringLiteral("z2"), QStringLiteral("z3")}));

    Query byDate{.where = equals(&CapacityRevisionEntity::zoneRevisionId, QStringLiteral("r1")),
                 .orderBy = {orderBy(&CapacityRevisionEntity::effectiveDate)}};
    const auto capacities =
        awaitTask(m_database.select(CapacityRevisionsTable{}, std::move(byDate)));
    ASSERT_EQ(capacities.size(), 2u);
    EXPECT_EQ(capacities[0].id, QStringLiteral("c2"));
    EXPECT_EQ(capacities[1].id, QStringLiteral("c3"));

    // Empty lists mean no zones and no capacities, not "leave them as they are": a save replaces
    // the whole set.
    save({revision("r1", day(1)), {}, {}});
    EXPECT_TRUE(zoneIds().empty());
    EXPECT_EQ(count("capacity_revisions"), 0);
}

TEST_F(ZoneRevisionStorageTest, AColourIsA64BitValueAndNullIsNotZero)
{
    // 0xFF336699 is 4,281,558,681, above the 2,147,483,647 that a signed 32-bit integer can hold,
    // so a narrower read would change it.
    const std::vector<std::optional<std::int64_t>> colours{std::nullopt, 0, 0xFF336699};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(i);
        ZoneDefinitionsCompanion coloured = zone("z", "r1", 1);
        coloured.set(&ZoneDefinitionEntity::color, colours[i]);
        // Every round saves the same revision again, which replaces its single zone, so the first
        // row found is the current one.
        save({revision("r1", day(0)), {coloured}, {}});
        const auto stored = awaitTask(m_database.selectFirst(ZoneDefinitionsTable{}));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->color, colours[i]);
    }
}

TEST_F(ZoneRevisionStorageTest, ClosingSetsTheEndOfOtherOpenRevisionsOfTheSameKindOnly)
{
    // Each of the first three revisions misses one condition for being closed: it already has an
    // end, has another sport, or has another zone type.
    ZoneRevisionsCompanion closed = revision("closed", day(0));
    closed.set(&ZoneRevisionEntity::endDate, day(1));
    ZoneRevisionsCompanion cycling = revision("cycling", day(0));
    cycling.set(&ZoneRevisionEntity::sport, SportTypeEntity::Cycling);
    ZoneRevisionsCompanion power = revision("power", day(0));
    power.set(&ZoneRevisionEntity::zoneType, ZoneTypeEntity::Power);
    for (const auto &companion : {closed, cycling, power, revision("open", day(1))})
        save({companion, {}, {}});

    const CloseOpenZoneRevisions close{
        SportTypeEntity::Running, ZoneTypeEntity::HeartRate, day(5), QStringLiteral("new")};
    // The result is the number of revisions closed, here just "open". The new revision is stored
    // afterwards and so keeps its empty end date.
    EXPECT_EQ(awaitTask(m_database.transaction(close)), 1);
    save({revision("new", day(5)), {}, {}});

    // Keyed by id because three of the revisions start on day(0).
    std::map<QString, std::optional<DateTime>> ends;
    for (const ZoneRevisionEntity &row : revisions())
        ends[row.id] = row.endDate;
    // The earlier end date stays and is not moved to day(5).
    EXPECT_EQ(ends[QStringLiteral("closed")], day(1));
    EXPECT_EQ(ends[QStringLiteral("open")], day(5));
    EXPECT_EQ(ends[QStringLiteral("cycling")], std::nullopt);
    EXPECT_EQ(ends[QStringLiteral("power")], std::nullopt);
    EXPECT_EQ(ends[QStringLiteral("new")], std::nullopt);
}

TEST_F(ZoneRevisionStorageTest, DeletingARevisionClearsSessionsAndRemovesItsRows)
{
    save({revision("r1", day(0)), {zone("z1", "r1", 1)}, {capacity("c1", "r1", day(0))}});
    // A second revision with its own zone and session shows that the deletion stays within r1.
    save({revision("r2", day(1)), {zone("z2", "r2", 1)}, {}});
    TrainingSessionEntity first = sessionRow("s1");
    first.zoneRevisionId = QStringLiteral("r1");
    // A value outside the cleared column, to show that the rest of the session row survives.
    first.notes = QStringLiteral("kept");
    TrainingSessionEntity second = sessionRow("s2");
    second.zoneRevisionId = QStringLiteral("r2");
    awaitTask(m_database.insert(first));
    awaitTask(m_database.insert(second));

    // Zones still name the revision: the reverse order fails on the foreign key.
    EXPECT_THROW(awaitTask(m_database.deleteWhere(
                     ZoneRevisionsTable{}, equals(&ZoneRevisionEntity::id, QStringLiteral("r1")))),
                 DatabaseException);

    awaitTask(m_database.transaction(DeleteZoneRevision{QStringLiteral("r1")}));
    EXPECT_EQ(zoneIds(), std::vector<QString>{QStringLiteral("z2")});
    EXPECT_EQ(count("capacity_revisions"), 0);
    ASSERT_EQ(revisions().size(), 1u);
    const auto sessions = awaitTask(m_database.select(
        TrainingSessionsTable{}, Query{.orderBy = {orderBy(&TrainingSessionEntity::id)}}));
    ASSERT_EQ(sessions.size(), 2u);
    // The local copy becomes the expected row, so comparing whole entities covers every other
    // field too.
    first.zoneRevisionId.reset();
    EXPECT_EQ(sessions[0], first);
    EXPECT_EQ(sessions[1], second);
}

TEST_F(ZoneRevisionStorageTest, TheSessionCompanionWritesOnlyTheClearedZoneRevision)
{
    const ColumnMap columns = toColumns(TrainingSessionsCompanion::clearZoneRevision());
    // Absent columns do not enter the map at all, so an update made from it touches a single
    // column. A null that is present, as here, is written.
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].first, QStringLiteral("zone_revision_id"));
    EXPECT_TRUE(isNull(columns[0].second));
    EXPECT_TRUE(toString(TrainingSessionsCompanion::clearZoneRevision())
                    .endsWith(u"zoneRevisionId: Value(null), rowid: Value.absent())"));
}

TEST_F(ZoneRevisionStorageTest, AnEstimateWithoutCreationTimeGetsTheInsertTime)
{
    // The column default counts in whole seconds, as these bounds do, and all three may fall
    // within the same second, hence the inclusive comparisons.
    const std::int64_t before = DateTime::now().secondsSinceEpoch();
    awaitTask(m_database.insert(CapacityEstimatesCompanion::insert(QStringLiteral("e1"),
                                                                   QStringLiteral("lthr"),
                                                                   165.0,
                                                                   QStringLiteral("session_hr"),
                                                                   day(0))));
    const std::int64_t after = DateTime::now().secondsSinceEpoch();
    const auto stored = awaitTask(m_database.selectFirst(CapacityEstimatesTable{}));
    ASSERT_TRUE(stored.has_value());
    EXPECT_GE(stored->createdAt.secondsSinceEpoch(), before);
    EXPECT_LE(stored->createdAt.secondsSinceEpoch(), after);
    EXPECT_FALSE(stored->sessionId.has_value());
    EXPECT_EQ(stored->recordedAt, day(0));

    // The optional session id is wrapped in a Value to mark it as given. No session has this id,
    // so the foreign key refuses the row, whereas the null in the first estimate was accepted.
    EXPECT_THROW(awaitTask(m_database.insert(CapacityEstimatesCompanion::insert(
                     QStringLiteral("e2"),
                     QStringLiteral("lthr"),
                     165.0,
                     QStringLiteral("session_hr"),
                     day(0),
                     Value<std::optional<QString>>(QStringLiteral("no session"))))),
                 DatabaseException);
}

} // namespace
} // namespace tavrolo::database
