/*
 * Checks how the zone floors of two JSON files become ranges with a lower and an upper bound:
 * heart rate zones in beats, power zones in percent of the threshold power of their own entry. Two
 * helpers run the parsers under fixed file names, and powerEntry assembles the power input from
 * pieces. The tests cover the bounds, the choice of the reported FTP, and entries that are
 * incomplete, out of range, too deeply nested or damaged, mostly by reading the result together
 * with the captured log.
 */
#include "features/integrations/garmin_export/zones_parser.h"

#include "json_mutations.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::garmin_export {
namespace {

// The file name is fixed because the expected messages below quote it.
std::optional<GarminHeartRateZonesResult> heartRate(const std::string &text)
{
    return parseGarminHeartRateZonesText(text, QStringLiteral("heartRateZones.json"));
}

std::optional<GarminPowerZonesResult> power(const std::string &text)
{
    return parseGarminPowerZonesText(text, QStringLiteral("powerZones.json"));
}

// The FTP and the floors are pasted in as raw JSON, so a test can pass "1e19" or "-5.0" as it
// stands. The floors have to start with their own comma, since nothing is put between them and the
// FTP.
std::string powerEntry(const char *sport, const char *ftp, const char *floors)
{
    return std::string(R"({"sport":")") + sport + R"(","functionalThresholdPower":)" + ftp + floors
           + "}";
}

// With an FTP of 250 these floors are round shares: 125 is 50 percent and 375 is 150 percent. The
// leading comma is needed by powerEntry.
const char *const cyclingFloors = R"(,"zone1Floor":0.0,"zone2Floor":125.0,"zone3Floor":175.0,
    "zone4Floor":225.0,"zone5Floor":262.5,"zone6Floor":300.0,"zone7Floor":375.0)";

// A zone ends one beat below the next floor, and the fifth ends at the maximum: floors 98 and 118
// give 98 to 117, and the last zone is 177 to 196. The second entry of the text has a maximum of 6
// and must not replace the first.
TEST(HeartRateZonesTest, FloorsBecomeFiveZonesUpToTheMaximum)
{
    const std::string text =
        R"([{"zone1Floor":98,"zone2Floor":118,"zone3Floor":137,"zone4Floor":157,
        "zone5Floor":177,"maxHeartRateUsed":196,"sport":"DEFAULT"},
        {"zone1Floor":1,"zone2Floor":2,"zone3Floor":3,"zone4Floor":4,"zone5Floor":5,"maxHeartRateUsed":6}])";
    // Reals where integers are expected read rounded instead of failing the file.
    const std::string reals =
        R"([{"zone1Floor":98.0,"zone2Floor":118,"zone3Floor":136.5,"zone4Floor":157,
        "zone5Floor":177,"maxHeartRateUsed":196.0}])";
    // Both texts have to give the same zones. 136.5 rounds to 137, so the second zone still ends
    // at 136.
    for (const std::string &file : {text, reals}) {
        const auto result = heartRate(file);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->maxHeartRate, 196);
        const std::vector<std::pair<std::int64_t, std::int64_t>> expected{
            {98, 117}, {118, 136}, {137, 156}, {157, 176}, {177, 196}};
        ASSERT_EQ(result->zones.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(result->zones[i].name, QStringLiteral("Zone ") + QString::number(i + 1));
            EXPECT_EQ(result->zones[i].lowerBound, expected[i].first);
            EXPECT_EQ(result->zones[i].upperBound, expected[i].second);
            EXPECT_EQ(result->zones[i].color, 0xFFF44336u);
        }
    }
}

TEST(HeartRateZonesTest, AMissingOrUnreadableFloorGivesNothing)
{
    testing::LogCapture log;

    // A null warning means that the text must end in the parse error instead. The "98" in quotes
    // shows that a floor given as text counts as missing.
    const struct
    {
        const char *text;
        const char *warning;
    } cases[] = {
        {"[]", "Heart rate zones file is empty"},
        {R"([{"zone1Floor":98,"zone2Floor":118,"zone3Floor":137,"zone4Floor":157,"zone5Floor":177}])",
         "Missing required heart rate zone data in file: heartRateZones.json"},
        {R"([{"zone1Floor":"98","zone2Floor":118,"zone3Floor":137,"zone4Floor":157,"zone5Floor":177,
            "maxHeartRateUsed":196}])",
         "Missing required heart rate zone data in file: heartRateZones.json"},
        {"{}", nullptr},
        {"[5]", nullptr},
    };

    for (const auto &c : cases) {
        // Without this, a message of an earlier case could satisfy the check of a later one, and
        // the exact error list would hold more than one entry.
        log.clear();
        EXPECT_FALSE(heartRate(c.text)) << c.text;
        if (c.warning) {
            EXPECT_TRUE(
                log.messages(logging::LogLevel::Warning).contains(QString::fromUtf8(c.warning)))
                << c.text;
        } else {
            EXPECT_EQ(log.messages(logging::LogLevel::Error),
                      QStringList{QStringLiteral(
                          "Failed to parse heart rate zones from heartRateZones.json")});
        }
    }
}

TEST(PowerZonesTest, WattFloorsBecomePercentOfTheirOwnEntrysFtp)
{
    // The FTP is given once as a real and once as an integer, and the cycling entry comes second,
    // so taking the first FTP would show as 300.
    const auto result = power("[" + powerEntry("RUNNING", "300.0", cyclingFloors) + ","
                              + powerEntry("CYCLING", "250", cyclingFloors) + "]");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ftp, 250);
    ASSERT_EQ(result->zonesBySport.size(), 2u);
    // The sport is looked up in lower case, while the file has it in capitals.
    const auto &cycling = result->zonesBySport.at(QStringLiteral("cycling"));
    ASSERT_EQ(cycling.size(), 7u);
    EXPECT_EQ(cycling[0].name, QStringLiteral("Z1 Active Recovery"));
    EXPECT_DOUBLE_EQ(cycling[0].lowerBound, 0.0);
    // One watt is taken off the next floor before the step to percent: (125 - 1) / 250 is 49.6
    // percent, while the next zone starts at 50.
    EXPECT_DOUBLE_EQ(cycling[0].upperBound, 124.0 / 250 * 100);
    EXPECT_DOUBLE_EQ(cycling[1].lowerBound, 50.0);
    EXPECT_EQ(cycling[6].name, QStringLiteral("Z7 Neuromuscular"));
    EXPECT_DOUBLE_EQ(cycling[6].lowerBound, 150.0);
    // The top zone has no floor above it and ends at 150 percent. For cycling that equals its own
    // start; for running, where 375 / 300 starts it at 125 percent, the same 150 is expected
    // below.
    EXPECT_DOUBLE_EQ(cycling[6].upperBound, 150.0);
    EXPECT_EQ(cycling[6].color, 0xFFFF9800u);
    const auto &running = result->zonesBySport.at(QStringLiteral("running"));
    // The same 125 watts are a smaller share of the FTP of 300, about 41.7 percent.
    EXPECT_DOUBLE_EQ(running[1].lowerBound, 125.0 / 300 * 100);
    EXPECT_DOUBLE_EQ(running[6].upperBound, 150.0);
}

TEST(PowerZonesTest, TheFtpIsTheLastCyclingOneElseTheFirst)
{
    testing::LogCapture log;
    const std::string noZ7 = R"(,"zone1Floor":0.0)";

    // 254.9 gives 254, so the FTP is cut and not rounded. A cycling entry without all its floors
    // still sets the FTP when another sport has zones, but alone it gives no result. A cycling FTP
    // of 0 or less, or none at all, leaves the choice to the running entry.
    const struct
    {
        std::vector<std::string> entries;
        std::int64_t ftp; // 0: no result
        std::size_t sports;
    } cases[] = {
        {{powerEntry("RUNNING", "300.0", cyclingFloors)}, 300, 1},
        {{powerEntry("RUNNING", "254.9", cyclingFloors),
          powerEntry("SWIM", "100.0", cyclingFloors)},
         254,
         2},
        {{powerEntry("RUNNING", "300.0", cyclingFloors),
          powerEntry("CYCLING", "250.0", noZ7.c_str())},
         250,
         1},
        {{powerEntry("CYCLING", "250.0", noZ7.c_str())}, 0, 0},
        {{powerEntry("CYCLING", "0.0", cyclingFloors),
          powerEntry("RUNNING", "300.0", cyclingFloors)},
         300,
         1},
        {{powerEntry("CYCLING", "-5.0", cyclingFloors)}, 0, 0},
        {{R"({"sport":"CYCLING"})", powerEntry("RUNNING", "280.0", cyclingFloors)}, 280, 1},
    };

    for (const auto &c : cases) {
        std::string text = "[";
        // Past the opening bracket the text is longer than one character, which is when a comma is
        // due.
        for (const auto &entry : c.entries)
            text += (text.size() > 1 ? "," : "") + entry;
        text += "]";
        const auto result = power(text);
        if (c.ftp == 0) {
            EXPECT_FALSE(result) << text;
            continue;
        }
        ASSERT_TRUE(result) << text;
        EXPECT_EQ(result->ftp, c.ftp) << text;
        EXPECT_EQ(result->zonesBySport.size(), c.sports) << text;
    }
    const QStringList warnings = log.messages(logging::LogLevel::Warning);
    // The log is not cleared between the cases, so the two come from the entries with 0.0 and
    // -5.0. The entry that has no FTP at all is not reported with this message.
    EXPECT_EQ(warnings.count(QStringLiteral(
                  "Skipping power zones with an FTP of 0 or less for sport: CYCLING")),
              2);
    EXPECT_TRUE(warnings.contains(QStringLiteral("No valid power zone entries found in file")));
    EXPECT_TRUE(
        warnings.contains(QStringLiteral("Skipping entry missing zone floors for sport: CYCLING")));
}

TEST(ZonesParserTest, ANumberBeyondItsRangeDropsItsFieldWithOneCountedWarning)
{
    testing::LogCapture log;
    // An integer beyond 64 bits wraps when read as one; a real beyond them has no integer.
    EXPECT_FALSE(heartRate(R"([{"zone1Floor":98,"zone2Floor":118,
        "zone3Floor":10000000000000000000,"zone4Floor":157,"zone5Floor":177,
        "maxHeartRateUsed":1e19}])"));
    // Both fields are named in a single warning, although one is an integer and the other a real.
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Ignored 2 values that are not numbers or out of "
                                             "range in heartRateZones.json: zone3Floor, "
                                             "maxHeartRateUsed")))
        << log.messages().join(u'\n').toStdString();

    log.clear();
    // Losing its FTP costs the cycling entry its zones as well, so the running entry supplies both
    // the 280 and the one sport that is left.
    const auto result = power("[" + powerEntry("CYCLING", "1e19", cyclingFloors) + ","
                              + powerEntry("RUNNING", "280.0", cyclingFloors) + "]");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ftp, 280);
    EXPECT_EQ(result->zonesBySport.size(), 1u);
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Ignored 1 values that are not numbers or out of "
                                             "range in powerZones.json: "
                                             "functionalThresholdPower")));
}

TEST(ZonesParserTest, AFileNestedDeeperThanTheCapIsRefusedWithItsReason)
{
    testing::LogCapture log;
    // The outer list makes the nested one look like the first entry of an ordinary file.
    const std::string deep = "[" + testing::nestedLists(200'000) + "]";
    EXPECT_FALSE(heartRate(deep));
    EXPECT_FALSE(power(deep));
    // One error for each parser, in the order of the two calls.
    EXPECT_EQ(log.messages(logging::LogLevel::Error),
              (QStringList{QStringLiteral("Failed to parse heart rate zones from "
                                          "heartRateZones.json"),
                           QStringLiteral("Failed to parse power zones from powerZones.json")}));
    EXPECT_TRUE(log.errors().contains(QStringLiteral("JSON is nested deeper than 256 levels")))
        << log.errors().toStdString();
}

TEST(ZonesParserTest, DamagedFilesEndInAResultOrNothing)
{
    testing::LogCapture log;
    const std::string hr = R"([{"zone1Floor":98,"zone2Floor":118,"zone3Floor":137,"zone4Floor":157,
        "zone5Floor":177,"maxHeartRateUsed":196}])";
    for (const std::string &text : testing::jsonMutations(hr)) {
        // There is no partial result: a floor lost to the damage must refuse the file, not shorten
        // the list of zones.
        if (const auto result = heartRate(text)) {
            EXPECT_EQ(result->zones.size(), 5u);
        }
    }
    const std::string pw = "[" + powerEntry("CYCLING", "250.0", cyclingFloors) + "]";
    for (const std::string &text : testing::jsonMutations(pw)) {
        if (const auto result = power(text)) {
            // Goes through whatever sports come back, because the damage may have changed the name
            // of the sport itself.
            for (const auto &[sport, zones] : result->zonesBySport)
                EXPECT_EQ(zones.size(), 7u);
        }
    }
}

} // namespace
} // namespace tavrolo::garmin_export
