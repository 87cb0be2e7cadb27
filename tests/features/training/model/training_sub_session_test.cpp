/*
 * Checks a part of a session that owns a list of laps: reading and writing its map, merging
 * position samples across laps, comparing, copying and printing. Reading needs the times, the
 * duration and the laps, and converts numbers more freely than the whole session does. An error
 * carries a path that leads into the lap at fault. Most tests build a sub-session or the minimal
 * map, change one thing and compare the outcome.
 */
#include "features/training/model/training_sub_session.h"

#include "model_test_data.h"

#include <gtest/gtest.h>

namespace tavrolo::training {
namespace {

using namespace testdata;

// Holds the keys that reading can't do without. The times are in milliseconds and the duration in
// seconds: 61000 - 1000 ms is the 60 s given.
Json minimalSubSessionMap()
{
    return Json{
        {"start_time", 1000}, {"end_time", 61000}, {"duration", 60}, {"laps", Json::array()}};
}

TEST(TrainingSubSessionTest, MinimalMapReadsEmptyValues)
{
    const auto read = TrainingSubSession::fromMap(minimalSubSessionMap());

    ASSERT_TRUE(read.isSuccess());
    // Missing optional keys do not fail; texts become empty, numbers zero, and zone maps empty.
    EXPECT_EQ(read->id(), QString());
    EXPECT_EQ(read->sessionId(), QString());
    EXPECT_EQ(read->type(), QString());
    EXPECT_EQ(read->caloriesTotal(), 0);
    EXPECT_EQ(read->speedAvg(), 0.0);
    EXPECT_TRUE(read->hrDurationInZones().isEmpty());
    EXPECT_TRUE(read->laps().empty());
    EXPECT_EQ(read->startTime(), utcMs(1000));
}

TEST(TrainingSubSessionTest, RequiredKeysFailWhenMissingOrMistyped)
{
    // A key that may be missing, such as `type` or `calories`, still fails when it is present with
    // the wrong type. For laps, the list, its elements and the content of each element are checked
    // in turn.
    const std::pair<const char *, Json> cases[] = {
        {"laps", nullptr},
        {"laps", Json::object()},
        {"laps", Json::array({1})},
        {"laps", Json::array({Json{{"id", "lap"}}})},
        {"start_time", 1.5},
        {"end_time", "x"},
        {"duration", nullptr},
        {"type", 3},
        {"calories", "12"},
        {"pace_percentage_in_zones", Json{{"P1", 1}}},
    };
    for (const auto &[key, value] : cases) {
        SCOPED_TRACE(std::string(key) + " = " + value.dump());
        Json map = minimalSubSessionMap();
        map[key] = value;
        EXPECT_FALSE(TrainingSubSession::fromMap(map).isSuccess());
    }
    Json withoutLaps = minimalSubSessionMap();
    withoutLaps.erase("laps");
    const auto failure = TrainingSubSession::fromMap(withoutLaps);
    ASSERT_FALSE(failure.isSuccess());
    EXPECT_EQ(failure.error().path, QStringLiteral("laps"));
}

TEST(TrainingSubSessionTest, NumbersConvertAndLapFailuresNameTheirPlace)
{
    Json map = minimalSubSessionMap();
    // The fraction is cut off, so 512.9 reads as 512, whereas the whole session refuses a
    // fractional `calories`. Integer 85 likewise becomes the real 85.0.
    map["calories"] = 512.9;
    map["cadence_average"] = 85;
    // The first lap is valid, so the error must carry index 1, followed by the first key found
    // missing in that lap.
    map["laps"] = Json::array({minimalLap().toMap(), Json{{"id", "broken"}}});
    EXPECT_EQ(TrainingSubSession::fromMap(map).error().path, QStringLiteral("laps[1].start_time"));

    map["laps"] = Json::array({minimalLap().toMap()});
    const auto read = TrainingSubSession::fromMap(map);
    ASSERT_TRUE(read.isSuccess());
    EXPECT_EQ(read->caloriesTotal(), 512);
    EXPECT_EQ(read->cadenceAverage(), 85.0);
    EXPECT_EQ(read->laps().front(), minimalLap());
}

TEST(TrainingSubSessionTest, TypeDefaultsToUnknownButAMissingKeyReadsEmpty)
{
    // No type is given, so the default of the constructor applies. It is written out as "Unknown"
    // and thus survives a round trip; the default when reading a map without the key is an empty
    // text instead.
    const TrainingSubSession built(
        QStringLiteral("sub"), utcMs(0), utcMs(1), std::chrono::seconds(1));
    EXPECT_EQ(built.type(), QStringLiteral("Unknown"));
    EXPECT_EQ(TrainingSubSession::fromMap(built.toMap())->type(), QStringLiteral("Unknown"));

    Json map = built.toMap();
    map.erase("type");
    EXPECT_EQ(TrainingSubSession::fromMap(map)->type(), QString());
}

TEST(TrainingSubSessionTest, StartIsWrittenTwiceAndReadOnceFromStartTime)
{
    const TrainingSubSession part =
        subSession(QStringLiteral("sub"), QStringLiteral("cycling"), {});
    Json map = part.toMap();
    EXPECT_EQ(map["date"], map["start_time"]);

    // Makes the two copies of the start disagree, to show that `date` is ignored when reading and
    // `start_time` decides.
    map["date"] = 5;
    EXPECT_EQ(TrainingSubSession::fromMap(map)->startTime(), part.startTime());
}

TEST(TrainingSubSessionTest, RoundTripsThroughMapAndJson)
{
    const TrainingSubSession part = subSession(QStringLiteral("sub"),
                                               QStringLiteral("running"),
                                               {fullLap(QStringLiteral("a"), 1'700'000'000'000),
                                                fullLap(QStringLiteral("b"), 1'700'000'060'000)});

    const auto read = TrainingSubSession::fromMap(part.toMap());
    ASSERT_TRUE(read.isSuccess()) << read.error().message().toStdString();
    EXPECT_EQ(*read, part);
    EXPECT_EQ(read->toMap(), part.toMap());
    // Goes through text as well, which also pins the key order and the number format.
    EXPECT_EQ(TrainingSubSession::fromMap(Json::parse(part.toJson()))->toJson(), part.toJson());
}

TEST(TrainingSubSessionTest, MergedPositionsTakeTheLaterLapAtASharedInstant)
{
    LapOptions first;
    // Both laps have a sample at 2000 ms. Merging inserts the laps in order, so the later value
    // (9, 9) replaces (2, 2) but keeps its place, giving the times 1000, 2000, 3000. The minimal
    // lap between them adds nothing.
    first.positionSamples = series<Coordinate>({{1000, {1.0, 1.0}}, {2000, {2.0, 2.0}}});
    LapOptions second;
    second.positionSamples = series<Coordinate>({{2000, {9.0, 9.0}}, {3000, {3.0, 3.0}}});
    const TrainingSubSession part =
        subSession(QStringLiteral("sub"),
                   QStringLiteral("running"),
                   {Lap(QStringLiteral("a"), utcMs(0), utcMs(1), std::chrono::seconds(1), first),
                    minimalLap(),
                    Lap(QStringLiteral("b"), utcMs(0), utcMs(1), std::chrono::seconds(1), second)});

    const PositionSeries merged = part.positionSamples();
    ASSERT_EQ(merged.size(), 3U);
    EXPECT_EQ(merged.timeAt(1), utcMs(2000));
    EXPECT_EQ(merged.valueAt(1), (Coordinate{9.0, 9.0}));
    EXPECT_TRUE(part.hasPositionSamples());
    EXPECT_FALSE(
        subSession(QStringLiteral("s"), QStringLiteral("x"), {minimalLap()}).hasPositionSamples());
}

TEST(TrainingSubSessionTest, EqualityIgnoresLoadsAndPaceMax)
{
    const TrainingSubSession part =
        subSession(QStringLiteral("sub"), QStringLiteral("running"), {});
    // Edits to these fields leave equality and hash unchanged, so neither can reveal a change in
    // them.
    TrainingSubSessionFields fields = part.fields();
    fields.paceMax = 12.0;
    fields.exerciseLoad = 1.0;
    fields.aerobicTrainingEffect = 4.0;
    fields.primaryBenefit = QStringLiteral("tempo");
    const TrainingSubSession other(fields);

    EXPECT_EQ(part, other);
    EXPECT_EQ(qHash(part), qHash(other));
    // The ignored edits are still in `fields`, but they were just shown not to matter, so the
    // inequality comes from the emptied zone durations alone.
    fields.hrDurationInZones = {};
    EXPECT_NE(part, TrainingSubSession(fields));
}

TEST(TrainingSubSessionTest, CopyWithAlwaysInstallsTheGivenLaps)
{
    const TrainingSubSession part =
        subSession(QStringLiteral("sub"), QStringLiteral("running"), {minimalLap()});

    // The laps are a required argument with no way to say "keep": an empty list removes them. A
    // caller who wants to keep the laps has to pass the current ones.
    EXPECT_TRUE(part.copyWith({}).laps().empty());
    const TrainingSubSession copy =
        part.copyWith({minimalLap(QStringLiteral("x"))}, {.hrMax = 180});
    EXPECT_EQ(copy.laps().front().id(), QStringLiteral("x"));
    EXPECT_EQ(copy.hrMax(), 180);
    // Fields in the second argument that are not given keep their values, unlike the laps.
    EXPECT_EQ(copy.type(), part.type());
    EXPECT_EQ(copy.exerciseLoad(), part.exerciseLoad());
}

TEST(TrainingSubSessionTest, TextFormEndsWithTheLaps)
{
    const QString text =
        subSession(QStringLiteral("sub"), QStringLiteral("running"), {minimalLap()}).toString();

    EXPECT_TRUE(text.startsWith(
        QStringLiteral("TrainingSubSession(id: sub, sessionId: session-1, type: running")));
    EXPECT_TRUE(text.contains(QStringLiteral(", laps: [Lap(id: lap-1")));
    // The square bracket closes the list of laps and the round one the sub-session, so the laps
    // have to stay the last item printed.
    EXPECT_TRUE(text.endsWith(QStringLiteral("])")));
}

} // namespace
} // namespace tavrolo::training
