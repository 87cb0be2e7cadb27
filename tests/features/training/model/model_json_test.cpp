/*
 * Checks parseJsonMap(), which turns JSON text into the ordered map that the fromMap() readers
 * take. Small texts fix how it treats key order, number kinds, repeated keys, malformed input and
 * nesting depth. The last case takes the whole way, from a large session to text, through the
 * parser and back to a session.
 */
#include "features/training/model/model_json.h"

#include "features/training/model/training_session.h"
#include "model_test_data.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrolo::training {
namespace {

using namespace testdata;

// A count of 2 gives {"1000":0.5,"2000":1.5}. The repeat text is put in unchanged before the
// closing brace, so it must bring its own leading comma and needs a count of at least 1.
std::string objectWithKeys(int count, const std::string &repeat = {})
{
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        text +=
            (i ? ",\"" : "\"") + std::to_string(1000 * (i + 1)) + "\":" + std::to_string(i) + ".5";
    }
    return text + repeat + "}";
}

TEST(ModelJsonTest, KeepsKeyOrderAndNumberKinds)
{
    const auto map = parseJsonMap(R"({"b": 1, "a": 1.0, "c": [1, 2.5, null, true, "x"], "d": {}})");

    ASSERT_TRUE(map.isSuccess());
    // Spaces are dropped, but 1.0 must not turn into 1, because the readers of sample series tell
    // the two kinds apart.
    EXPECT_EQ(map->dump(), R"({"b":1,"a":1.0,"c":[1,2.5,null,true,"x"],"d":{}})");
    EXPECT_TRUE((*map)["b"].is_number_integer());
    EXPECT_TRUE((*map)["a"].is_number_float());
}

TEST(ModelJsonTest, RepeatedKeyKeepsFirstPositionAndLastValue)
{
    // Runs with a small and a larger object. The text holds one pair more than keys, but the
    // repeated "1000" adds no entry: it stays first and its value changes from 0.5 to 99.5.
    for (const int keys : {3, 40}) {
        SCOPED_TRACE(keys);
        const auto map = parseJsonMap(objectWithKeys(keys, R"(,"1000":99.5)"));
        ASSERT_TRUE(map.isSuccess());
        EXPECT_EQ(map->size(), static_cast<std::size_t>(keys));
        EXPECT_EQ(map->begin().key(), "1000");
        EXPECT_EQ(map->begin().value(), 99.5);
        EXPECT_EQ(*map, Json::parse(objectWithKeys(keys, R"(,"1000":99.5)")));
    }
}

TEST(ModelJsonTest, RefusesMalformedAndDeeplyNestedText)
{
    // 64 levels are accepted and 65 are refused, so these two texts sit on either side of the
    // limit.
    const std::string tooDeep = std::string(65, '[') + std::string(65, ']');
    const std::string deepEnough = std::string(64, '[') + std::string(64, ']');
    for (const std::string &bad : {std::string(),
                                   std::string("{"),
                                   std::string("{\"a\":1} x"),
                                   std::string("{'a':1}"),
                                   tooDeep}) {
        SCOPED_TRACE(bad.substr(0, 20));
        EXPECT_FALSE(parseJsonMap(bad).isSuccess());
    }
    // The text is an array, not an object. The parser lets it through, and it is left to a
    // fromMap() to refuse a value of the wrong shape.
    EXPECT_TRUE(parseJsonMap(deepEnough).isSuccess());
}

TEST(ModelJsonTest, LongRecordingRoundTripsThroughJsonText)
{
    // One lap holding a long recording: 100 000 heart-rate and speed samples.
    IntSeries::Builder heartRate;
    RealSeries::Builder speed;
    const std::int64_t start = 1'700'000'000'000;
    // One sample a second. The values repeat, heart rate from 100 to 159 and speed from 3.0 to
    // 3.6, at different periods.
    for (std::int64_t i = 0; i < 100'000; ++i) {
        heartRate.insert(utcMs(start + i * 1000), 100 + i % 60);
        speed.insert(utcMs(start + i * 1000), 3.0 + static_cast<double>(i % 7) / 10.0);
    }
    LapOptions options;
    options.hrSamples = std::move(heartRate).build();
    options.speedSamples = std::move(speed).build();
    // 100 000 samples one second apart cover 100'000'000 ms, which is the duration of 100 000
    // seconds given here.
    const Lap lap(QStringLiteral("lap"),
                  utcMs(start),
                  utcMs(start + 100'000'000),
                  std::chrono::seconds(100'000),
                  options);
    const TrainingSession original =
        session({subSession(QStringLiteral("sub"), QStringLiteral("cycling"), {lap})});

    const std::string json = original.toJson();
    // andThen() calls fromMap() only if the text was parsed, so a failure of either step ends up
    // in the same result.
    const auto read = parseJsonMap(json).andThen(&TrainingSession::fromMap);

    ASSERT_TRUE(read.isSuccess()) << read.error().message().toStdString();
    EXPECT_EQ(*read, original);
    EXPECT_EQ(read->toJson(), json);
}

} // namespace
} // namespace tavrolo::training
