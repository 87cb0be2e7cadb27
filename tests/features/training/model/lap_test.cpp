/*
 * Checks how a lap is written to and read from its map and JSON forms, and how it compares, copies
 * and prints. Reading cases start from minimalLapMap() and use withKey() to set one key before
 * calling Lap::fromMap(); writing and copying cases start from minimalLap() or fullLap() of the
 * shared test data. The rules for numbers differ by place: sample series and the required times
 * insist on the right number kind, while plain totals and averages are converted. Equality does
 * not cover every field, so cases about lost values also compare maps or single fields.
 */
#include "features/training/model/lap.h"

#include "model_test_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tavrolo::training {
namespace {

using namespace testdata;

// The same lap as minimalLap(): times are in milliseconds and the duration in seconds, so 61000 -
// 1000 gives 60.
Json minimalLapMap()
{
    return Json{{"id", "lap-1"}, {"start_time", 1000}, {"end_time", 61000}, {"duration", 60}};
}

// Takes the map by value, so the caller's map stays as it was. The key is added if it is missing
// and replaced if it is there.
Json withKey(Json map, const char *key, Json value)
{
    map[key] = std::move(value);
    return map;
}

TEST(LapTest, FourArgumentLapWritesAllKeysWithEmptyValues)
{
    const Json map = minimalLap().toMap();

    ASSERT_EQ(map.size(), 58U);
    EXPECT_EQ(map.begin().key(), "id");
    EXPECT_EQ(std::prev(map.end()).key(), "right_pedal_smoothness_samples");
    EXPECT_EQ(map["hr_samples"], Json::object());
    EXPECT_EQ(map["hr_duration_in_zones"], Json::object());
    EXPECT_EQ(map["sub_session_id"], "");
    // Empty numbers are written in the kind of their field, 0.0 for a real and 0 for an integer.
    // Comparing values alone would not tell the two apart.
    EXPECT_TRUE(map["cadence_average"].is_number_float());
    EXPECT_TRUE(map["calories"].is_number_integer());
    EXPECT_EQ(map["start_time"], 1000);
    EXPECT_EQ(map["duration"], 60);
    // Not every empty number is zero: normalized power has no value at all until one is set.
    EXPECT_FALSE(minimalLap().normalizedPower().has_value());
}

TEST(LapTest, MapKeysFollowTheDocumentedOrder)
{
    const Json map = minimalLap().toMap();
    std::vector<std::string> keys;
    for (const auto &[key, value] : map.items()) {
        keys.push_back(key);
    }
    const std::vector<std::string> expectedStart{"id",
                                                 "sub_session_id",
                                                 "session_id",
                                                 "hr_samples",
                                                 "altitude_samples",
                                                 "position_samples",
                                                 "distance_samples",
                                                 "speed_samples",
                                                 "step_samples",
                                                 "active_energy_samples",
                                                 "time_samples"};
    // This form of std::equal reads as many keys as expectedStart has, so the map must have at
    // least those eleven.
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), keys.begin()));
    // A missing key gives the number of keys. The neighbour checks below still fail when both keys
    // are missing, since 58 + 1 is not 58.
    const auto position = [&](const std::string &key) {
        return std::find(keys.begin(), keys.end(), key) - keys.begin();
    };
    EXPECT_EQ(position("notes") + 1, position("power_average"));
    EXPECT_EQ(position("hr_duration_in_zones") + 1, position("pace_max"));
}

TEST(LapTest, ReadsSampleSeriesByTheirKind)
{
    struct Case
    {
        const char *key;
        Json value;
        bool reads;
    };

    // Integer series refuse 72.0 and real series refuse 72, because nothing is converted inside a
    // series or a zone map. A time key must be a plain whole number that fits in 64 bits: "-1000"
    // reads, while "1e3", an empty key and a number of twenty nines do not. Null is accepted for
    // notes, but a text is refused for calories.
    const Case cases[] = {
        {"hr_samples", Json{{"1000", 72}}, true},
        {"hr_samples", Json{{"1000", 72.0}}, false},
        {"altitude_samples", Json{{"1000", 72}}, false},
        {"altitude_samples", Json{{"1000", 72.0}}, true},
        {"altitude_samples", Json{{"-1000", 1.0}}, true},
        {"altitude_samples", Json{{"1e3", 1.0}}, false},
        {"altitude_samples", Json{{"", 1.0}}, false},
        {"altitude_samples", Json{{"99999999999999999999", 1.0}}, false},
        {"altitude_samples", Json::array(), false},
        {"altitude_samples", "text", false},
        {"position_samples", Json{{"1000", {{"lat", 60.1}, {"lng", 24.9}}}}, true},
        {"position_samples", Json{{"1000", {{"lat", 60}, {"lng", 24.9}}}}, false},
        {"position_samples", Json{{"1000", {{"lat", 60.1}}}}, false},
        {"time_samples", Json{{"1000", 5}}, true},
        {"hr_percentage_in_zones", Json{{"Z1", 50.0}}, true},
        {"hr_percentage_in_zones", Json{{"Z1", 50}}, false},
        {"hr_duration_in_zones", Json{{"Z1", 50}}, true},
        {"hr_duration_in_zones", Json{{"Z1", 50.5}}, false},
        {"notes", 5, false},
        {"notes", nullptr, true},
        {"calories", "12", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        const auto lap = Lap::fromMap(withKey(minimalLapMap(), c.key, c.value));
        EXPECT_EQ(lap.isSuccess(), c.reads);
        if (!lap) {
            // The path of an error starts with the key of the field, so a failure inside a series
            // still names the series.
            EXPECT_TRUE(lap.error().path.startsWith(QString::fromUtf8(c.key)))
                << lap.error().message().toStdString();
        }
    }
}

TEST(LapTest, HeartRateSampleKeyIsEpochMillisecondsInUtc)
{
    const auto lap = Lap::fromMap(withKey(minimalLapMap(), "hr_samples", Json{{"1000", 72}}));

    ASSERT_TRUE(lap.isSuccess());
    ASSERT_EQ(lap->hrSamples().size(), 1U);
    // The key "1000" is one second after the epoch. The expected time is built as UTC, since the
    // UTC flag takes part in comparing times.
    EXPECT_EQ(lap->hrSamples().timeAt(0), common::DateTime::utc(1970, 1, 1, 0, 0, 1));
    EXPECT_EQ(lap->hrSamples().valueAt(0), 72);
}

// A lap written by an older build carries its pedalling as the FIT file gave it: the balance
// with its right-side flag, torque effectiveness and pedal smoothness as fractions. It reads
// in the percent the lap holds; values already in percent stay.
TEST(LapTest, PedallingValuesOfOlderBuildsReadInPercent)
{
    Json map = minimalLapMap();
    // 176 is 128 + 48, so taking off the flag leaves 48. 47 has no flag and stays as it is.
    map["left_right_balance_samples"] = Json{{"1000", 176.0}, {"2000", 47.0}};
    map["left_torque_effectiveness_samples"] = Json{{"1000", 0.75}, {"2000", 0.5}};
    map["right_pedal_smoothness_samples"] = Json{{"1000", 0.0}, {"2000", 0.24}};
    // The series is judged as a whole. 71.0 shows that it is already in percent, so the 0.5 beside
    // it stays 0.5, while the 0.5 in the left series above becomes 50.
    map["right_torque_effectiveness_samples"] = Json{{"1000", 71.0}, {"2000", 0.5}};
    const auto lap = Lap::fromMap(map);
    ASSERT_TRUE(lap.isSuccess());
    const auto values = [](const RealSeries &series) {
        const auto all = series.values();
        return std::vector<double>(all.begin(), all.end());
    };
    EXPECT_EQ(values(lap->leftRightBalanceSamples()), (std::vector<double>{48.0, 47.0}));
    EXPECT_EQ(values(lap->leftTorqueEffectivenessSamples()), (std::vector<double>{75.0, 50.0}));
    EXPECT_EQ(values(lap->rightPedalSmoothnessSamples()), (std::vector<double>{0.0, 24.0}));
    EXPECT_EQ(values(lap->rightTorqueEffectivenessSamples()), (std::vector<double>{71.0, 0.5}));
}

TEST(LapTest, PositionSampleReadsAsLatitudeLongitudePair)
{
    const auto lap = Lap::fromMap(withKey(
        minimalLapMap(), "position_samples", Json{{"1000", {{"lat", 60.1}, {"lng", 24.9}}}}));

    ASSERT_TRUE(lap.isSuccess());
    // Looks the position up by its time, not by its index. The two numbers differ, so latitude and
    // longitude in the wrong order would fail.
    EXPECT_EQ(lap->positionSamples().value(utcMs(1000)), (Coordinate{60.1, 24.9}));
}

TEST(LapTest, RequiredTimesAndDurationMustBeIntegers)
{
    for (const char *key : {"start_time", "end_time", "duration"}) {
        // Unlike calories, these keys are not converted: 1.5 is refused, not cut to 1, and a text
        // is refused even when it holds a number.
        for (const Json &bad : {Json(nullptr), Json(1.5), Json("1000")}) {
            SCOPED_TRACE(std::string(key) + " = " + bad.dump());
            EXPECT_FALSE(Lap::fromMap(withKey(minimalLapMap(), key, bad)).isSuccess());
        }
        Json missing = minimalLapMap();
        missing.erase(key);
        EXPECT_FALSE(Lap::fromMap(missing).isSuccess());
    }
    EXPECT_FALSE(Lap::fromMap(Json::array()).isSuccess());
    // The largest 64-bit integer has the right kind but is too far out to become a time, so
    // reading must fail and not wrap round.
    EXPECT_FALSE(
        Lap::fromMap(withKey(minimalLapMap(), "start_time", 9223372036854775807LL)).isSuccess());
}

TEST(LapTest, NumbersConvertToTheFieldKind)
{
    Json map = minimalLapMap();
    map["cadence_average"] = 85;
    // Fractions are cut off towards zero: 412.9 gives 412, and -3.7 gives -3 where rounding down
    // would give -4.
    map["calories"] = 412.9;
    map["hr_max"] = -3.7;
    const auto lap = Lap::fromMap(map);

    ASSERT_TRUE(lap.isSuccess());
    EXPECT_EQ(lap->cadenceAverage(), 85.0);
    EXPECT_EQ(lap->caloriesTotal(), 412);
    EXPECT_EQ(lap->hrMax(), -3);
    // 1e30 is far beyond the 64-bit range of about 9.2e18, so the conversion has to be refused
    // before it is tried.
    EXPECT_FALSE(Lap::fromMap(withKey(minimalLapMap(), "calories", 1e30)).isSuccess());
}

TEST(LapTest, FractionalSecondsAreDroppedOnWriting)
{
    LapOptions options;
    // 90.7 seconds, written as 90. The fraction is gone for good: the lap read back lasts exactly
    // 90 seconds, so only whole seconds survive a round trip.
    options.hrDurationInZones = {{QStringLiteral("Z1"), std::chrono::microseconds(90'700'000)}};
    const Lap lap(QStringLiteral("lap"),
                  utcMs(0),
                  utcMs(90'700),
                  std::chrono::microseconds(90'700'000),
                  options);

    const Json map = lap.toMap();
    EXPECT_EQ(map["duration"], 90);
    EXPECT_EQ(map["hr_duration_in_zones"]["Z1"], 90);
    EXPECT_EQ(Lap::fromMap(map)->duration(), std::chrono::seconds(90));
}

TEST(LapTest, MapAndJsonRoundTripKeepEveryValue)
{
    const Lap lap = fullLap(QStringLiteral("lap-1"), 1'700'000'000'000);

    const auto fromMap = Lap::fromMap(lap.toMap());
    ASSERT_TRUE(fromMap.isSuccess()) << fromMap.error().message().toStdString();
    EXPECT_EQ(*fromMap, lap);
    // Equality leaves some fields out, so the maps are compared as well to catch a value that was
    // lost without making the laps unequal.
    EXPECT_EQ(fromMap->toMap(), lap.toMap());
    EXPECT_EQ(fromMap->stepSamples(), lap.stepSamples());

    const std::string json = lap.toJson();
    const auto fromJson = Lap::fromMap(Json::parse(json));
    ASSERT_TRUE(fromJson.isSuccess());
    // The text must come out the same character for character, which also covers key order and the
    // way numbers are written.
    EXPECT_EQ(fromJson->toJson(), json);
}

TEST(LapTest, WholeRealsKeepTheirDecimalPointInJson)
{
    LapOptions options;
    options.altitudeSamples = series<double>({{1000, 72.0}});
    const Lap lap(QStringLiteral("lap"), utcMs(0), utcMs(1), std::chrono::seconds(1), options);

    // The reader refuses a whole number in a real series, so a lap that wrote 72 in place of 72.0
    // could not be read again.
    EXPECT_NE(lap.toJson().find(R"("altitude_samples":{"1000":72.0})"), std::string::npos);
}

TEST(LapTest, SamplesInOneMillisecondShareTheirKeyInTheMapForm)
{
    RealSeries::Builder builder;
    // Times are held in microseconds, but map keys are in milliseconds. 1'000'100 and 1'000'900
    // are both cut to 1000, and the later sample wins, so 1.0 is lost and 2.0 stays. Rounding
    // would have put the second one at 1001.
    builder.insert(common::DateTime::fromMicrosecondsSinceEpoch(1'000'100, true), 1.0);
    builder.insert(common::DateTime::fromMicrosecondsSinceEpoch(1'000'900, true), 2.0);
    builder.insert(common::DateTime::fromMicrosecondsSinceEpoch(2'000'000, true), 3.0);
    LapOptions options;
    options.speedSamples = std::move(builder).build();
    const Lap lap(QStringLiteral("lap"), utcMs(0), utcMs(1), std::chrono::seconds(1), options);

    EXPECT_EQ(lap.toMap()["speed_samples"], (Json{{"1000", 2.0}, {"2000", 3.0}}));
}

TEST(LapTest, EqualityIgnoresDynamicsAndCountsTheUtcFlag)
{
    const Lap lap = fullLap(QStringLiteral("lap-1"), 0);
    // Pedal smoothness is one of the fields that equality and hash pass over, so a change in it
    // alone goes unseen by both.
    const Lap otherSmoothness =
        lap.copyWith({.leftPedalSmoothnessSamples = series<double>({{5, 0.9}})});
    EXPECT_EQ(lap, otherSmoothness);
    EXPECT_EQ(qHash(lap), qHash(otherSmoothness));

    // The same instant, only marked as local time, and yet the laps are unequal.
    const Lap localStart = lap.copyWith({.startTime = lap.startTime().toLocal()});
    EXPECT_NE(lap, localStart);

    EXPECT_NE(lap, lap.copyWith({.hrSamples = series<std::int64_t>({{0, 120}})}));
    EXPECT_NE(lap, lap.copyWith({.paceMin = 1.0}));
}

TEST(LapTest, NanSpeedMakesDistinctLapsUnequal)
{
    const Lap lap = minimalLap().copyWith({.speedAvg = std::numeric_limits<double>::quiet_NaN()});
    // This has to be a real copy. A reference would be the same object and would compare equal, as
    // the first check below shows.
    const Lap copy = lap; // NOLINT(performance-unnecessary-copy-initialization)

    // NaN is not equal to itself, so comparing field by field could not give true here. An object
    // counts as equal to itself whatever it holds.
    EXPECT_TRUE(lap == lap);
    EXPECT_FALSE(lap == copy);
}

TEST(LapTest, NegativeZeroEqualsZeroAndHashesAlike)
{
    const Lap positive = minimalLap().copyWith({.speedAvg = 0.0});
    const Lap negative = minimalLap().copyWith({.speedAvg = -0.0});

    EXPECT_EQ(positive, negative);
    // 0.0 and -0.0 compare equal but have different bits. A hash made from the raw bits would
    // break the rule that equal laps have equal hashes.
    EXPECT_EQ(qHash(positive), qHash(negative));
}

TEST(LapTest, CopyWithReplacesOnlyGivenFields)
{
    const Lap lap = fullLap(QStringLiteral("lap-1"), 0);
    // Fields that are not named here count as not given and keep the value of the original, which
    // itself is not changed.
    const Lap copy = lap.copyWith({.id = QStringLiteral("lap-2"), .powerMax = 999.0});

    EXPECT_EQ(copy.id(), QStringLiteral("lap-2"));
    EXPECT_EQ(copy.powerMax(), 999.0);
    EXPECT_EQ(copy.notes(), lap.notes());
    EXPECT_EQ(copy.hrSamples(), lap.hrSamples());
    EXPECT_EQ(copy.stepSamples(), lap.stepSamples());
    EXPECT_EQ(lap.copyWith({}), lap);
}

TEST(LapTest, DomainPrefixedMapHasSixtyEntries)
{
    const Lap lap = fullLap(QStringLiteral("lap-1"), 0);
    const Json prefixed = lap.toMapDomainPrefixed(QStringLiteral("garmin"));

    // The id is there twice, plain and as "training.id", and domainType comes first.
    ASSERT_EQ(prefixed.size(), 60U);
    EXPECT_EQ(prefixed.begin().key(), "domainType");
    EXPECT_EQ(prefixed["domainType"], "training");
    EXPECT_EQ(prefixed["id"], "lap-1");
    EXPECT_EQ(prefixed["training.id"], "lap-1");
    EXPECT_EQ(prefixed["training.hr_samples"], lap.toMap()["hr_samples"]);
    // The integration name has no effect on a lap: an empty name gives the same map as "garmin".
    // For a session, the name becomes part of the keys.
    EXPECT_EQ(prefixed, lap.toMapDomainPrefixed(QString()));
}

TEST(LapTest, TextFormListsTheLabelsInOrder)
{
    const QString text = minimalLap().toString();

    // Empty values are printed too: an empty text leaves nothing after its label, and an empty
    // series shows as {}.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Lap(id: lap-1, subSessionId: , sessionId: , "
                                               "hrSamples: {}")));
    EXPECT_TRUE(text.contains(QStringLiteral(", calories: 0, paceAverage: 0.0, altitudeAverage")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("physicalEffortSamples: {})")));
    // The text form is shorter than the map form: paceAverage is followed directly by
    // altitudeAverage, and paceMax is not printed.
    EXPECT_FALSE(text.contains(QStringLiteral("paceMax")));
}

} // namespace
} // namespace tavrolo::training
