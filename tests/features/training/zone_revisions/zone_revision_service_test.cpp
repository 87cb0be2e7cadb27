/*
 * Runs the revision service against a real SQLite repository: creating, cloning, taking a snapshot
 * from athlete settings, and looking services up in a registry. Several tests seed rows straight
 * through m_repository, so the service's rule of closing open revisions does not act during setup.
 * They then act through the service and read the outcome back from the database. The registry
 * tests put the fixture's own database into the registry, which makes rows saved through
 * m_repository visible to the services built there.
 */
#include "features/training/zone_revisions/zone_revision_service.h"

#include "features/training/data/zone_sources.h"
#include "features/training/zone_revisions/zone_resolver.h"
#include "features/training/zone_revisions/zone_revision_registration.h"
#include "runtime/service_registry.h"
#include "zone_revision_fixture.h"

namespace tavrolo::zone_revisions {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

class ZoneRevisionServiceTest : public ZoneRevisionDatabaseTest
{
protected:
    // Aliasing constructor with an empty owner: the pointer refers to the fixture's repository but
    // does not own it, so releasing the pointer deletes nothing. This relies on m_repository being
    // a base-class member, built before m_service and destroyed after it.
    ZoneRevisionService m_service{std::shared_ptr<ZoneRevisionRepository>(
        std::shared_ptr<ZoneRevisionRepository>{}, &m_repository)};

    // The lookup result is dereferenced without a check, so id must name a stored revision. An
    // empty return value means the revision is still open.
    std::optional<DateTime> endOf(const char *id)
    {
        return awaitTask(m_repository.getRevision(QString::fromLatin1(id)))->endDate;
    }

    // The lists have different lengths and names, five heart-rate zones, two power zones and one
    // pace zone, so a snapshot shows which list it was taken from. ftpa stays unset, which lets a
    // case add it and compare pace snapshots with and without a threshold.
    static training::AthleteSettings settings()
    {
        training::AthleteSettings settings;
        settings.heartRateZones = {{"Z1", 100, 120, 1},
                                   {"Z2", 121, 140, 2},
                                   {"Z3", 141, 160, 3},
                                   {"Z4", 161, 175, 4},
                                   {"Z5", 176, 200, 5}};
        settings.powerZones = {{"P1", 0, 55, 1}, {"P2", 56, 75, 2}};
        settings.paceZones = {{"Easy", 6.5, 5.5, 1}};
        settings.ftp = 255;
        settings.maxHeartRate = 192;
        return settings;
    }
};

// The new revision is for running and heart rate and starts on day 10. Of the four open revisions
// stored before it, the two with that same sport and type end on day 10. One that differs in sport
// or in zone type stays open.
TEST_F(ZoneRevisionServiceTest, CreatingClosesTheOpenRevisionOfItsSportAndTypeOnly)
{
    awaitTask(m_repository.saveRevision(revision("old", day(1))));
    ZoneRevision closedEarlier = revision("closed", day(1));
    closedEarlier.endDate = day(2);
    awaitTask(m_repository.saveRevision(closedEarlier));
    awaitTask(m_repository.saveRevision(revision("cycling", day(1), SportType::Cycling)));
    awaitTask(
        m_repository.saveRevision(revision("power", day(1), SportType::Running, ZoneType::Power)));
    // Open revisions close whatever their own start date is.
    awaitTask(m_repository.saveRevision(revision("future", day(20))));

    awaitTask(m_service.createRevision(revision("new", day(10))));

    EXPECT_EQ(endOf("old"), day(10));
    // This one starts on day 20 and still gets day 10, so its end lies before its start.
    EXPECT_EQ(endOf("future"), day(10));
    // It already had an end, so day 2 stays and is not moved to day 10.
    EXPECT_EQ(endOf("closed"), day(2));
    EXPECT_FALSE(endOf("cycling").has_value());
    EXPECT_FALSE(endOf("power").has_value());
    EXPECT_FALSE(endOf("new").has_value());
}

// At the second save the stored r1 is itself an open revision of the same sport and type. The
// service has to leave the revision being saved out of the closing step, or r1 would end on its
// own start date.
TEST_F(ZoneRevisionServiceTest, ResavingARevisionUnderItsOwnIdKeepsItOpen)
{
    awaitTask(m_service.createRevision(revision("r1", day(1))));
    ZoneRevision renamed = revision("r1", day(1));
    renamed.name = QStringLiteral("Renamed");
    awaitTask(m_service.createRevision(renamed));
    const ZoneRevision read = *awaitTask(m_repository.getRevision(QStringLiteral("r1")));
    EXPECT_TRUE(read.isOpen());
    EXPECT_EQ(read.name, QStringLiteral("Renamed"));
}

// Closing the old revision and storing the new one must take effect together or not at all. If the
// closing survived a failed save, running and heart rate would be left without an open revision.
TEST_F(ZoneRevisionServiceTest, AFailedCreateClosesNothing)
{
    awaitTask(m_repository.saveRevision(revision("old", day(1))));
    ZoneRevision broken = revision("new", day(10));
    // Two zones with one id make the save fail, after the revision itself has passed as an
    // ordinary open one.
    broken.zones = {{.id = QStringLiteral("same")}, {.id = QStringLiteral("same")}};
    EXPECT_ANY_THROW(awaitTask(m_service.createRevision(broken)));
    EXPECT_FALSE(endOf("old").has_value());
    EXPECT_FALSE(awaitTask(m_repository.getRevision(QStringLiteral("new"))).has_value());
}

// The zone type picks both the zone list and the threshold: heart rate takes maxHeartRate, power
// takes ftp and pace takes ftpa. Without ftpa a pace snapshot keeps its zones but has no capacity.
// Cadence has neither zones nor a capacity, even when ftpa is set.
TEST_F(ZoneRevisionServiceTest, SnapshotsTakeZonesAndThresholdByZoneType)
{
    struct Case
    {
        ZoneType type;
        bool withFtpa;
        std::vector<QString> zoneNames;
        std::vector<CapacityValue> capacities;
    };

    const std::vector<Case> cases{
        {ZoneType::HeartRate,
         false,
         {"Z1", "Z2", "Z3", "Z4", "Z5"},
         {{std::nullopt, CapacityType::HrMax, 192, day(4)}}},
        {ZoneType::Power, false, {"P1", "P2"}, {{std::nullopt, CapacityType::Ftp, 255, day(4)}}},
        {ZoneType::Pace, true, {"Easy"}, {{std::nullopt, CapacityType::Ftpa, 290, day(4)}}},
        {ZoneType::Pace, false, {"Easy"}, {}},
        {ZoneType::Cadence, true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(toString(c.type).toStdString() + (c.withFtpa ? " with ftpa" : ""));
        training::AthleteSettings source = settings();
        if (c.withFtpa) {
            source.ftpa = 290;
        }
        const ZoneRevision snapshot = m_service.snapshotFromAthleteSettings(QStringLiteral("id"),
                                                                            QStringLiteral("Now"),
                                                                            source,
                                                                            SportType::Running,
                                                                            day(4),
                                                                            c.type);
        EXPECT_EQ(snapshot.id, QStringLiteral("id"));
        EXPECT_EQ(snapshot.name, QStringLiteral("Now"));
        EXPECT_EQ(snapshot.zoneType, c.type);
        EXPECT_EQ(snapshot.startDate, day(4));
        EXPECT_TRUE(snapshot.isOpen());
        EXPECT_FALSE(snapshot.isDefault);
        // createdAt comes from the fixture's manual clock, not from the startDate argument. With
        // the real clock this value would differ on every run.
        EXPECT_EQ(snapshot.createdAt, DateTime::fromSecondsSinceEpoch(1'741'082'400));
        std::vector<QString> names;
        for (const ZoneDefinition &zone : snapshot.zones) {
            names.push_back(zone.name);
            // The snapshot has not been stored, so its zones carry no ids yet.
            EXPECT_FALSE(zone.id.has_value());
            EXPECT_FALSE(zone.color.has_value());
        }
        EXPECT_EQ(names, c.zoneNames);
        EXPECT_EQ(snapshot.capacities, c.capacities);
    }
}

// The second zone is checked because its list position, 1, differs from its index, 2, so mixing up
// the two would show. The sport is cycling here, and the heart-rate list is still the one taken,
// since the zone type decides.
TEST_F(ZoneRevisionServiceTest, SnapshotZonesKeepIndexAndBounds)
{
    const ZoneRevision snapshot = m_service.snapshotFromAthleteSettings(QStringLiteral("id"),
                                                                        QStringLiteral("Now"),
                                                                        settings(),
                                                                        SportType::Cycling,
                                                                        day(4),
                                                                        ZoneType::HeartRate);
    ASSERT_EQ(snapshot.zones.size(), 5u);
    EXPECT_EQ(snapshot.zones[1].zoneIndex, 2);
    EXPECT_EQ(snapshot.zones[1].lowerBound, 121.0);
    EXPECT_EQ(snapshot.zones[1].upperBound, 140.0);
}

// The expected levels fit a split into thirds of (position + 1) / count, with the last zone set to
// Max. For five zones, 1/5 is Low, 2/5 and 3/5 are Moderate, 4/5 is High and the fifth is Max. A
// single zone is also the last one, so it is Max.
TEST_F(ZoneRevisionServiceTest, IntensityFollowsTheZonesShareOfTheList)
{
    struct Case
    {
        std::size_t count;
        std::vector<IntensityLevel> levels;
    };

    using enum IntensityLevel;
    const std::vector<Case> cases{
        {1, {Max}},
        {3, {Low, Moderate, Max}},
        {5, {Low, Moderate, Moderate, High, Max}},
        {7, {Low, Low, Moderate, Moderate, High, High, Max}},
        {10, {Low, Low, Low, Moderate, Moderate, Moderate, High, High, High, Max}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<IntensityLevel> levels;
        for (std::size_t i = 0; i < c.count; ++i) {
            levels.push_back(intensityForPosition(i, c.count));
        }
        EXPECT_EQ(levels, c.levels);
    }
}

// The clone keeps the sport, zone type, bounds, colour and intensity of its source, but takes the
// new id, name and start. Its capacity is dated anew, from day 1 to day 12, so that the threshold
// applies from the clone's start. Both revisions share sport and type, so storing the clone also
// closes the source on day 12.
TEST_F(ZoneRevisionServiceTest, CloningCopiesZonesAndCapacitiesUnderTheNewStart)
{
    ZoneRevision source = revision("src", day(1), SportType::Cycling, ZoneType::Power);
    source.zones = {{.zoneIndex = 1,
                     .name = QStringLiteral("P1"),
                     .intensityLevel = IntensityLevel::Moderate,
                     .lowerBound = 0,
                     .upperBound = 55,
                     .color = 0xFF000001}};
    source.capacities = {
        {.capacityType = CapacityType::Ftp, .value = 250, .effectiveDate = day(1)}};
    awaitTask(m_service.createRevision(source));

    const ZoneRevision clone = awaitTask(m_service.cloneRevision(
        QStringLiteral("src"), QStringLiteral("Copy"), QStringLiteral("copy"), day(12)));

    EXPECT_EQ(clone.id, QStringLiteral("copy"));
    EXPECT_EQ(clone.name, QStringLiteral("Copy"));
    EXPECT_EQ(clone.sport, SportType::Cycling);
    EXPECT_EQ(clone.zoneType, ZoneType::Power);
    EXPECT_EQ(clone.startDate, day(12));
    EXPECT_TRUE(clone.isOpen());
    // ASSERT ends the test on a wrong size, because the next lines index the first zone.
    ASSERT_EQ(clone.zones.size(), 1u);
    EXPECT_FALSE(clone.zones[0].id.has_value());
    EXPECT_EQ(clone.zones[0].color, 0xFF000001u);
    EXPECT_EQ(clone.zones[0].intensityLevel, IntensityLevel::Moderate);
    EXPECT_EQ(clone.capacities,
              (std::vector<CapacityValue>{{std::nullopt, CapacityType::Ftp, 250, day(12)}}));

    EXPECT_EQ(endOf("src"), day(12));
    const ZoneRevision stored = *awaitTask(m_repository.getRevision(QStringLiteral("copy")));
    // The 0 passed in differs from 250, so the result must come from the stored capacities.
    EXPECT_EQ(ZoneResolver().ftpFrom(stored, 0), 250);
    ASSERT_EQ(stored.zones.size(), 1u);
    // A stored zone has an id of its own. Reusing the source's id would tie two revisions to one
    // zone.
    EXPECT_NE(stored.zones[0].id,
              awaitTask(m_repository.getRevision(QStringLiteral("src")))->zones[0].id);
}

// A try block is used instead of EXPECT_THROW because the message is checked too: it has to quote
// the id that was asked for. The row count then shows that the failed clone stored nothing.
TEST_F(ZoneRevisionServiceTest, CloningAnUnknownRevisionFailsWithItsId)
{
    try {
        awaitTask(m_service.cloneRevision(
            QStringLiteral("nope"), QStringLiteral("Copy"), QStringLiteral("copy"), day(2)));
        // FAIL returns from the test body, so the count below is reached only after the expected
        // exception.
        FAIL() << "cloning an unknown revision succeeded";
    } catch (const ZoneRevisionNotFound &error) {
        EXPECT_STREQ(error.what(), "Zone revision \"nope\" not found");
    }
    EXPECT_EQ(count("zone_revisions"), 0);
}

// Both isRegistered checks run before any find, so they must hold for services that have not been
// looked up yet. Reading r1 back through the registered repository shows that the service writes
// to the same database.
TEST_F(ZoneRevisionServiceTest, RegistrationBuildsEachServiceAtItsFirstLookup)
{
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(m_database);
    registerZoneRevisionServices(registry);
    EXPECT_TRUE(registry.isRegistered<ZoneRevisionRepository>());
    EXPECT_TRUE(registry.isRegistered<ZoneResolver>());
    const auto service = registry.find<ZoneRevisionService>();
    awaitTask(service->createRevision(revision("r1", day(1))));
    EXPECT_TRUE(
        awaitTask(registry.find<ZoneRevisionRepository>()->getRevision(QStringLiteral("r1")))
            .has_value());
    // Releases the registered services while the fixture's database and folder still exist.
    registry.deleteAll();
}

// Saves two revisions through the fixture's repository and reads them through the lookup that the
// training code uses, which returns that code's own types. An unknown id gives an empty result
// here, whereas cloning an unknown revision throws.
TEST_F(ZoneRevisionServiceTest, TheSessionReadersFindStoredRevisionsThroughTheRegisteredLookup)
{
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(m_database);
    registerZoneRevisionServices(registry);
    ZoneRevision power = revision("power", day(1), SportType::Cycling, ZoneType::Power);
    power.zones = {ZoneDefinition{.zoneIndex = 1, .name = QStringLiteral("Z1"), .upperBound = 55}};
    // The half shows how the value becomes a whole number: 281.5 must come out as 282, while
    // cutting off the fraction would give 281.
    power.capacities = {CapacityValue{.capacityType = CapacityType::Ftp, .value = 281.5}};
    ZoneRevision heartRate = revision("hr", day(1));
    // The lower bound has a half for the same reason: 99.5 must come out as 100, not 99.
    heartRate.zones = {ZoneDefinition{
        .zoneIndex = 1, .name = QStringLiteral("Easy"), .lowerBound = 99.5, .upperBound = 140}};
    awaitTask(m_repository.saveRevision(power));
    awaitTask(m_repository.saveRevision(heartRate));

    const auto lookup = registry.find<training::ZoneRevisionLookup>();
    const auto resolvedPower = awaitTask(lookup->getRevision(QStringLiteral("power")));
    ASSERT_TRUE(resolvedPower.has_value());
    EXPECT_EQ(resolvedPower->zoneType, training::ResolvedZoneType::Power);
    ASSERT_EQ(resolvedPower->powerZones.size(), 1u);
    EXPECT_EQ(resolvedPower->powerZones[0].upperBound, 55.0);
    EXPECT_EQ(resolvedPower->ftp, 282);
    const auto resolvedHeartRate = awaitTask(lookup->getRevision(QStringLiteral("hr")));
    ASSERT_TRUE(resolvedHeartRate.has_value());
    EXPECT_EQ(resolvedHeartRate->zoneType, training::ResolvedZoneType::HeartRate);
    EXPECT_EQ(resolvedHeartRate->heartRateZones,
              (std::vector<training::HeartRateZone>{{QStringLiteral("Easy"), 100, 140}}));
    // No FTP was stored with this revision, so the field stays empty instead of turning into 0.
    EXPECT_EQ(resolvedHeartRate->ftp, std::nullopt);
    EXPECT_EQ(awaitTask(lookup->getRevision(QStringLiteral("nope"))), std::nullopt);
    registry.deleteAll();
}

} // namespace
} // namespace tavrolo::zone_revisions
