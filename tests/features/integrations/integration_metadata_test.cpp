/*
 * Checks how integration metadata is written to and read from its map form, and how an integration
 * key becomes the number used in the database. Reading returns a result that either holds the
 * metadata or reports failure, so bad input is tested without exceptions.
 */
#include "features/integrations/models/integration_metadata.h"

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

TEST(IntegrationMetadata, TheMapFormReadsBackAndItsTimesKeepTheirZone)
{
    const IntegrationMetadata plain{QStringLiteral("intervals"), QStringLiteral("12345")};
    // Absent times are written as null instead of being left out, and the text comparison also
    // fixes the order of the keys.
    EXPECT_EQ(plain.toMap().dump(),
              R"({"source":"intervals","externalId":"12345","lastSynced":null,)"
              R"("lastModifiedBySource":null})");
    EXPECT_EQ(IntegrationMetadata::fromMap(plain.toMap()).value(), plain);

    // The externalId is missing here and reading still succeeds; of the four keys, source is the
    // one that has to be present.
    const auto read =
        IntegrationMetadata::fromMap({{"source", "intervals"},
                                      {"lastSynced", "2024-03-29T10:15:02.123Z"},
                                      {"lastModifiedBySource", "2024-03-29T12:00:00.000"}});
    ASSERT_TRUE(read);
    // A trailing Z makes the time UTC, and a time without it is local. Writing keeps the
    // difference, so the same text comes back, milliseconds included.
    EXPECT_TRUE(read.value().lastSynced->isUtc());
    EXPECT_FALSE(read.value().lastModifiedBySource->isUtc());
    EXPECT_EQ(read.value().toMap()["lastSynced"], "2024-03-29T10:15:02.123Z");
    EXPECT_EQ(read.value().toMap()["lastModifiedBySource"], "2024-03-29T12:00:00.000");

    // Passing nullopt clears lastSynced; it does not mean "keep the old value". Callers who want
    // to keep a time must pass it again.
    const auto copied = read.value().copyWith(std::nullopt, common::DateTime::utc(2024, 4, 1));
    EXPECT_EQ(copied.source, QStringLiteral("intervals"));
    EXPECT_FALSE(copied.lastSynced.has_value());
    EXPECT_EQ(copied.lastModifiedBySource, common::DateTime::utc(2024, 4, 1));
}

TEST(IntegrationMetadata, AMissingSourceOrAValueOfTheWrongKindFails)
{
    // An absent optional value is fine, but a present one must have the right type: the number
    // 12345 is refused where the text "12345" is accepted. An array fails as a whole.
    const std::vector<nlohmann::ordered_json> bad{
        {{"externalId", "1"}},
        {{"source", 5}},
        {{"source", "intervals"}, {"externalId", 12345}},
        {{"source", "intervals"}, {"lastSynced", "not a date"}},
        {{"source", "intervals"}, {"lastModifiedBySource", 1711700000}},
        nlohmann::ordered_json::array(),
    };
    for (const auto &map : bad)
        EXPECT_FALSE(IntegrationMetadata::fromMap(map)) << map.dump();
}

TEST(IntegrationTypeConverter, KeysGiveTheSampleStoresCodesExactly)
{
    const IntegrationTypeConverter converter;
    // The numbers are stored, so changing one would give existing rows another meaning. The match
    // is case-sensitive: "Garmin" gets 6, the code for unknown keys, and not 2.
    const std::vector<std::pair<const char *, int>> cases{{"polar", 0},
                                                          {"oura", 1},
                                                          {"garmin", 2},
                                                          {"tavrolo", 3},
                                                          {"apple_health", 4},
                                                          {"intervals", 5},
                                                          {"Garmin", 6},
                                                          {"", 6}};
    for (const auto &[key, code] : cases)
        EXPECT_EQ(converter.toSql(QString::fromLatin1(key)), code) << key;
}

} // namespace
} // namespace tavrolo::integrations
