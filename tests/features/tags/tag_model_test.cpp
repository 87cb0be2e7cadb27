/*
 * Pins the forms a tag takes as a plain value: its map and JSON with their key order, its text,
 * its colour, its equality and hash, and the models built from database rows or from tag objects
 * attached to a metric row. The TagModel tests start from model(), which returns a fresh copy on
 * each call, so one field can be changed and compared with an untouched tag. Fields that equality
 * ignores have to be checked one by one.
 */
#include "features/training/session_routes/tag_model.h"

#include "features/tags/data/abstract_tag_model.h"
#include "features/tags/data/session_row_tags.h"

#include <gtest/gtest.h>

namespace tavrolo::tags {
namespace {

using common::DateTime;
using session_routes::TagModel;

// The times are UTC, which fixes the milliseconds expected below in whatever zone the test runs,
// while the days are local dates. The comment is left unset to cover the null case.
TagModel model()
{
    return TagModel{.integration = QStringLiteral("oura"),
                    .id = QStringLiteral("a1"),
                    .tagTypeCode = QStringLiteral("tag_sauna"),
                    .startTime = DateTime::utc(2024, 1, 1),
                    .endTime = DateTime::utc(2024, 1, 1, 1),
                    .startDay = DateTime::local(2024, 1, 1),
                    .endDay = DateTime::local(2024, 1, 1),
                    .comment = std::nullopt,
                    .customName = QStringLiteral("Sauna"),
                    .sessionId = QStringLiteral("s1"),
                    .color = QStringLiteral("#FF112233"),
                    .abstractTagId = QStringLiteral("t1")};
}

TEST(TagModelTest, MapsWriteMillisecondsNullsAndTheDomainPrefix)
{
    // ordered_json keeps keys in the order they were inserted, where plain json would sort them.
    // The checks on the first and last key depend on this.
    const nlohmann::ordered_json map = model().toMap();
    EXPECT_EQ(map.size(), 12U);
    // 1 January 2024 is day 19723 since the epoch, and 19723 × 86,400,000 ms gives 1704067200000.
    EXPECT_EQ(map["start_time"], 1704067200000);
    // An unset comment keeps its key with a null value, so the map has twelve entries either way.
    EXPECT_TRUE(map["comment"].is_null());
    EXPECT_EQ(map.back(), "s1") << "session_id comes last";

    const nlohmann::ordered_json prefixed = model().toMapDomainPrefixed();
    // The twelve fields gain the "tag." prefix, and domainType, which has none, is put in front as
    // the thirteenth.
    ASSERT_EQ(prefixed.size(), 13U);
    EXPECT_EQ(prefixed.begin().key(), "domainType");
    EXPECT_EQ(prefixed["domainType"], "tag");
    EXPECT_EQ(prefixed["tag.start_time"], 1704067200000);
    EXPECT_EQ(prefixed["tag.custom_name"], "Sauna");
    // Parsed back instead of compared as text, so spacing in the JSON does not matter.
    EXPECT_EQ(nlohmann::ordered_json::parse(model().toJson().toStdString()), map);
}

TEST(TagModelTest, ColourTextsOfEveryWriterAreRead)
{
    // Eight hex digits are read as ARGB, six get an opaque alpha, and both 0x hex and plain
    // decimal are accepted: 4294198070 is 0xFFF44336. Text that cannot be read gives the grey
    // 0xFF9E9E9E. The short form #abc counts as unreadable and is not widened to six digits.
    const struct
    {
        const char *text;
        std::uint32_t argb;
    } cases[] = {
        {"#FF112233", 0xFF112233U},
        {"#808080", 0xFF808080U},
        {"0xFF000000", 0xFF000000U},
        {"4294198070", 0xFFF44336U},
        {"red", 0xFF9E9E9EU},
        {"", 0xFF9E9E9EU},
        {"#abc", 0xFF9E9E9EU},
    };

    for (const auto &c : cases) {
        TagModel tag = model();
        tag.color = QString::fromUtf8(c.text);
        EXPECT_EQ(tag.colorAsColor().argb, c.argb) << c.text;
    }
}

// Two tags that differ only in session or catalogue id are equal, so == cannot show that a tag
// moved to another session. The hash has to ignore the same two fields, or equal tags could land
// in different buckets of a hash container.
TEST(TagModelTest, SessionAndCatalogueIdsTakeNoPartInEqualityOrHash)
{
    TagModel other = model();
    other.sessionId = QStringLiteral("s2");
    other.abstractTagId = QStringLiteral("t2");
    EXPECT_EQ(model(), other);
    EXPECT_EQ(qHash(model()), qHash(other));

    TagModel renamed = model();
    renamed.customName = QStringLiteral("Steam");
    EXPECT_NE(model(), renamed);
    TagModel commented = model();
    commented.comment = QStringLiteral("late");
    EXPECT_NE(model(), commented);

    // The text also leaves out the session and catalogue ids, and an unset comment appears as the
    // word null. The dates go through their own toString(), so this check does not fix a date
    // format.
    EXPECT_EQ(model().toString(),
              QStringLiteral("TagModel(integration: oura, id: a1, tagTypeCode: tag_sauna, "
                             "startTime: ")
                  + model().startTime.toString() + QStringLiteral(", endTime: ")
                  + model().endTime.toString() + QStringLiteral(", startDay: ")
                  + model().startDay.toString() + QStringLiteral(", endDay: ")
                  + model().endDay.toString()
                  + QStringLiteral(", comment: null, customName: Sauna, color: #FF112233)"));
}

TEST(TagModelTest, FromEntityTakesTheAssignmentAndItsCatalogueTag)
{
    // The values are positional: id, catalogue id, start and end time, start and end day, session,
    // comment, source. Swapping two neighbours of the same type would still compile.
    const database::Tag row{QStringLiteral("a1"),
                            QStringLiteral("t1"),
                            DateTime::utc(2024, 1, 1),
                            DateTime::utc(2024, 1, 1, 1),
                            DateTime::local(2024, 1, 1),
                            DateTime::local(2024, 1, 1),
                            QStringLiteral("s1"),
                            std::nullopt,
                            QStringLiteral("oura")};
    // Its source is "tavrolo" while the assignment's is "oura", so the last check can tell which
    // one was taken.
    const database::AbstractTag catalogue{QStringLiteral("t1"),
                                          QStringLiteral("tag_sauna"),
                                          QStringLiteral("Sauna"),
                                          QStringLiteral("tavrolo"),
                                          QStringLiteral("#FF112233")};
    const TagModel built = TagModel::fromEntity({row, catalogue});
    EXPECT_EQ(built, model());
    // Checked separately, since the comparison above passes even when these two ids differ.
    EXPECT_EQ(built.sessionId, model().sessionId);
    EXPECT_EQ(built.abstractTagId, QStringLiteral("t1"));
    EXPECT_EQ(built.integration, QStringLiteral("oura")) << "the assignment's own source";
}

// Unlike TagModel, where a new name makes tags unequal, two catalogue models that differ only in
// their custom name are equal. A changed colour does separate them.
TEST(AbstractTagModelTest, TheCustomNameTakesNoPartInEquality)
{
    const AbstractTagModel a{QStringLiteral("t1"),
                             QStringLiteral("race"),
                             QStringLiteral("Race"),
                             QStringLiteral("tavrolo"),
                             QStringLiteral("#808080")};
    AbstractTagModel b = a;
    b.customName = std::nullopt;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.color = QStringLiteral("#000000");
    EXPECT_NE(a, b);

    const nlohmann::ordered_json map = a.toMap();
    // The map keeps customName, which equality and toString() both leave out.
    std::vector<std::string> keys;
    for (const auto &[key, value] : map.items())
        keys.push_back(key);
    EXPECT_EQ(
        keys,
        (std::vector<std::string>{"id", "tagTypeCode", "customName", "integration", "color"}));
    EXPECT_EQ(
        a.toString(),
        QStringLiteral(
            "AbstractTagModel(id: t1, tagTypeCode: race, integration: tavrolo, color: #808080)"));
}

TEST(SessionRowTagsTest, AttachedTagObjectsReadBackWithTheirDefaults)
{
    using metric_query::Row;
    using metric_query::Value;
    using metric_query::ValueList;
    // A missing key and a null value both mean that the row has no tags.
    EXPECT_TRUE(tagModelsFromSessionDataRow(Row{{"id", "s1"}}).empty());
    EXPECT_TRUE(tagModelsFromSessionDataRow(Row{{"_tagObjects", Value()}}).empty());

    // Taken before the read, so a day that falls back to the current time cannot be earlier than
    // it.
    const DateTime before = DateTime::now();
    // The first object has no source, comment or colour. The second also lacks a name, session and
    // end day, and gives its start day as a number.
    const Row row{{"_tagObjects",
                   ValueList{Row{{"id", "a1"},
                                 {"customName", "Race"},
                                 {"tagTypeCode", "race"},
                                 {"sessionId", "s1"},
                                 {"startDay", DateTime::local(2024, 5, 4)},
                                 {"endDay", DateTime::local(2024, 5, 6)},
                                 {"abstractTagId", "t1"}},
                             Row{{"id", "a2"}, {"tagTypeCode", "flu"}, {"startDay", 1714770000}}}}};
    const auto tags = tagModelsFromSessionDataRow(row);
    ASSERT_EQ(tags.size(), 2U);
    EXPECT_EQ(tags[0].displayName(), QStringLiteral("Race"));
    EXPECT_EQ(tags[0].startDay, DateTime::local(2024, 5, 4));
    EXPECT_EQ(tags[0].endDay, DateTime::local(2024, 5, 6));
    EXPECT_EQ(tags[0].sessionId, QStringLiteral("s1"));
    EXPECT_EQ(tags[0].abstractTagId, QStringLiteral("t1"));
    EXPECT_TRUE(tags[0].integration.isEmpty());
    EXPECT_FALSE(tags[0].comment);
    // An object without a colour gets this text, which reads as opaque black and not as the grey
    // used for unreadable text.
    EXPECT_EQ(tags[1].color, QStringLiteral("0xFF000000"));
    EXPECT_EQ(tags[1].colorAsColor().argb, 0xFF000000U);
    // A number is no date-time: the day reads as now.
    EXPECT_FALSE(tags[1].startDay.isBefore(before));

    // Text in place of the list throws, and so does an object such as {customName: 7}, whereas the
    // numeric startDay above is tolerated.
    EXPECT_ANY_THROW(tagModelsFromSessionDataRow(Row{{"_tagObjects", "Race"}}));
    EXPECT_ANY_THROW(
        tagModelsFromSessionDataRow(Row{{"_tagObjects", ValueList{Row{{"customName", 7}}}}}));
}

} // namespace
} // namespace tavrolo::tags
