// A save of the athlete's zones as zone revisions.
#include "features/training/zone_revisions/saved_zones_recorder.h"

#include "features/training/zone_revisions/zone_revision_registration.h"
#include "features/training/zone_revisions/zone_revision_service.h"
#include "runtime/service_registry.h"
#include "zone_revision_fixture.h"

namespace tavrolo::zone_revisions {
namespace {

using tavrolo::testing::awaitTask;

class SavedZonesRecorderTest : public ZoneRevisionDatabaseTest
{
protected:
    void SetUp() override
    {
        ZoneRevisionDatabaseTest::SetUp();
        m_registry.put<database::TavroloDatabase>(m_database);
        registerZoneRevisionServices(m_registry);
        m_history = m_registry.find<settings::AthleteZoneHistory>();
    }

    std::vector<ZoneRevision> timeline(SportType sport, ZoneType type)
    {
        return awaitTask(m_repository.getRevisions(sport, type));
    }

    void save(const settings::AthleteSettings &before, const settings::AthleteSettings &after)
    {
        awaitTask(m_history->recordSavedZones(before, after));
    }

    runtime::ServiceRegistry m_registry;
    std::shared_ptr<settings::AthleteZoneHistory> m_history;
};

TEST_F(SavedZonesRecorderTest, ASaveRecordsTheZoneTypesItChangedInEverySportsTimeline)
{
    const auto defaults = settings::AthleteSettings::defaultSettings();
    // A save that changes nothing of the zones or thresholds records nothing.
    settings::AthleteSettings weightOnly = defaults;
    weightOnly.weightKg = 64.0;
    save(defaults, weightOnly);
    EXPECT_EQ(count("zone_revisions"), 0);

    // A new maximum heart rate with renamed zones: one heart-rate revision per sport, holding
    // what was saved; power and pace untouched.
    settings::AthleteSettings heart = defaults;
    heart.maxHeartRate = 185;
    heart.heartRateZones[3].name = QStringLiteral("Threshold");
    save(defaults, heart);
    for (const SportType sport :
         {SportType::Running, SportType::Cycling, SportType::Swimming, SportType::Other}) {
        SCOPED_TRACE(toString(sport).toStdString());
        const auto revisions = timeline(sport, ZoneType::HeartRate);
        ASSERT_EQ(revisions.size(), 1U);
        EXPECT_TRUE(revisions.front().isOpen());
        EXPECT_EQ(revisions.front().startDate.toQDateTime(), m_clock->now());
        const auto stored = awaitTask(m_repository.getRevision(revisions.front().id));
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->zones.size(), 5U);
        EXPECT_EQ(stored->zones[3].name, u"Threshold");
        ASSERT_EQ(stored->capacities.size(), 1U);
        EXPECT_EQ(stored->capacities.front().value, 185.0);
        EXPECT_TRUE(timeline(sport, ZoneType::Power).empty());
        EXPECT_TRUE(timeline(sport, ZoneType::Pace).empty());
    }

    // A later FTP change records power and closes nothing of heart rate; a second heart-rate
    // change closes the first heart-rate revision where the second begins.
    m_clock->advance(std::chrono::hours(24));
    settings::AthleteSettings power = heart;
    power.ftp = 280;
    power.maxHeartRate = 190;
    save(heart, power);
    const auto cycling = timeline(SportType::Cycling, ZoneType::HeartRate);
    ASSERT_EQ(cycling.size(), 2U);
    EXPECT_EQ(cycling[0].endDate, cycling[1].startDate);
    EXPECT_TRUE(cycling[1].isOpen());
    ASSERT_EQ(timeline(SportType::Cycling, ZoneType::Power).size(), 1U);
    EXPECT_EQ(count("zone_revisions"), 4 + 4 + 4);
}

} // namespace
} // namespace tavrolo::zone_revisions
