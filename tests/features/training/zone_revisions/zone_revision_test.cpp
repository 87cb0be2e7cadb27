/*
 * Pins down when two revisions count as equal, and the texts and numbers of the enums they use.
 * The comparisons call sample() anew for each side, so a change made to one revision cannot reach
 * the other.
 */
#include "features/training/zone_revisions/zone_revision.h"

#include <gtest/gtest.h>

namespace tavrolo::zone_revisions {
namespace {

using common::DateTime;

// Needs at least one zone and one capacity, because some of the changes below index the first
// element of each list. endDate and isDefault keep their defaults so that a case can set them.
ZoneRevision sample()
{
    ZoneRevision revision;
    revision.id = QStringLiteral("r1");
    revision.name = QStringLiteral("Spring");
    revision.sport = SportType::Cycling;
    revision.zoneType = ZoneType::Power;
    revision.startDate = DateTime::local(2025, 3, 1);
    revision.createdAt = DateTime::local(2025, 3, 1, 8);
    revision.zones = {{.zoneIndex = 1, .name = QStringLiteral("Z1"), .upperBound = 55}};
    revision.capacities = {{.capacityType = CapacityType::Ftp, .value = 250}};
    return revision;
}

// Equal values must have equal hashes to work as keys in a hash container, so a field that
// equality ignores has to be left out of the hash as well.
TEST(ZoneRevisionTest, CreationTimeTakesNoPartInEqualityOrHash)
{
    ZoneRevision later = sample();
    later.createdAt = DateTime::local(2026, 1, 1);
    EXPECT_EQ(sample(), later);
    EXPECT_EQ(qHash(sample()), qHash(later));
}

TEST(ZoneRevisionTest, EveryOtherFieldTakesPart)
{
    struct Case
    {
        const char *name;
        void (*change)(ZoneRevision &);
    };

    // The entry named "zone order" appends a default zone, so it compares lists of different
    // lengths.
    const Case cases[] = {
        {"id", [](ZoneRevision &r) { r.id = QStringLiteral("r2"); }},
        {"name", [](ZoneRevision &r) { r.name = QStringLiteral("Autumn"); }},
        {"sport", [](ZoneRevision &r) { r.sport = SportType::Running; }},
        {"zone type", [](ZoneRevision &r) { r.zoneType = ZoneType::Pace; }},
        {"start", [](ZoneRevision &r) { r.startDate = DateTime::local(2025, 3, 2); }},
        {"end", [](ZoneRevision &r) { r.endDate = DateTime::local(2025, 4, 1); }},
        {"default flag", [](ZoneRevision &r) { r.isDefault = true; }},
        {"zone bound", [](ZoneRevision &r) { r.zones[0].upperBound = 56; }},
        {"zone order", [](ZoneRevision &r) { r.zones.push_back({}); }},
        {"capacity value", [](ZoneRevision &r) { r.capacities[0].value = 251; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZoneRevision changed = sample();
        c.change(changed);
        EXPECT_NE(sample(), changed);
        // Unequal values may share a hash in general; this expects just that these ten changes do
        // not.
        EXPECT_NE(qHash(sample()), qHash(changed));
    }
}

// The numbers are fixed along with the texts, so inserting or moving an enumerator ahead of one of
// these fails here.
TEST(ZoneRevisionTest, EnumTextsAndStoredOrder)
{
    EXPECT_EQ(toString(SportType::Swimming), QStringLiteral("SportType.swimming"));
    EXPECT_EQ(toString(ZoneType::HeartRate), QStringLiteral("ZoneType.heartRate"));
    EXPECT_EQ(toString(IntensityLevel::Max), QStringLiteral("IntensityLevel.max"));
    EXPECT_EQ(toString(CapacityType::Ftpa), QStringLiteral("CapacityType.ftpa"));
    EXPECT_EQ(static_cast<int>(SportType::Other), 3);
    EXPECT_EQ(static_cast<int>(ZoneType::Cadence), 3);
    EXPECT_EQ(static_cast<int>(IntensityLevel::High), 2);
    EXPECT_EQ(static_cast<int>(CapacityType::Ftp), 1);
}

} // namespace
} // namespace tavrolo::zone_revisions
