/*
 * Checks how ZoneResolver turns a stored zone revision into the heart-rate, power and pace zones
 * used by training code, and how it finds the FTP. Each conversion reads the revision's zones only
 * if the revision has the matching type. The revisions are built in memory, so no database is
 * involved.
 */
#include "features/training/zone_revisions/zone_resolver.h"

#include <gtest/gtest.h>

namespace tavrolo::zone_revisions {
namespace {

ZoneRevision revisionOf(ZoneType type, std::vector<ZoneDefinition> zones)
{
    ZoneRevision revision;
    revision.id = QStringLiteral("r1");
    revision.zoneType = type;
    revision.zones = std::move(zones);
    return revision;
}

// Every definition gets index 1, so the order expected in the tests is simply the order of the
// list.
ZoneDefinition definition(const char *name,
                          double lower,
                          double upper,
                          std::optional<std::uint32_t> color = std::nullopt)
{
    return {.zoneIndex = 1,
            .name = QString::fromLatin1(name),
            .lowerBound = lower,
            .upperBound = upper,
            .color = color};
}

// Heart-rate bounds become whole numbers: 117.5 gives 118 and 135.4 gives 135. The negative pair
// settles the direction of ties, since -0.5 must give -1 where rounding half up would give 0.
// Zones without a colour get the heart-rate default.
TEST(ZoneResolverTest, HeartRateBoundsRoundHalfAwayFromZero)
{
    const ZoneRevision revision = revisionOf(ZoneType::HeartRate,
                                             {definition("Z1", 117.5, 135.4),
                                              definition("Z2", 135.5, 150.49, 0xFF123456),
                                              definition("Z3", -0.5, -1.5)});
    const std::vector<training::HeartRateZone> zones = ZoneResolver().heartRateZonesFrom(revision);
    const std::vector<training::HeartRateZone> expected{
        {"Z1", 118, 135, 0xFFF44336}, {"Z2", 136, 150, 0xFF123456}, {"Z3", -1, -2, 0xFFF44336}};
    EXPECT_EQ(zones, expected);
}

// Bounds of these types stay fractional, so 55.5 is not rounded. The pace zone runs from 6.5 down
// to 5.25, and the bounds must not be swapped into ascending order.
TEST(ZoneResolverTest, PowerAndPaceZonesKeepTheirBoundsAndGetTheirDefaultColour)
{
    const ZoneRevision power =
        revisionOf(ZoneType::Power, {definition("Z1", 0, 55.5), definition("Z2", 55.5, 75, 7)});
    EXPECT_EQ(ZoneResolver().powerZonesFrom(power),
              (std::vector<training::PowerZone>{{"Z1", 0, 55.5, 0xFFFF9800}, {"Z2", 55.5, 75, 7}}));
    const ZoneRevision pace = revisionOf(ZoneType::Pace, {definition("Easy", 6.5, 5.25)});
    EXPECT_EQ(ZoneResolver().paceZonesFrom(pace),
              (std::vector<training::PaceZone>{{"Easy", 6.5, 5.25, 0xFF2196F3}}));
}

// The same zone list is used for each type, so the type alone decides the result. Cadence has no
// conversion here and stays empty in all three.
TEST(ZoneResolverTest, ZonesOfAnotherTypeResolveToNothing)
{
    const std::vector<ZoneDefinition> zones{definition("Z1", 100, 120)};

    struct Case
    {
        ZoneType type;
        bool heartRate;
        bool power;
        bool pace;
    };

    const Case cases[] = {{ZoneType::HeartRate, true, false, false},
                          {ZoneType::Power, false, true, false},
                          {ZoneType::Pace, false, false, true},
                          {ZoneType::Cadence, false, false, false}};
    const ZoneResolver resolver;
    for (const Case &c : cases) {
        SCOPED_TRACE(toString(c.type).toStdString());
        const ZoneRevision revision = revisionOf(c.type, zones);
        EXPECT_EQ(resolver.heartRateZonesFrom(revision).empty(), !c.heartRate);
        EXPECT_EQ(resolver.powerZonesFrom(revision).empty(), !c.power);
        EXPECT_EQ(resolver.paceZonesFrom(revision).empty(), !c.pace);
    }
}

TEST(ZoneResolverTest, FtpComesFromTheFirstFtpCapacity)
{
    const common::DateTime day = common::DateTime::local(2025, 3, 1);

    struct Case
    {
        const char *name;
        std::vector<CapacityValue> capacities;
        std::int64_t ftp;
    };

    // 210 is the fallback passed in below, returned when no capacity has the type Ftp. Ftpa is a
    // different type, so its 300 is skipped although it stands first, and 240 wins over the later
    // 260. The 1e300 case needs a clamp before the conversion, because casting a double outside
    // the integer's range is undefined in C++.
    const std::vector<Case> cases{
        {"no capacities", {}, 210},
        {"no ftp among them", {{std::nullopt, CapacityType::HrMax, 190, day}}, 210},
        {"rounds half away from zero", {{std::nullopt, CapacityType::Ftp, 250.5, day}}, 251},
        {"rounds down below the half", {{std::nullopt, CapacityType::Ftp, 250.49, day}}, 250},
        {"the first of two wins",
         {{std::nullopt, CapacityType::Ftpa, 300, day},
          {std::nullopt, CapacityType::Ftp, 240, day},
          {std::nullopt, CapacityType::Ftp, 260, day}},
         240},
        {"a value beyond the integer range is clamped",
         {{std::nullopt, CapacityType::Ftp, 1e300, day}},
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZoneRevision revision = revisionOf(ZoneType::Power, {});
        revision.capacities = c.capacities;
        EXPECT_EQ(ZoneResolver().ftpFrom(revision, 210), c.ftp);
    }
}

} // namespace
} // namespace tavrolo::zone_revisions
