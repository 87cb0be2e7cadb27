/*
 * Checks the flat export map of a training session, in which most keys looked at here start with
 * the name of the integration, as in "polar.training.distance". The helpers build a session from
 * an integration name and a list of laps, and toMapDomainPrefixed() turns it into the map under
 * test. The cases fix the number of keys, which values keep the plain "training." prefix, and how
 * the samples of the laps are gathered into one list on the session.
 */
#include "features/training/model/training_session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>

namespace tavrolo::training {
namespace {

using Json = nlohmann::ordered_json;

common::DateTime utcMs(std::int64_t millis)
{
    return common::DateTime::fromMillisecondsSinceEpoch(millis, true);
}

Lap lapWith(const char *id, IntSeries hr, PositionSeries positions = {})
{
    LapFields f;
    f.id = QString::fromLatin1(id);
    f.startTime = utcMs(0);
    f.endTime = utcMs(60'000);
    f.duration = std::chrono::seconds(60);
    f.hrSamples = std::move(hr);
    f.positionSamples = std::move(positions);
    return Lap(std::move(f));
}

// Building uses up the builder, which is why it is moved from in the last step.
IntSeries hrAt(std::int64_t millis, std::int64_t value)
{
    IntSeries::Builder builder;
    builder.insert(utcMs(millis), value);
    return std::move(builder).build();
}

TrainingSession sessionOf(const char *integration, std::vector<Lap> laps)
{
    TrainingSessionFields f;
    f.id = QStringLiteral("s1");
    f.type = QStringLiteral("running");
    f.integration = QString::fromLatin1(integration);
    f.startTime = utcMs(0);
    f.endTime = utcMs(60'000);
    // 60.9 seconds, so that the export shows whether the fraction is dropped: the duration is
    // expected as 60.
    f.duration = std::chrono::milliseconds(60'900);
    f.totalDistance = 1234.5;
    f.exerciseLoad.reset();
    // With no laps there is no sub-session either, which is what gives the empty sessions array in
    // the case without an integration.
    if (!laps.empty()) {
        TrainingSubSessionFields sub;
        sub.id = QStringLiteral("sub");
        sub.laps = std::move(laps);
        f.sessions.push_back(TrainingSubSession(std::move(sub)));
    }
    return TrainingSession(std::move(f));
}

TEST(DomainPrefixedMapTest, SessionValuesCarryTheIntegrationPrefix)
{
    const Json map = sessionOf("polar", {lapWith("lap", hrAt(1000, 120))}).toMapDomainPrefixed();
    EXPECT_EQ(map.size(), 88u);
    EXPECT_EQ(map["domainType"], "training");
    EXPECT_EQ(map["polar.training.distance"], 1234.5);
    EXPECT_EQ(map["polar.training.duration"], 60);
    // The integration name itself is stored under the plain prefix, so a reader can find it
    // without knowing it beforehand.
    EXPECT_EQ(map["training.integration"], "polar");
    EXPECT_TRUE(map["polar.training.device"].is_null());
    // A session without a device still has these keys, with null as their value.
    for (const char *key : {"training.device_name",
                            "training.device_manufacturer",
                            "training.device_type",
                            "training.device_serial_number"}) {
        EXPECT_TRUE(map[key].is_null()) << key;
    }
    EXPECT_EQ(map["polar.training.training_effect"], 0.0);
    // The comparison with 0.0 would also hold for the integer 0, so the number kind needs its own
    // check.
    EXPECT_TRUE(map["polar.training.training_effect"].is_number_float());
    // Samples are a list of time and value pairs here, with the time as text. The map form of a
    // lap differs: it is an object keyed by the time.
    EXPECT_EQ(map["polar.training.hr_samples"], Json::parse(R"([{"time":"1000","value":120}])"));
    EXPECT_EQ(map["polar.training.sessions"].size(), 1u);
    EXPECT_EQ(map["polar.training.sessions"][0].size(), 40u);
    EXPECT_EQ(map["polar.training.sessions"][0]["training.laps"].size(), 1u);
}

TEST(DomainPrefixedMapTest, DeviceValuesKeepThePlainPrefix)
{
    // Takes the fields of a finished session, so that a device can be added before the session is
    // built again.
    TrainingSessionFields f = sessionOf("garmin", {}).fields();
    f.device = Device(DeviceFields{.id = 3,
                                   .serialNumber = QStringLiteral("77"),
                                   .manufacturer = QStringLiteral("Garmin"),
                                   .product = QStringLiteral("fenix"),
                                   .deviceType = QStringLiteral("watch")});
    f.deviceId = QStringLiteral("3");
    const Json map = TrainingSession(std::move(f)).toMapDomainPrefixed();
    EXPECT_EQ(map["training.device_name"], "fenix");
    EXPECT_EQ(map["training.device_manufacturer"], "Garmin");
    EXPECT_EQ(map["training.device_serial_number"], "77");
    EXPECT_EQ(map["garmin.training.device_id"], "3");
    // The device appears twice: as a nested map under the integration prefix, and taken apart into
    // the plain keys above.
    EXPECT_EQ(map["garmin.training.device"]["product"], "fenix");
}

TEST(DomainPrefixedMapTest, EmptyIntegrationStillGivesAllKeys)
{
    const Json map = sessionOf("", {}).toMapDomainPrefixed();
    EXPECT_EQ(map.size(), 88u);
    // The empty name leaves a leading dot in the key. contains() does the asking, because
    // operator[] on a const map requires that the key exists.
    EXPECT_TRUE(map.contains(".training.distance"));
    EXPECT_EQ(map[".training.sessions"], Json::array());
    EXPECT_EQ(map[".training.power_samples"], Json::array());
}

TEST(DomainPrefixedMapTest, SamplesOfAllLapsAreListedWithoutMerging)
{
    PositionSeries::Builder positions;
    positions.insert(utcMs(2000), Coordinate{60.5, 24.25});
    // Both laps have a heart-rate sample at 5000 ms. The list must hold 130 and then 131, in the
    // order of the laps, with neither replacing the other. Only the first lap has a position, so
    // that list has one entry.
    const Json map = sessionOf("garmin",
                               {lapWith("a", hrAt(5000, 130), std::move(positions).build()),
                                lapWith("b", hrAt(5000, 131))})
                         .toMapDomainPrefixed();
    EXPECT_EQ(map["garmin.training.hr_samples"],
              Json::parse(R"([{"time":"5000","value":130},{"time":"5000","value":131}])"));
    EXPECT_EQ(map["garmin.training.position_samples"],
              Json::parse(R"([{"time":"2000","value":{"lat":60.5,"lng":24.25}}])"));
}

} // namespace
} // namespace tavrolo::training
