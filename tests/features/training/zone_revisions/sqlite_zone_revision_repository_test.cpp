/*
 * Checks how zone revisions, with their zones and capacities as child rows, are saved, read,
 * listed, closed and deleted by the SQLite repository. Each test stores revisions through
 * m_repository and then reads them back or counts the rows of the three tables. A save replaces
 * the stored revision as a whole, children included, and a failed save changes nothing. The
 * fixture supplies the database, the repository and the helpers for revisions, days and sessions.
 */
#include "features/training/zone_revisions/sqlite_zone_revision_repository.h"

#include "data/database/database_errors.h"
#include "data/database/training_sessions_table.h"
#include "zone_revision_fixture.h"

namespace tavrolo::zone_revisions {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// Adds two zones and three capacities in an order that differs from the one they are read in: zone
// index 2 stands before 1, and a capacity of 5 March before one of 1 March. Two capacities share a
// date, which tests how ties are ordered. The second zone has no colour, and no child has an id.
ZoneRevision withChildren(ZoneRevision revision)
{
    revision.zones = {{.zoneIndex = 2,
                       .name = QStringLiteral("Z2"),
                       .intensityLevel = IntensityLevel::Moderate,
                       .lowerBound = 121,
                       .upperBound = 140,
                       .color = 0xFFF44336},
                      {.zoneIndex = 1,
                       .name = QStringLiteral("Z1"),
                       .intensityLevel = IntensityLevel::Low,
                       .lowerBound = 100.5,
                       .upperBound = 120}};
    revision.capacities = {{.capacityType = CapacityType::Ftp,
                            .value = 260,
                            .effectiveDate = DateTime::local(2025, 3, 5)},
                           {.capacityType = CapacityType::HrMax,
                            .value = 191,
                            .effectiveDate = DateTime::local(2025, 3, 1)},
                           {.capacityType = CapacityType::Ftp,
                            .value = 250,
                            .effectiveDate = DateTime::local(2025, 3, 5)}};
    return revision;
}

using Repository = ZoneRevisionDatabaseTest;

TEST_F(Repository, ARevisionReadsBackWithZonesByIndexAndCapacitiesByDate)
{
    ZoneRevision saved = withChildren(revision("r1", day(1), SportType::Cycling, ZoneType::Power));
    saved.endDate = day(20);
    awaitTask(m_repository.saveRevision(saved));

    const std::optional<ZoneRevision> read =
        awaitTask(m_repository.getRevision(QStringLiteral("r1")));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->sport, SportType::Cycling);
    EXPECT_EQ(read->zoneType, ZoneType::Power);
    EXPECT_EQ(read->endDate, day(20));
    EXPECT_EQ(read->createdAt, day(1));
    ASSERT_EQ(read->zones.size(), 2u);
    EXPECT_EQ(read->zones[0].name, QStringLiteral("Z1"));
    EXPECT_EQ(read->zones[0].lowerBound, 100.5);
    // A colour that was never set stays empty in storage; no default is filled in at this level.
    EXPECT_FALSE(read->zones[0].color.has_value());
    // 0xFFF44336 is above the largest signed 32-bit value, so it must come back without turning
    // negative or being cut.
    EXPECT_EQ(read->zones[1].color, 0xFFF44336u);
    EXPECT_EQ(read->zones[1].intensityLevel, IntensityLevel::Moderate);
    // The zone was saved without an id, so this one was assigned during the save.
    EXPECT_TRUE(read->zones[0].id.has_value());
    ASSERT_EQ(read->capacities.size(), 3u);
    // Oldest first; of equal dates, the order they were saved in.
    EXPECT_EQ(read->capacities[0].capacityType, CapacityType::HrMax);
    EXPECT_EQ(read->capacities[1].value, 260.0);
    EXPECT_EQ(read->capacities[2].value, 250.0);
}

// A missing revision is an empty optional and an empty history an empty list; neither is an error.
TEST_F(Repository, AnUnknownIdOrAnEmptyHistoryGivesNothing)
{
    EXPECT_FALSE(awaitTask(m_repository.getRevision(QStringLiteral("missing"))).has_value());
    EXPECT_TRUE(awaitTask(m_repository.getRevisions(SportType::Swimming, ZoneType::Pace)).empty());
}

TEST_F(Repository, ListingGivesOneSportAndTypeOldestFirstWithoutChildren)
{
    // The later revision is saved first, so the expected order can't come from the order of
    // insertion.
    awaitTask(m_repository.saveRevision(withChildren(revision("late", day(10)))));
    awaitTask(m_repository.saveRevision(withChildren(revision("early", day(2)))));
    // These two differ from the listed ones in just one key each, the sport here and the zone type
    // in the next, so both have to be part of the filter.
    awaitTask(m_repository.saveRevision(revision("cycling", day(1), SportType::Cycling)));
    awaitTask(
        m_repository.saveRevision(revision("power", day(1), SportType::Running, ZoneType::Power)));

    const std::vector<ZoneRevision> listed =
        awaitTask(m_repository.getRevisions(SportType::Running, ZoneType::HeartRate));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, QStringLiteral("early"));
    EXPECT_EQ(listed[1].id, QStringLiteral("late"));
    // Both were saved with children, yet the listing leaves them out. Code that needs zones or
    // capacities has to load the revision with getRevision, and saving a listed revision as it is
    // would replace its children with none.
    for (const ZoneRevision &revision : listed) {
        EXPECT_TRUE(revision.zones.empty());
        EXPECT_TRUE(revision.capacities.empty());
    }
}

// The second version has fewer children and no end date, so anything left over from the first
// would show: two zones shrink to one, three capacities to none, and the end date is cleared.
TEST_F(Repository, SavingAgainReplacesTheRowAndAllChildren)
{
    ZoneRevision first = withChildren(revision("r1", day(1)));
    first.endDate = day(9);
    awaitTask(m_repository.saveRevision(first));

    ZoneRevision second = revision("r1", day(3));
    second.name = QStringLiteral("Renamed");
    second.zones = {{.zoneIndex = 1, .name = QStringLiteral("Only")}};
    awaitTask(m_repository.saveRevision(second));

    EXPECT_EQ(count("zone_revisions"), 1);
    EXPECT_EQ(count("zone_definitions"), 1);
    EXPECT_EQ(count("capacity_revisions"), 0);
    const std::optional<ZoneRevision> read =
        awaitTask(m_repository.getRevision(QStringLiteral("r1")));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->name, QStringLiteral("Renamed"));
    EXPECT_EQ(read->startDate, day(3));
    EXPECT_FALSE(read->endDate.has_value());
    ASSERT_EQ(read->zones.size(), 1u);
    EXPECT_EQ(read->zones[0].name, QStringLiteral("Only"));
}

// A zone without an id gets a new one at each save, because its row is replaced and not matched
// with the old one. Generated ids are therefore no lasting reference to a zone across saves.
TEST_F(Repository, ChildIdsAreKeptWhenGivenAndFreshOnEverySaveOtherwise)
{
    ZoneRevision saved = revision("r1", day(1));
    saved.zones = {{.id = QStringLiteral("zone-a"), .zoneIndex = 1}, {.zoneIndex = 2}};
    awaitTask(m_repository.saveRevision(saved));
    const ZoneRevision once = *awaitTask(m_repository.getRevision(QStringLiteral("r1")));
    awaitTask(m_repository.saveRevision(saved));
    const ZoneRevision twice = *awaitTask(m_repository.getRevision(QStringLiteral("r1")));

    EXPECT_EQ(once.zones[0].id, QStringLiteral("zone-a"));
    EXPECT_EQ(twice.zones[0].id, QStringLiteral("zone-a"));
    ASSERT_TRUE(once.zones[1].id && twice.zones[1].id);
    // 36 characters is the length of a UUID written with hyphens and without braces.
    EXPECT_EQ(once.zones[1].id->size(), 36);
    EXPECT_NE(once.zones[1].id, twice.zones[1].id);
}

TEST_F(Repository, SettingTheEndDateTouchesNothingElse)
{
    awaitTask(m_repository.saveRevision(withChildren(revision("r1", day(1)))));
    awaitTask(m_repository.setEndDate(QStringLiteral("r1"), day(15)));
    ZoneRevision expected = withChildren(revision("r1", day(1)));
    expected.endDate = day(15);
    ZoneRevision read = *awaitTask(m_repository.getRevision(QStringLiteral("r1")));
    // The stored children carry generated ids that the expected revision can't know, so they are
    // cleared before the whole values are compared.
    for (ZoneDefinition &zone : read.zones) {
        zone.id.reset();
    }
    for (CapacityValue &capacity : read.capacities) {
        capacity.id.reset();
    }
    // Brings the expected children into reading order: zones 2, 1 become 1, 2, and the capacities
    // 260, 191, 250 become 191, 260, 250.
    std::swap(expected.zones[0], expected.zones[1]);
    std::swap(expected.capacities[0], expected.capacities[1]);
    EXPECT_EQ(read, expected);

    // An empty end date is written as well, which opens the revision again.
    awaitTask(m_repository.setEndDate(QStringLiteral("r1"), std::nullopt));
    EXPECT_TRUE(awaitTask(m_repository.getRevision(QStringLiteral("r1")))->isOpen());
}

// Two revisions with the same children show that the delete is limited to one id: the 2 zones and
// 3 capacities that remain belong to r2.
TEST_F(Repository, DeletingTakesTheChildrenAndLetsSessionsGoInOneStep)
{
    awaitTask(m_repository.saveRevision(withChildren(revision("r1", day(1)))));
    awaitTask(m_repository.saveRevision(withChildren(revision("r2", day(5)))));
    insertSessionUsing("s1", QStringLiteral("r1"));
    insertSessionUsing("s2", QStringLiteral("r2"));

    awaitTask(m_repository.deleteRevision(QStringLiteral("r1")));

    EXPECT_FALSE(awaitTask(m_repository.getRevision(QStringLiteral("r1"))).has_value());
    EXPECT_EQ(count("zone_revisions"), 1);
    EXPECT_EQ(count("zone_definitions"), 2);
    EXPECT_EQ(count("capacity_revisions"), 3);
    for (const database::TrainingSessionEntity &session : sessions()) {
        SCOPED_TRACE(session.id.toStdString());
        // A session that used the deleted revision loses its link, while one that uses another
        // revision keeps it.
        if (session.id == QStringLiteral("s1")) {
            EXPECT_FALSE(session.zoneRevisionId.has_value());
        } else {
            EXPECT_EQ(session.zoneRevisionId, QStringLiteral("r2"));
        }
    }
}

// A save replaces the old row and children, so it has to run as one transaction. Without the
// rollback, the failure at the second zone could leave r1 with the new start date and its old
// children gone.
TEST_F(Repository, AFailingSaveLeavesTheStoredRevisionWhole)
{
    awaitTask(m_repository.saveRevision(withChildren(revision("r1", day(1)))));
    ZoneRevision broken = revision("r1", day(2));
    // Two zones under one id break the primary key half-way through the save.
    broken.zones = {{.id = QStringLiteral("same"), .zoneIndex = 1},
                    {.id = QStringLiteral("same"), .zoneIndex = 2}};
    EXPECT_THROW(awaitTask(m_repository.saveRevision(broken)), database::DatabaseException);

    const ZoneRevision read = *awaitTask(m_repository.getRevision(QStringLiteral("r1")));
    EXPECT_EQ(read.startDate, day(1));
    EXPECT_EQ(read.zones.size(), 2u);
    // The broken revision has no capacities, so finding all three proves that their removal was
    // undone too.
    EXPECT_EQ(read.capacities.size(), 3u);
}

} // namespace
} // namespace tavrolo::zone_revisions
