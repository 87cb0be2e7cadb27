/*
 * Checks the functions that turn JSON samples into whole seconds per zone for heart rate, pace and
 * power, and the timestamp parser. The time from one readable sample to the next counts for the
 * zone of the earlier one, so the last sample does no more than close an interval. The results
 * follow the order of the zone list passed in.
 */
#include "features/training/zones/zone_calculator.h"

#include <gtest/gtest.h>

namespace tavrolo::zones {
namespace {

using common::DateTime;
using nlohmann::ordered_json;
using settings::HeartRateZone;
using settings::PaceZone;
using settings::PowerZone;

constexpr std::int64_t startMillis = 1'740'823'200'000; // 2025-03-01T10:00:00Z

// Writes the time as text holding epoch milliseconds: an offset of 60 gives "1740823260000". The
// value may be any JSON kind, so a test can also pass one that must be rejected.
ordered_json sample(std::int64_t offsetSeconds, ordered_json value)
{
    return {{"timestamp", std::to_string(startMillis + offsetSeconds * 1000)},
            {"value", std::move(value)}};
}

const std::vector<HeartRateZone> heartRateZones{{"Z1", 100, 120, 0},
                                                {"Z2", 121, 140, 0},
                                                {"Z3", 141, 160, 0},
                                                {"Z4", 161, 175, 0},
                                                {"Z5", 176, 200, 0}};

// Minutes per kilometre: zone 1 the slowest, zone 5 the fastest.
const std::vector<PaceZone> paceZones{{"Z1", 6.5, 8.0, 0},
                                      {"Z2", 5.5, 6.5, 0},
                                      {"Z3", 5.0, 5.5, 0},
                                      {"Z4", 4.5, 5.0, 0},
                                      {"Z5", 3.0, 4.5, 0}};

// Bounds are percentages of FTP, not watts, and leave a gap between 55 and 56.
const std::vector<PowerZone> powerZones{{"Z1", 0, 55, 0}, {"Z2", 56, 75, 0}, {"Z3", 76, 200, 0}};

// The 190 at the end has no following sample, so zone 5 stays at 0.
TEST(ZoneCalculatorTest, HeartRateSamplesInZonesOneTwoAndFive)
{
    const std::vector<ordered_json> samples{sample(0, 110), sample(60, 130), sample(120, 190)};
    EXPECT_EQ(calculateHrZoneDurations(samples, heartRateZones),
              (std::vector<std::int64_t>{60, 60, 0, 0, 0}));
}

// 80 is below zone 1 and holds for 30 s; 210 is above zone 5 and holds for 20 s.
TEST(ZoneCalculatorTest, HeartRatesOutsideAllZonesCountForTheEdgeZones)
{
    const std::vector<ordered_json> samples{sample(0, 80), sample(30, 210), sample(50, 150)};
    EXPECT_EQ(calculateHrZoneDurations(samples, heartRateZones),
              (std::vector<std::int64_t>{30, 0, 0, 0, 20}));
}

// A bad sample is dropped whole and does not split the interval around it. If the 130 at 30 s were
// counted, the result would start with 30, 30 instead of 60, 0. Kinds are not converted: a heart
// rate of 130.5 or "130" is refused, and so is a timestamp given as a JSON number, although the
// same digits as text are accepted.
TEST(ZoneCalculatorTest, UnreadableSamplesAreLeftOut)
{
    struct Case
    {
        const char *name;
        ordered_json bad;
    };

    const std::vector<Case> cases{
        {"time not a date", {{"timestamp", "yesterday"}, {"value", 130}}},
        {"time not text", {{"timestamp", startMillis + 30'000}, {"value", 130}}},
        {"no value", {{"timestamp", std::to_string(startMillis + 30'000)}}},
        {"heart rate not an integer", sample(30, 130.5)},
        {"value text", sample(30, "130")},
        {"not an object", ordered_json::array({1, 2})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without the bad sample, the first interval runs 0 → 60 s in zone 1.
        const std::vector<ordered_json> samples{sample(0, 110), c.bad, sample(60, 190)};
        EXPECT_EQ(calculateHrZoneDurations(samples, heartRateZones),
                  (std::vector<std::int64_t>{60, 0, 0, 0, 0}));
    }
}

TEST(ZoneCalculatorTest, SpeedsBecomePacesInMinutesPerKilometreOrMile)
{
    struct Case
    {
        const char *name;
        ordered_json speed;
        bool useMiles;
        std::vector<std::int64_t> seconds;
    };

    const std::vector<Case> cases{
        // 1000 / 3.0 / 60 = 5.56 min/km.
        {"3 m/s is zone 2", 3.0, false, {0, 10, 0, 0, 0}},
        {"integer speed", 3, false, {0, 10, 0, 0, 0}},
        // 4.17 min/km, 6.71 min/mile.
        {"4 m/s is zone 5 per km", 4.0, false, {0, 0, 0, 0, 10}},
        {"4 m/s is zone 1 per mile", 4.0, true, {10, 0, 0, 0, 0}},
        {"slower than every zone", 1.0, false, {10, 0, 0, 0, 0}},
        {"standing still counts for no zone", 0.0, false, {0, 0, 0, 0, 0}},
        {"standing still per mile", 0.0, true, {0, 0, 0, 0, 0}},
        {"negative speed", -2.0, false, {0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second sample ends the interval after 10 s. It has to be readable, but its own speed
        // adds no time.
        const std::vector<ordered_json> samples{sample(0, c.speed), sample(10, 3.0)};
        EXPECT_EQ(calculatePaceZoneDurations(samples, paceZones, c.useMiles), c.seconds);
    }
}

// Watts are divided by FTP before the zones are consulted: 111 / 200 is 55.5 %, between the end of
// zone 1 at 55 and the start of zone 2 at 56, so those seconds are dropped. 900 / 200 is 450 %,
// above the last zone, and counts for it. An FTP of zero or less allows no percentage, and the
// result is a zero for each zone.
TEST(ZoneCalculatorTest, PowerIsComparedInPercentOfFtp)
{
    struct Case
    {
        const char *name;
        ordered_json watts;
        std::int64_t ftp;
        std::vector<std::int64_t> seconds;
    };

    const std::vector<Case> cases{
        {"50 % of FTP", 100, 200, {10, 0, 0}},
        {"55.5 % falls between zones 1 and 2", 111, 200, {0, 0, 0}},
        {"75 %", 150.0, 200, {0, 10, 0}},
        {"above all zones", 900, 200, {0, 0, 10}},
        {"FTP 0 gives zeros", 100, 0, {0, 0, 0}},
        {"negative FTP gives zeros", 100, -5, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ordered_json> samples{sample(0, c.watts), sample(10, 0)};
        EXPECT_EQ(calculatePowerZoneDurations(samples, powerZones, c.ftp), c.seconds);
    }
    // The result has one entry per zone, so no zones give an empty list even with FTP 0.
    EXPECT_TRUE(calculatePowerZoneDurations({}, {}, 0).empty());
}

// ISO text without an offset is read as local time. Negative milliseconds are accepted and lie
// before 1970. The twenty-digit number does not fit a 64-bit integer; 9223372036854775807 is the
// largest that does, and it is refused as well, so fitting the integer type is not enough.
TEST(ZoneCalculatorTest, TimestampsAreIsoTextOrEpochMilliseconds)
{
    struct Case
    {
        const char *text;
        std::optional<DateTime> parsed;
    };

    const std::vector<Case> cases{
        {"2025-03-01T10:00:00Z", DateTime::utc(2025, 3, 1, 10)},
        {"2025-03-01T12:00:00", DateTime::local(2025, 3, 1, 12)},
        {"1740823200000", DateTime::fromMillisecondsSinceEpoch(startMillis)},
        {"0", DateTime::fromMillisecondsSinceEpoch(0)},
        {"-1000", DateTime::fromMillisecondsSinceEpoch(-1000)},
        {"", std::nullopt},
        {"12:00", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"9223372036854775807", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseZoneTimestamp(QString::fromLatin1(c.text));
        if (c.parsed) {
            ASSERT_TRUE(parsed.isSuccess());
            // Compares the instant alone, so a UTC and a local value for the same moment match.
            EXPECT_TRUE(parsed->isAtSameMomentAs(*c.parsed));
        } else {
            ASSERT_FALSE(parsed.isSuccess());
            EXPECT_EQ(parsed.error(),
                      QStringLiteral("Invalid timestamp format: ") + QString::fromLatin1(c.text));
        }
    }
    const auto epoch = parseZoneTimestamp(QStringLiteral("1740823200000"));
    ASSERT_TRUE(epoch.isSuccess());
    // Epoch text yields a local date-time, a difference that the comparison of instants above
    // cannot show.
    EXPECT_FALSE(epoch->isUtc());
}

} // namespace
} // namespace tavrolo::zones
