/*
 * Checks how a local and a cloud copy of the same item are compared, how two lists are merged by
 * key, and how version fields are written to and read from JSON. Selection works down a ladder of
 * timestamps and falls back to a configurable rule when none is usable; merging applies that
 * choice to each local item that has a cloud match. The tables use items whose origin text reveals
 * which copy survived. Across the cases a tie goes to the local copy.
 */
#include "core/usecases/version_merge.h"

#include <gtest/gtest.h>

namespace tavrolo::usecases {
namespace {

using common::DateTime;
using Json = nlohmann::ordered_json;

// Carries the version fields that the templates under test read, plus origin to tell the copies
// apart and editedAt, which is used only when passed as the secondary timestamp.
struct Item
{
    QString id;
    QString origin;
    std::optional<QString> fileVersion;
    std::optional<DateTime> updatedAt;
    std::optional<DateTime> createdAt;
    std::optional<DateTime> editedAt;
};

// The cases depend on t1 being earlier than t2; they are one hour apart.
const DateTime t1 = DateTime::utc(2024, 3, 5, 10);
const DateTime t2 = DateTime::utc(2024, 3, 5, 11);

Item at(QString origin,
        std::optional<DateTime> updatedAt,
        std::optional<DateTime> createdAt = {},
        std::optional<QString> fileVersion = {},
        std::optional<DateTime> editedAt = {})
{
    return Item{u"x"_qs, std::move(origin), std::move(fileVersion), updatedAt, createdAt, editedAt};
}

TEST(VersionMergeTest, SelectNewestDecidesByTheFirstTimestampPresentOnBothSides)
{
    const auto editedAt = [](const Item &item) { return item.editedAt; };
    const auto v = std::optional<QString>(u"1"_qs);
    const auto empty = std::optional<QString>(QString());

    struct Case
    {
        const char *name = nullptr;
        Item local;
        Item cloud;
        bool useSecondary = false;
        MissingVersionResolution resolution = MissingVersionResolution::PreferLocal;
        const char *expected = nullptr;
    };

    const auto preferLocal = MissingVersionResolution::PreferLocal;
    const auto preferCloud = MissingVersionResolution::PreferCloudWhenBothVersioned;
    // A timestamp decides only if both sides have it, in the order updatedAt, secondary,
    // createdAt. In "update on one side only" the local t2 update has no partner, so createdAt
    // compares t1 with t2 and the cloud wins. Equal times keep the local copy without consulting
    // the resolution, which is why those cases pass preferCloud. With no times, preferCloud picks
    // the cloud copy whenever it has a version, whether or not the local one does.
    const Case cases[] = {
        {"cloud updated later",
         at(u"local"_qs, t1),
         at(u"cloud"_qs, t2),
         false,
         preferLocal,
         "cloud"},
        {"local updated later",
         at(u"local"_qs, t2),
         at(u"cloud"_qs, t1),
         false,
         preferCloud,
         "local"},
        {"equal updates keep local",
         at(u"local"_qs, t1, {}, v),
         at(u"cloud"_qs, t1, {}, v),
         false,
         preferCloud,
         "local"},
        {"update on one side only falls to createdAt",
         at(u"local"_qs, t2, t1),
         at(u"cloud"_qs, {}, t2),
         false,
         preferLocal,
         "cloud"},
        {"secondary before createdAt",
         at(u"local"_qs, {}, t2, {}, t2),
         at(u"cloud"_qs, {}, t1, {}, t1),
         true,
         preferLocal,
         "local"},
        {"secondary later in the cloud",
         at(u"local"_qs, {}, t2, {}, t1),
         at(u"cloud"_qs, {}, t1, {}, t2),
         true,
         preferLocal,
         "cloud"},
        {"secondary ignored without the function",
         at(u"local"_qs, {}, t2, {}, t1),
         at(u"cloud"_qs, {}, t1, {}, t2),
         false,
         preferLocal,
         "local"},
        {"equal createdAt keeps local",
         at(u"local"_qs, {}, t1),
         at(u"cloud"_qs, {}, t1, v),
         false,
         preferCloud,
         "local"},
        {"no times, prefer local",
         at(u"local"_qs, {}, {}, v),
         at(u"cloud"_qs, {}, {}, v),
         false,
         preferLocal,
         "local"},
        {"no times, both versioned",
         at(u"local"_qs, {}, {}, v),
         at(u"cloud"_qs, {}, {}, empty),
         false,
         preferCloud,
         "cloud"},
        {"no times, only cloud versioned",
         at(u"local"_qs, {}),
         at(u"cloud"_qs, {}, {}, v),
         false,
         preferCloud,
         "cloud"},
        {"no times, only local versioned",
         at(u"local"_qs, {}, {}, v),
         at(u"cloud"_qs, {}),
         false,
         preferCloud,
         "local"},
        {"no times, neither versioned",
         at(u"local"_qs, {}),
         at(u"cloud"_qs, {}),
         false,
         preferCloud,
         "local"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VersionMergeOptions<Item> options;
        // Leaving the function unset must skip the secondary step entirely: the same pair that
        // gives "cloud" with it gives "local" by createdAt without it.
        if (c.useSecondary) {
            options.secondaryTimestamp = editedAt;
        }
        options.missingVersionResolution = c.resolution;
        // The result refers to one of the two arguments, so both must outlive it; here they belong
        // to the case table.
        const Item &chosen = selectNewestVersionedItem(c.local, c.cloud, options);
        // Comparing addresses proves which argument was returned, where comparing contents could
        // not rule out a copy.
        EXPECT_EQ(&chosen, QLatin1String(c.expected) == u"local" ? &c.local : &c.cloud);
    }
}

// Turns each item into "id/origin", for example "b/cloud", so one comparison checks the order, the
// chosen copies and the length of the merged list.
std::vector<QString> describe(const std::vector<Item> &items)
{
    std::vector<QString> result;
    result.reserve(items.size());
    for (const auto &item : items) {
        result.push_back(item.id + u"/"_qs + item.origin);
    }
    return result;
}

Item keyed(QString id, QString origin, std::optional<DateTime> updatedAt = {})
{
    return Item{std::move(id), std::move(origin), {}, updatedAt, {}, {}};
}

TEST(VersionMergeTest, MergeKeepsLocalOrderReplacesNewerCopiesAndAppendsCloudOnlyItems)
{
    const auto keyOf = [](const Item &item) { return item.id; };

    struct Case
    {
        const char *name;
        std::vector<Item> local;
        std::vector<Item> cloud;
        std::vector<QString> expected;
    };

    // In the duplicate case both local "a" items are compared with the first cloud "a", dated
    // 10:30. The 10:00 item loses and becomes cloud1, while the 11:00 item stays local2. The
    // second cloud "a" is later than all of them but is neither compared nor appended, since its
    // key exists locally. Both "c" items have no local match, so both are appended in cloud order.
    const Case cases[] = {
        {"newer cloud copy of b",
         {keyed(u"a"_qs, u"local"_qs), keyed(u"b"_qs, u"local"_qs, t1)},
         {keyed(u"b"_qs, u"cloud"_qs, t2), keyed(u"c"_qs, u"cloud"_qs)},
         {u"a/local"_qs, u"b/cloud"_qs, u"c/cloud"_qs}},
        {"equal updatedAt keeps local b",
         {keyed(u"a"_qs, u"local"_qs), keyed(u"b"_qs, u"local"_qs, t1)},
         {keyed(u"b"_qs, u"cloud"_qs, t1), keyed(u"c"_qs, u"cloud"_qs)},
         {u"a/local"_qs, u"b/local"_qs, u"c/cloud"_qs}},
        {"empty local gives the cloud list",
         {},
         {keyed(u"c"_qs, u"cloud"_qs), keyed(u"a"_qs, u"cloud"_qs)},
         {u"c/cloud"_qs, u"a/cloud"_qs}},
        {"empty cloud gives the local list",
         {keyed(u"b"_qs, u"local"_qs), keyed(u"a"_qs, u"local"_qs)},
         {},
         {u"b/local"_qs, u"a/local"_qs}},
        {"duplicate keys are kept and compared with the first cloud match",
         {keyed(u"a"_qs, u"local1"_qs, t1), keyed(u"a"_qs, u"local2"_qs, t2)},
         {keyed(u"a"_qs, u"cloud1"_qs, DateTime::utc(2024, 3, 5, 10, 30)),
          keyed(u"a"_qs, u"cloud2"_qs, DateTime::utc(2024, 3, 6)),
          keyed(u"c"_qs, u"cloud1"_qs),
          keyed(u"c"_qs, u"cloud2"_qs)},
         {u"a/cloud1"_qs, u"a/local2"_qs, u"c/cloud1"_qs, u"c/cloud2"_qs}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(mergeVersionedCollectionsByKey<Item>(c.local, c.cloud, keyOf)),
                  c.expected);
    }
}

TEST(VersionMergeTest, LocalIsNewerOnlyWhenItsUpdateOrCreationIsStrictlyLater)
{
    const auto v = std::optional<QString>(u"9"_qs);

    struct Case
    {
        const char *name = nullptr;
        Item local;
        Item cloud;
        bool expected = false;
    };

    // When both sides have updatedAt it settles the answer, so a later creation cannot rescue an
    // earlier update. Creation counts once an update is missing on either side, and a version
    // without times never makes the local item newer.
    const Case cases[] = {
        {"updated later", at(u"l"_qs, t2), at(u"c"_qs, t1), true},
        {"updated equal", at(u"l"_qs, t1), at(u"c"_qs, t1), false},
        {"updated earlier but created later", at(u"l"_qs, t1, t2), at(u"c"_qs, t2, t1), false},
        {"update missing, created later", at(u"l"_qs, {}, t2), at(u"c"_qs, t1, t1), true},
        {"only versions", at(u"l"_qs, {}, {}, v), at(u"c"_qs, {}), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isLocalVersionNewerThanCloud(c.local, c.cloud), c.expected);
    }
}

TEST(VersionableTest, MapFormHoldsOnlyPresentFieldsInTheirOrder)
{
    struct Case
    {
        const char *name;
        VersionFields fields;
        Json expected;
    };

    // The UTC value ends in Z and the local one does not, so the zone kind survives the round
    // trip; 123 ms plus 456 µs is written as .123456, while 123 ms alone stays .123.
    const Case cases[] = {
        {"nothing", {}, Json::object()},
        {"all fields",
         {u"3"_qs, DateTime::utc(2024, 3, 5, 14, 7, 9, 123), DateTime::utc(2024, 3, 1)},
         Json::parse(
             R"({"fileVersion":"3","updatedAt":"2024-03-05T14:07:09.123Z","createdAt":"2024-03-01T00:00:00.000Z"})")},
        {"local time with microseconds",
         {std::nullopt, DateTime::local(2024, 3, 5, 14, 7, 9, 123, 456), std::nullopt},
         Json::parse(R"({"updatedAt":"2024-03-05T14:07:09.123456"})")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Json map = versionToMap(c.fields);
        // Json keeps insertion order, so comparing the dumped text checks the order of the fields
        // as well as their values.
        EXPECT_EQ(map.dump(), c.expected.dump());
        EXPECT_EQ(parseVersion(map).dataOrNull(), c.fields);
    }
    // An empty version text is still a present value and is written, while the missing createdAt
    // leaves no key at all.
    const Item item = at(u"x"_qs, t1, std::nullopt, u""_qs);
    EXPECT_EQ(versionToMap(item).dump(),
              R"({"fileVersion":"","updatedAt":"2024-03-05T10:00:00.000Z"})");
}

TEST(VersionableTest, ParseVersionReadsAbsentAndNullAsNothingAndRefusesBadValues)
{
    const auto parsed = parseVersion(Json::parse(R"({"updatedAt":null,"name":"x"})"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, VersionFields{});
    // Values of the wrong type are refused and not converted: a number is accepted neither as a
    // date nor as a version.
    for (const char *bad : {R"({"updatedAt":"5th of March"})",
                            R"({"createdAt":1709647629000})",
                            R"({"fileVersion":3})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseVersion(Json::parse(bad)));
    }
}

} // namespace
} // namespace tavrolo::usecases
