/*
 * Checks how a whole training session is written to and read from a map or JSON text, compared,
 * copied and printed. Most tests start from `fullSession`, turn it into a map or its fields,
 * change one thing and read or rebuild it. Reading returns a result that holds either a session or
 * an error with the path of the bad key. Some keys are strict and fail on a wrong type, others
 * fall back to a default.
 */
#include "features/training/model/training_session.h"

#include "model_test_data.h"

#include <gtest/gtest.h>

namespace tavrolo::training {
namespace {

using namespace testdata;

// Holds two sub-sessions so that the given type "multisport" stands; a single one would replace it
// with its own type. The first has two full laps starting 60 s apart, the second a minimal lap, so
// both rich and sparse laps pass through the map.
TrainingSession fullSession()
{
    return session({subSession(QStringLiteral("sub-1"),
                               QStringLiteral("running"),
                               {fullLap(QStringLiteral("a"), 1'700'000'000'000),
                                fullLap(QStringLiteral("b"), 1'700'000'060'000)}),
                    subSession(QStringLiteral("sub-2"), QStringLiteral("cycling"), {minimalLap()})},
                   QStringLiteral("multisport"));
}

// Starts from a map that reads back without error, so a failure in a test can come from the
// replaced key alone.
Json mapWith(const char *key, const Json &value)
{
    Json map = fullSession().toMap();
    map[key] = value;
    return map;
}

// Removes the key altogether, which is a different case from a key that is present with null.
Json mapWithout(const char *key)
{
    Json map = fullSession().toMap();
    map.erase(key);
    return map;
}

TEST(TrainingSessionTest, RoundTripsThroughMapAndJson)
{
    const TrainingSession original = fullSession();
    const Json map = original.toMap();

    const auto read = TrainingSession::fromMap(map);
    ASSERT_TRUE(read.isSuccess()) << read.error().message().toStdString();
    EXPECT_EQ(*read, original);
    // Equality leaves out some fields, such as the session devices, so comparing the maps as well
    // catches losses that `==` would not show.
    EXPECT_EQ(read->toMap(), map);
    EXPECT_EQ(read->sessionDevices(), original.sessionDevices());
    EXPECT_EQ(read->polarCardioLoad(), 55.5);
    EXPECT_EQ(read->userRpe(), QStringLiteral("hard"));

    const std::string json = original.toJson();
    const auto fromJson = TrainingSession::fromMap(Json::parse(json));
    ASSERT_TRUE(fromJson.isSuccess());
    // Writing the session that was read must give the same text again, so key order and number
    // format have to be stable too.
    EXPECT_EQ(fromJson->toJson(), json);
}

TEST(TrainingSessionTest, ImportedSessionWithoutStoredDeviceReadsBack)
{
    const Json map = fullSession().toMap();
    // An imported device has no stored id, so both places hold null. Reading must keep that as an
    // absent id and not turn it into an empty string.
    ASSERT_TRUE(map["device_id"].is_null());
    ASSERT_TRUE(map["device"]["id"].is_null());

    const auto read = TrainingSession::fromMap(map);
    ASSERT_TRUE(read.isSuccess());
    EXPECT_FALSE(read->deviceId().has_value());
    EXPECT_EQ(read->device(), importedDevice());

    const auto withId = TrainingSession::fromMap(mapWith("device_id", "12"));
    ASSERT_TRUE(withId.isSuccess());
    EXPECT_EQ(withId->deviceId(), QStringLiteral("12"));
}

TEST(TrainingSessionTest, StrictKeysRefuseMissingOrMistypedValues)
{
    // No number is converted for these keys: a real such as `cadence_average` refuses integer 5,
    // and an integer such as `calories` refuses 12.5. Even 1.0 is refused for `startTime`,
    // although it is whole. `strides_total` refuses 1.5 here but accepts null in the lenient test.
    const std::pair<const char *, Json> mistyped[] = {
        {"cadence_average", 5},
        {"distance", "5"},
        {"calories", 12.5},
        {"steps_total", nullptr},
        {"id", nullptr},
        {"startTime", 1.0},
        {"duration", 60.5},
        {"sessions", Json::object()},
        {"sessions", Json::array({1})},
        {"device", "garmin"},
        {"device_id", 12},
        {"session_devices", Json::array({Json::array()})},
        {"strides_total", 1.5},
        {"hr_zone_1", 1.5},
        {"hr_duration_in_zones", Json{{"Z1", 1.5}}},
        {"pace_percentage_in_zones", Json{{"P1", 100}}},
    };
    for (const auto &[key, value] : mistyped) {
        SCOPED_TRACE(std::string(key) + " = " + value.dump());
        const auto read = TrainingSession::fromMap(mapWith(key, value));
        ASSERT_FALSE(read.isSuccess());
        // The check is on the start of the path because an error inside a list or object may add
        // an index or inner key after the outer one.
        EXPECT_TRUE(read.error().path.startsWith(QString::fromUtf8(key)));
    }
    // Leaving out one of these keys fails the read, so code that writes the map must keep putting
    // them in.
    for (const char *key : {"steps_total", "integration", "notes", "hr_max", "sessions", "date"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(TrainingSession::fromMap(mapWithout(key)).isSuccess());
    }
}

TEST(TrainingSessionTest, LenientKeysSubstituteTheirDefaults)
{
    struct Case
    {
        const char *key;
        Json value;
    };

    // Null stands for the default on these keys, and an integer is accepted where a real is
    // expected, which the strict keys refuse.
    const Case cases[] = {{"strides_total", nullptr},
                          {"stride_length_average", nullptr},
                          {"pace_max", 5},
                          {"training_effect", 2},
                          {"aerobic_training_effect", nullptr},
                          {"primary_benefit", nullptr},
                          {"hr_pace_factor", 2},
                          {"hr_duration_in_zones", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        EXPECT_TRUE(TrainingSession::fromMap(mapWith(c.key, c.value)).isSuccess());
    }
    const auto read = TrainingSession::fromMap(mapWith("strides_total", nullptr));
    EXPECT_EQ(read->stridesTotal(), 0);
    // A lenient key may be missing altogether and still gives its default.
    EXPECT_EQ(TrainingSession::fromMap(mapWithout("stride_length_average"))->strideLengthAverage(),
              0.0);
    EXPECT_EQ(TrainingSession::fromMap(mapWith("pace_max", 5))->paceMax(), 5.0);
    // Qt compares a null and an empty QString as equal, so this does not tell which of the two is
    // returned.
    EXPECT_EQ(TrainingSession::fromMap(mapWith("primary_benefit", nullptr))->primaryBenefit(),
              QString());
}

TEST(TrainingSessionTest, MissingExerciseLoadIsWrittenAndReadAsZero)
{
    const TrainingSession original = fullSession();
    TrainingSessionFields fields = original.fields();
    // The exercise load is stored under `training_effect`. With no value it is written as 0.0, so
    // after a round trip "no load" can't be told from a load of zero.
    fields.exerciseLoad = std::nullopt;
    const Json map = TrainingSession(fields).toMap();

    // The type matters as well as the value, since an integer 0 would also compare equal to 0.0 in
    // the next check.
    EXPECT_TRUE(map["training_effect"].is_number_float());
    EXPECT_EQ(map["training_effect"], 0.0);
    EXPECT_EQ(TrainingSession::fromMap(map)->exerciseLoad(), 0.0);
}

TEST(TrainingSessionTest, DurationsLoseTheirFractionOnWriting)
{
    TrainingSessionFields fields = fullSession().fields();
    // 90.7 s is written as 90 and 59.9 s as 59: the fraction is cut off, not rounded. Reading
    // gives exactly 90 s, so a session with fractions of a second does not survive the map
    // unchanged.
    fields.duration = std::chrono::microseconds(90'700'000);
    fields.hrDurationInZones = {{QStringLiteral("Z1"), std::chrono::microseconds(59'900'000)}};
    const Json map = TrainingSession(fields).toMap();

    EXPECT_EQ(map["duration"], 90);
    EXPECT_EQ(map["hr_duration_in_zones"]["Z1"], 59);
    EXPECT_EQ(TrainingSession::fromMap(map)->duration(), std::chrono::seconds(90));
}

TEST(TrainingSessionTest, MapKeysStartInTheDocumentedOrder)
{
    const Json map = fullSession().toMap();
    std::vector<std::string> keys;
    // Iteration has to follow insertion order for this test to hold; a map type that sorts its
    // keys would fail it.
    for (const auto &[key, value] : map.items()) {
        keys.push_back(key);
    }
    const std::vector<std::string> head{"id",
                                        "type",
                                        "integration",
                                        "sessions",
                                        "date",
                                        "startTime",
                                        "endTime",
                                        "cadence_average",
                                        "distance"};
    // This form of std::equal reads as many entries from `keys` as `head` holds, so `keys` must
    // not be shorter than `head`.
    EXPECT_TRUE(std::equal(head.begin(), head.end(), keys.begin()));
    EXPECT_EQ(keys.back(), "pace_zone_5");
    EXPECT_EQ(map["date"], 1'700'000'000'000);
}

TEST(TrainingSessionTest, SessionTypeComesFromASingleSubSession)
{
    const TrainingSubSession cycling =
        subSession(QStringLiteral("a"), QStringLiteral("cycling"), {});
    const TrainingSubSession running =
        subSession(QStringLiteral("b"), QStringLiteral("running"), {});

    struct Case
    {
        std::vector<TrainingSubSession> parts;
        const char *expected;
    };

    // Each case passes "multisport" as the given type. Exactly one sub-session overrides it with
    // its own type; none or two leave it as given.
    const Case cases[] = {
        {{}, "multisport"},
        {{cycling}, "cycling"},
        {{cycling, running}, "multisport"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(session(c.parts, QStringLiteral("multisport")).sessionType(),
                  QString::fromUtf8(c.expected));
    }
}

TEST(TrainingSessionTest, SamplePresenceLooksThroughEveryLap)
{
    EXPECT_FALSE(session({}).hasAnySamples());
    EXPECT_FALSE(session({}).hasPaceSamples());

    LapOptions paceOnly;
    paceOnly.paceSamples = series<double>({{1000, 300.0}});
    // The pace samples sit in the second lap, behind one without them, so a search that stopped at
    // the first lap would miss them.
    const TrainingSession pace = session({subSession(
        QStringLiteral("a"),
        QStringLiteral("running"),
        {minimalLap(),
         Lap(QStringLiteral("p"), utcMs(0), utcMs(1), std::chrono::seconds(1), paceOnly)})});
    EXPECT_TRUE(pace.hasPaceSamples());
    // Pace samples alone do not count as "any samples"; callers that care about pace have to ask
    // for it separately.
    EXPECT_FALSE(pace.hasAnySamples());
    EXPECT_FALSE(pace.hasHrSamples());

    const TrainingSession full = fullSession();
    for (const bool present : {full.hasHrSamples(),
                               full.hasSpeedSamples(),
                               full.hasPowerSamples(),
                               full.hasCadenceSamples(),
                               full.hasAltitudeSamples(),
                               full.hasPositionSamples(),
                               full.hasDistanceSamples(),
                               full.hasTimeSamples(),
                               full.hasAnySamples()}) {
        EXPECT_TRUE(present);
    }
}

TEST(TrainingSessionTest, EqualityIgnoresTheUncomparedFields)
{
    const TrainingSession original = fullSession();
    TrainingSessionFields fields = original.fields();
    // These changes are invisible to `==`, so comparing two sessions can't be used to detect an
    // edit to one of these fields.
    fields.date = utcMs(5);
    fields.paceMax = 99.0;
    fields.sessionDevices = std::nullopt;
    fields.hrZone1 = 1;
    fields.paceZone3 = 2;
    fields.vo2Max = 55.0;
    fields.startTimeUtcOffset = 7200;
    fields.normalizedPower = 250.0;
    const TrainingSession other(fields);

    EXPECT_EQ(original, other);
    // Equal objects must hash alike or hashed containers break, so a field left out of equality
    // has to stay out of the hash too.
    EXPECT_EQ(qHash(original), qHash(other));

    TrainingSessionFields changed = original.fields();
    changed.polarMuscleLoad = 3.0;
    EXPECT_NE(original, TrainingSession(changed));
    // Starts again from the original fields so that the removed sub-session is the single
    // difference.
    changed = original.fields();
    changed.sessions.pop_back();
    EXPECT_NE(original, TrainingSession(changed));
}

TEST(TrainingSessionTest, CopyWithKeepsWhatItIsNotGiven)
{
    const TrainingSession original = fullSession();
    // Fields not named in the braces stay unset, and an unset field means "keep the current
    // value".
    const TrainingSession copy = original.copyWith({.notes = QStringLiteral("windy")});

    EXPECT_EQ(copy.notes(), QStringLiteral("windy"));
    EXPECT_EQ(copy.date(), original.date());
    EXPECT_EQ(copy.integration(), original.integration());
    EXPECT_EQ(copy.sessionDevices(), original.sessionDevices());
    EXPECT_EQ(copy.device(), original.device());
    // Passing nullopt looks the same as not passing the device, so `copyWith` can't clear it.
    EXPECT_EQ(copy.copyWith({.device = std::nullopt}).device(), original.device());
    EXPECT_EQ(original.copyWith({.hrPaceFactor = 2.5}).hrPaceFactor(), 2.5);
}

TEST(TrainingSessionTest, TextFormEndsWithTheDevice)
{
    const QString text = fullSession().toString();

    EXPECT_TRUE(
        text.startsWith(QStringLiteral("TrainingSession(id: session-1, type: multisport, "
                                       "integration: fit, sessions: [TrainingSubSession(")));
    // Absent device values are printed as null. The first closing bracket ends the device, the
    // second the session.
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("device: Device(id: null, serialNumber: null, manufacturer: "
                                     "garmin, product: edge_530, deviceType: cycling_computer))")));
}

} // namespace
} // namespace tavrolo::training
