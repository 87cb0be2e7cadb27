/*
 * Checks the route records and the pairing of a session with its tags without any storage: how the
 * route hash is derived and how the objects turn into maps. Small builders supply a tag and a
 * record with fixed values, and the tests then set the optional parts they need. The two map forms
 * treat a missing distance differently: the filterable row leaves its key out, while the plain map
 * keeps the key and holds null. Key order is checked in both, so a new field means updating the
 * lists here.
 */
#include "features/training/session_routes/training_session_with_route.h"

#include "features/training/session_routes/training_session_with_tags.h"
#include "tests/features/training/data/session_fixture.h"

#include <QHashFunctions>

#include <gtest/gtest.h>

#include <optional>

namespace tavrolo::session_routes {
namespace {

using training::Coordinate;

TagModel tag(const char *id, std::optional<QString> customName, const char *typeCode = "race")
{
    TagModel t;
    t.integration = QStringLiteral("tavrolo");
    t.id = QString::fromLatin1(id);
    t.tagTypeCode = QString::fromLatin1(typeCode);
    t.startTime = common::DateTime::utc(2024, 3, 5, 10);
    t.endTime = common::DateTime::utc(2024, 3, 5, 11);
    t.startDay = common::DateTime::local(2024, 3, 5);
    t.endDay = common::DateTime::local(2024, 3, 5);
    t.customName = std::move(customName);
    t.sessionId = QStringLiteral("s1");
    t.color = QStringLiteral("#ff0000");
    // Built from the id, which must already be set at this point.
    t.abstractTagId = QStringLiteral("abstract-") + t.id;
    return t;
}

TrainingSessionWithRoute route(RoutePoints points)
{
    TrainingSessionWithRoute r;
    r.id = QStringLiteral("s1");
    r.type = QStringLiteral("running");
    r.integration = QStringLiteral("polar");
    r.startTime = common::DateTime::local(2024, 3, 5, 12);
    r.endTime = common::DateTime::local(2024, 3, 5, 13);
    r.routePoints = std::move(points);
    // Comes after the id and the points are in place, as startPosition() reads the points and the
    // id is the fallback.
    r.routeHash = routeHashFor(r.id, r.startPosition());
    return r;
}

TEST(RouteHashTest, StartPositionRoundedToFiveDecimalsElseTheSessionId)
{
    struct Case
    {
        RoutePoints points;
        const char *hash;
    };

    // Rounding turns 60.1234567 into 60.12346 and 24.9876543 into 24.98765, and trailing zeros are
    // kept, so a position has five decimals throughout. The third case differs from the first only
    // in the seventh decimal and gets the same hash: starts less than about a metre apart can
    // share one. An empty first track is passed over for the first position of the next, and the
    // session id stands in only when no track has a point.
    const Case cases[] = {
        {{{"s1", {{60.1234567, 24.9876543}, {61.0, 25.0}}}}, "60.12346_24.98765"},
        {{{"s1", {{-33.8688, 151.2093}}}}, "-33.86880_151.20930"},
        {{{"s1", {{60.123456, 24.987654}}}}, "60.12346_24.98765"},
        {{{"a", {}}, {"b", {{1.0, 2.0}}}}, "1.00000_2.00000"},
        {{{"s1", {}}}, "s1"},
        {{}, "s1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hash);
        EXPECT_EQ(route(c.points).routeHash, QString::fromLatin1(c.hash));
    }
}

TEST(TrainingSessionWithRouteTest, FilterableMapHoldsPresentValuesUnderIntegrationKeys)
{
    TrainingSessionWithRoute r = route({{"s1", {{60.0, 25.0}}}});
    metric_query::Row bare = r.toFilterableMap();
    // Distance, duration, tags and extra values are unset here and have no key at all, so a filter
    // finds them absent and not zero.
    EXPECT_EQ(bare.keys(),
              QStringList({"domainType",
                           "id",
                           "date",
                           "polar.training.type",
                           "polar.training.start_time",
                           "polar.training.end_time"}));
    EXPECT_EQ(bare.value(u"domainType").toText(), "training");
    EXPECT_EQ(bare.value(u"date").toDateTime(), r.startTime);

    r.totalDistance = 5000.0;
    r.durationSeconds = 1800;
    // t2 has no custom name, so its type code, interval, serves as its name in the lists below.
    r.tags = {tag("t1", QStringLiteral("Race day")), tag("t2", std::nullopt, "interval")};
    // The column calories_total turns up below as polar.training.calories: the row uses the
    // metric's name, not the column's.
    r.extraData = {{QStringLiteral("calories_total"), std::int64_t{420}}};
    const metric_query::Row full = r.toFilterableMap();
    EXPECT_EQ(full.value(u"polar.training.distance").toDouble(), 5000.0);
    EXPECT_EQ(full.value(u"polar.training.duration").toInt(), 1800);
    EXPECT_EQ(full.value(u"polar.training.calories").toInt(), 420);
    const metric_query::ValueList names = {QStringLiteral("Race day"), QStringLiteral("interval")};
    // The names are stored twice, under the bare key and under the one with the integration, so a
    // lookup by either finds them.
    EXPECT_EQ(full.value(u"tags"), metric_query::Value(names));
    EXPECT_EQ(full.value(u"polar.training.tags"), metric_query::Value(names));
}

TEST(TrainingSessionWithRouteTest, MapFormKeepsKeyOrderAndTrackPairs)
{
    TrainingSessionWithRoute r = route({{"s1", {{60.5, 25.25}}}});
    r.tags = {tag("t1", std::nullopt)};
    r.extraData = {{QStringLiteral("hr_max"), std::int64_t{181}}};
    // ordered_json keeps insertion order; the plain json type would sort the keys and hide a
    // change in their order.
    const nlohmann::ordered_json map = r.toMap();
    std::vector<std::string> keys;
    for (const auto &[key, value] : map.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id",
                                        "type",
                                        "integration",
                                        "startTime",
                                        "endTime",
                                        "totalDistance",
                                        "durationSeconds",
                                        "routePoints",
                                        "tags",
                                        "routeHash",
                                        "extraData"}));
    EXPECT_TRUE(map["totalDistance"].is_null());
    // Each track is a list of latitude and longitude pairs under its own id.
    EXPECT_EQ(map["routePoints"]["s1"], nlohmann::ordered_json::parse("[[60.5, 25.25]]"));
    EXPECT_EQ(map["tags"][0]["tag_type_code"], "race");
    // Milliseconds since the epoch for 10:00 UTC on 5 March 2024: 1709632800 s times 1000. The
    // session's startTime below is local time written without an offset, so neither expectation
    // depends on the machine's time zone.
    EXPECT_EQ(map["tags"][0]["start_time"], 1'709'632'800'000);
    EXPECT_EQ(map["extraData"]["hr_max"], 181);
    EXPECT_EQ(map["startTime"], "2024-03-05T12:00:00.000");
}

TEST(TrainingSessionWithTagsTest, EqualityAndHashFollowSessionAndTagOrder)
{
    const training::TrainingSession session = training::testsessions::session("s1");
    const std::vector<TagModel> tags = {tag("t1", std::nullopt), tag("t2", QStringLiteral("x"))};
    const TrainingSessionWithTags a(session, tags);
    // Built from a copy of the tags, so equality has to come from their values and not from shared
    // storage.
    const TrainingSessionWithTags b(session, std::vector<TagModel>(tags.begin(), tags.end()));
    const TrainingSessionWithTags reversed(session, {tags[1], tags[0]});
    const TrainingSessionWithTags otherSession(training::testsessions::session("s2"), tags);

    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, reversed);
    EXPECT_NE(a, otherSession);
    EXPECT_EQ(a.toMap()["tags"].size(), 2U);
    EXPECT_TRUE(a.toString().startsWith("TrainingSessionWithTags(trainingSession: "));
}

} // namespace
} // namespace tavrolo::session_routes
