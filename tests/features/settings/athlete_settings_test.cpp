/*
 * Checks the defaults of AthleteSettings, its JSON map form and its behaviour as a value. The
 * tests build settings from default members, send them through toMap and fromMap, and compare the
 * results with ==, hash and copyWith. Reading is lenient about absent keys but strict about types,
 * and a wrong type throws an error that names the key. Each test makes its own objects, so nothing
 * is shared and the order of the tests does not matter.
 */
#include "features/settings/athlete_settings.h"

#include <gtest/gtest.h>

namespace tavrolo::settings {
namespace {

using Json = nlohmann::ordered_json;

TEST(AthleteSettingsTest, OnboardingShowsAsDoneByTheFlagOrAChangedThresholdOrUnit)
{
    struct Case
    {
        const char *name;
        AthleteSettings settings;
        bool done;
    };

    // Each row sets at most one field and leaves the others at their member defaults, so a true
    // result comes from that field alone. A weight of 82 does not count, while an FTP of 260 does,
    // even though the flag itself was not set.
    const Case cases[] = {
        {"defaults", {}, false},
        {"weight only", {.weightKg = 82}, false},
        {"flag", {.onboardingCompleted = true}, true},
        {"FTP 260", {.ftp = 260}, true},
        {"maximum heart rate", {.maxHeartRate = 190}, true},
        {"miles", {.speedUnit = SpeedUnit::miles}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.settings.showsCompletedOnboarding(), c.done);
    }
}

TEST(AthleteSettingsTest, TheDefaultZonesRunAsTheAthleteExpects)
{
    const AthleteSettings defaults = AthleteSettings::defaultSettings();
    // ASSERT stops the test here if the list has another size, because calling back() on an empty
    // vector would be undefined behaviour.
    ASSERT_EQ(defaults.heartRateZones.size(), 5U);
    EXPECT_EQ(defaults.heartRateZones.back(),
              (HeartRateZone{QStringLiteral("Zone 5"), 172, 180, heartRateZoneColor}));
    const std::vector<PaceZone> miles = defaultPaceZones(SpeedUnit::miles);
    // The comparison of doubles is exact, so a bound obtained by converting units could miss by a
    // rounding step. The two bounds also have no fixed order: this zone runs from 11.25 up to
    // 12.83, while the last kilometre zone below runs from 3.45 down to 0.1. Code that uses pace
    // zones cannot assume that lowerBound is the smaller.
    EXPECT_EQ(miles.front().lowerBound, 11.25);
    EXPECT_EQ(miles.front().upperBound, 12.83);
    const std::vector<PaceZone> kilometres = defaultPaceZones(SpeedUnit::meters);
    EXPECT_EQ(kilometres.back().lowerBound, 3.45);
    EXPECT_EQ(kilometres.back().upperBound, 0.1);
    ASSERT_EQ(defaults.powerZones.size(), 8U);
    EXPECT_EQ(defaults.powerZones.back().name, QStringLiteral("SS Sweet Spot"));
}

TEST(AthleteSettingsTest, AnEmptyMapReadsAsNoZonesAndTheDefaultThresholds)
{
    // An absent zone list stays empty and is not filled from the defaults. fromMap of {} therefore
    // differs from defaultSettings(), which carries five heart-rate zones and eight power zones,
    // although thresholds such as the FTP of 250 do fall back.
    const AthleteSettings read = AthleteSettings::fromMap(Json::object());
    EXPECT_TRUE(read.heartRateZones.empty());
    EXPECT_TRUE(read.paceZones.empty());
    EXPECT_TRUE(read.powerZones.empty());
    EXPECT_EQ(read.maxHeartRate, 180);
    EXPECT_EQ(read.ftp, 250);
    EXPECT_EQ(read.weightKg, 70.0);
    EXPECT_EQ(read.speedUnit, SpeedUnit::meters);
    EXPECT_EQ(read.gender, AthleteGender::male);
    EXPECT_TRUE(read.sessionSpecificPowerZones.empty());
    EXPECT_FALSE(read.onboardingCompleted);
    // The optionals are tested for presence, not for their contents, so one that holds zero or
    // empty text would also fail here.
    EXPECT_FALSE(read.acuteLoadMetric || read.ftpa || read.vo2max || read.heightCm || read.birthYear
                 || read.fileVersion || read.updatedAt || read.createdAt);
}

TEST(AthleteSettingsTest, AValueOfAnotherTypeFailsTheWholeReadNamingItsKey)
{
    // The first member of each pair is the key that the error has to name, the second the map to
    // read. For a fault inside a zone that is the inner key, such as lowerBound, not the name of
    // the list. Whole-number fields refuse any real, even 180.0, and onboardingCompleted refuses
    // 1. In nlohmann's braces a list made up only of pairs that start with a string becomes an
    // object, so a list of zones needs one more level of braces.
    const std::pair<const char *, Json> failing[] = {
        {"speedUnit", {{"speedUnit", "kilometers"}}},
        {"gender", {{"gender", "unknown"}}},
        {"maxHeartRate", {{"maxHeartRate", 180.0}}},
        {"ftp", {{"ftp", "250"}}},
        {"heartRateZones", {{"heartRateZones", "none"}}},
        {"lowerBound", {{"heartRateZones", {{{"name", "Z1"}, {"upperBound", 120}}}}}},
        {"lowerBound",
         {{"heartRateZones", {{{"name", "Z1"}, {"lowerBound", 1.5}, {"upperBound", 2}}}}}},
        {"name", {{"paceZones", {{{"lowerBound", 5}}}}}},
        {"sessionSpecificPowerZones", {{"sessionSpecificPowerZones", Json::array()}}},
        {"onboardingCompleted", {{"onboardingCompleted", 1}}},
        {"vo2max", {{"vo2max", "high"}}},
        {"updatedAt", {{"updatedAt", "yesterday"}}},
        {"fileVersion", {{"fileVersion", 3}}},
    };
    for (const auto &[key, map] : failing) {
        SCOPED_TRACE(map.dump());
        try {
            (void)AthleteSettings::fromMap(map);
            // Reached only if the read did not throw. ADD_FAILURE records that and lets the
            // remaining rows run, whereas an exception of another type would leave the loop and
            // end the test.
            ADD_FAILURE() << "read";
        } catch (const AthleteSettingsFormatError &error) {
            EXPECT_NE(std::string(error.what()).find(key), std::string::npos) << error.what();
        }
    }
}

// Null for speedUnit counts as absent and gives meters, and whole numbers are accepted for real
// fields such as weightKg. A pace zone may leave out its bounds, which then read as 0.0, while a
// heart-rate zone without lowerBound fails the read, as the table in the test above shows.
TEST(AthleteSettingsTest, NumbersAndAbsentZoneValuesReadByTheirRules)
{
    // The colour of the power zone is negative on purpose. It is taken modulo 2^32: 4294967296 -
    // 16711936 = 4278255360, which is 0xFF00FF00.
    const AthleteSettings read = AthleteSettings::fromMap(
        Json{{"speedUnit", nullptr},
             {"weightKg", 72},
             {"heightCm", 180},
             {"heartRateZones", {{{"name", "Easy"}, {"lowerBound", 0}, {"upperBound", 140}}}},
             {"paceZones", {{{"name", "Any"}}}},
             {"powerZones", {{{"name", "Z1"}, {"upperBound", 55}, {"color", -16711936}}}},
             {"sessionSpecificPaceZones", {{"running", nullptr}}}});
    EXPECT_EQ(read.speedUnit, SpeedUnit::meters);
    EXPECT_EQ(read.weightKg, 72.0);
    EXPECT_EQ(read.heightCm, 180.0);
    EXPECT_EQ(read.heartRateZones.at(0).color, heartRateZoneColor);
    EXPECT_EQ(read.paceZones.at(0), (PaceZone{QStringLiteral("Any"), 0.0, 0.0, paceZoneColor}));
    // A colour another writer stored as a signed number.
    EXPECT_EQ(read.powerZones.at(0).color, 0xFF00FF00U);
    // A sport whose value is null keeps its entry with an empty list; it is neither dropped nor an
    // error. The size is asserted first because element 0 is read next.
    ASSERT_EQ(read.sessionSpecificPaceZones.size(), 1U);
    EXPECT_TRUE(read.sessionSpecificPaceZones[0].second.empty());
}

TEST(AthleteSettingsTest, TheMapFormHasTwentyKeysAndItsVersionStampsWhenSet)
{
    const Json map = AthleteSettings::defaultSettings().toMap();
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.push_back(it.key());
    // Json is the ordered variant, which iterates in insertion order, so this comparison fixes the
    // order in which toMap writes the keys as well as the set of them.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"heartRateZones",
                                        "paceZones",
                                        "powerZones",
                                        "maxHeartRate",
                                        "ftp",
                                        "weightKg",
                                        "speedUnit",
                                        "sessionSpecificHeartRateZones",
                                        "sessionSpecificPaceZones",
                                        "sessionSpecificPowerZones",
                                        "onboardingCompleted",
                                        "acuteLoadMetric",
                                        "chronicLoadMetric",
                                        "ftpa",
                                        "lthr",
                                        "vo2max",
                                        "gender",
                                        "heightCm",
                                        "restingHeartRate",
                                        "birthYear"}));
    // Unset optional values are written as null and keep their key. The three stamps fileVersion,
    // updatedAt and createdAt work the other way and are left out of the map while unset.
    for (const char *key : {"acuteLoadMetric",
                            "chronicLoadMetric",
                            "ftpa",
                            "lthr",
                            "vo2max",
                            "heightCm",
                            "restingHeartRate",
                            "birthYear"})
        EXPECT_TRUE(map[key].is_null()) << key;
    // Reals stay reals: 55 is written 55.0; heart-rate bounds stay whole.
    const std::string text = map.dump();
    // The search runs on the dumped text because nlohmann treats 55 and 55.0 as equal when it
    // compares values. Only the text shows whether a bound was stored as a real or as a whole
    // number.
    EXPECT_NE(text.find(R"({"name":"Z1 Active Recovery","lowerBound":0.0,"upperBound":55.0,)"
                        R"("color":4294940672})"),
              std::string::npos);
    EXPECT_NE(text.find(R"({"name":"Zone 1","lowerBound":0,"upperBound":117,"color":4294198070})"),
              std::string::npos);
    EXPECT_NE(text.find(R"("weightKg":70.0)"), std::string::npos);

    AthleteSettings stamped;
    stamped.fileVersion = QStringLiteral("3");
    stamped.createdAt = common::DateTime::utc(2025, 1, 2, 3, 4, 5);
    const Json stampedMap = stamped.toMap();
    // Twenty fixed keys plus the two stamps set above make 22.
    EXPECT_EQ(stampedMap.size(), 22U);
    EXPECT_EQ(stampedMap["createdAt"], "2025-01-02T03:04:05.000Z");
    EXPECT_FALSE(stampedMap.contains("updatedAt"));
}

TEST(AthleteSettingsTest, EveryFieldReadsBackFromTheMapForm)
{
    // A key lost on the way out or back would read as its default, so only a field given some
    // other value can reveal the loss. Give any new field a value here that differs from its
    // default.
    AthleteSettings settings;
    settings.heartRateZones = {{QStringLiteral("Easy"), 0, 140, 1}};
    settings.paceZones = defaultPaceZones(SpeedUnit::miles);
    settings.speedUnit = SpeedUnit::miles;
    settings.sessionSpecificHeartRateZones = {{QStringLiteral("running"), settings.heartRateZones}};
    settings.sessionSpecificPaceZones = {{QStringLiteral("trail"), settings.paceZones}};
    // The running entry has no zones, to show that an empty list survives the trip. It also stands
    // before cycling, an order that a container sorted by key would reverse.
    settings.sessionSpecificPowerZones = {{QStringLiteral("running"), {}},
                                          {QStringLiteral("cycling"), defaultPowerZones()}};
    settings.onboardingCompleted = true;
    settings.acuteLoadMetric = QStringLiteral("atl");
    settings.chronicLoadMetric = QStringLiteral("ctl");
    settings.ftpa = 270;
    settings.lthr = 165;
    settings.vo2max = 52.5;
    settings.gender = AthleteGender::female;
    settings.heightCm = 171.5;
    settings.restingHeartRate = 48;
    settings.birthYear = 1990;
    settings.fileVersion = QStringLiteral("7");
    settings.updatedAt = common::DateTime::utc(2025, 3, 1, 7);
    settings.createdAt = common::DateTime::utc(2024, 3, 1, 7);

    // Going through text and a fresh parse, instead of handing the map straight over, also checks
    // that the number types and dates survive being written out.
    const AthleteSettings read = AthleteSettings::fromMap(Json::parse(settings.toMap().dump()));
    EXPECT_EQ(read, settings);
    EXPECT_EQ(read.hash(), settings.hash());
    // Equality does not cover the stamps, so the comparison above would pass even if they were
    // lost, and each is checked by itself.
    EXPECT_EQ(read.fileVersion, settings.fileVersion);
    EXPECT_EQ(read.updatedAt, settings.updatedAt);
    EXPECT_EQ(read.createdAt, settings.createdAt);
    // The order of the sports is kept.
    EXPECT_EQ(read.sessionSpecificPowerZones.front().first, QStringLiteral("running"));
}

TEST(AthleteSettingsTest, ACopyChangesWhatItIsGivenAndEqualityIgnoresTheStamps)
{
    AthleteSettings settings;
    settings.lthr = 160;
    settings.acuteLoadMetric = QStringLiteral("atl");
    settings.heightCm = 180;

    // Optional fields are wrapped twice in the argument of copyWith: the outer level says whether
    // a value is given, the inner one is that value. Plain nullopt leaves the outer level empty,
    // so acuteLoadMetric keeps "atl", while an empty optional<int64_t> is a given value and clears
    // lthr.
    const AthleteSettings cleared =
        settings.copyWith({.acuteLoadMetric = std::nullopt, .lthr = std::optional<std::int64_t>{}});
    EXPECT_FALSE(cleared.lthr);
    EXPECT_EQ(cleared.acuteLoadMetric, QStringLiteral("atl"));
    EXPECT_EQ(cleared.heightCm, 180.0);
    EXPECT_EQ(settings.copyWith({.ftp = 300}).ftp, 300);
    EXPECT_EQ(settings.copyWith({}).lthr, 160);

    const AthleteSettings restamped =
        settings.copyWith({.updatedAt = common::DateTime::utc(2030, 1, 1)});
    EXPECT_EQ(restamped, settings);
    EXPECT_EQ(restamped.hash(), settings.hash());
    // An ordinary field does count: changing birthYear alone makes the copy unequal, in contrast
    // to the new updatedAt above.
    EXPECT_NE(settings.copyWith({.birthYear = 1980}), settings);

    // The sports of a session-specific map compare by key, whatever their order.
    AthleteSettings a;
    a.sessionSpecificPowerZones = {{QStringLiteral("running"), {}},
                                   {QStringLiteral("cycling"), defaultPowerZones()}};
    AthleteSettings b;
    b.sessionSpecificPowerZones = {{QStringLiteral("cycling"), defaultPowerZones()},
                                   {QStringLiteral("running"), {}}};
    EXPECT_EQ(a, b);
    // Objects that compare equal must have equal hashes to work as keys in a hash container, so
    // hash() may not depend on the order of the sports either.
    EXPECT_EQ(a.hash(), b.hash());
}

} // namespace
} // namespace tavrolo::settings
