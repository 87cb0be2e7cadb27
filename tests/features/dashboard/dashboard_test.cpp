/*
 * Pins down how a dashboard is read from and written to its JSON map. Reading yields either a
 * dashboard or an error made of a kind, the key at fault and a message. The tests cover the
 * defaults, the layout names, the widget version, wrong types and a full round trip. The helpers
 * build small widget maps, and equality of whole dashboards carries most of the checks.
 */
#include "features/dashboard/dashboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tavrolo::dashboard {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Dashboard, outside the anonymous one. Failed comparisons then print the readable form.
void PrintTo(const Dashboard &dashboard, std::ostream *out)
{
    *out << dashboard.toString().toStdString();
}

namespace {

using Json = nlohmann::ordered_json;
using Kind = DashboardReadError::Kind;

// Carries version 2, the one the reader accepts, and no time range.
Json widgetMap(const char *id)
{
    return Json{{"version", 2}, {"id", id}, {"title", "Widget"}};
}

/// A widget as it reads back from storage: a missing time range resolves to a start time.
widget_spec::TavroloWidgetSpecV2 storedWidget(const char *id)
{
    // Writing and reading once settles the start time. A widget straight from widgetMap could
    // differ from its own read copy and break the round-trip comparison.
    const auto fresh = widget_spec::TavroloWidgetSpecV2::fromMap(widgetMap(id));
    return *widget_spec::TavroloWidgetSpecV2::fromMap(fresh->toMap());
}

TEST(DashboardTest, AnEmptyMapReadsAsDefaultsAndWritesExactlyFiveKeys)
{
    const auto dashboard = Dashboard::fromMap(Json::object());
    ASSERT_TRUE(dashboard);
    EXPECT_EQ(*dashboard, Dashboard{});
    std::vector<std::string> keys;
    const Json map = dashboard->toMap();
    for (const auto &[key, value] : map.items()) {
        keys.push_back(key);
    }
    // The order counts too: ordered_json keeps insertion order and the vectors compare by
    // position. A default dashboard writes no fileVersion, updatedAt or createdAt.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "id", "layoutType", "widgets", "isPublic"}));
    EXPECT_EQ(
        dashboard->toJson(),
        QStringLiteral(R"({"name":"","id":"","layoutType":"grid","widgets":[],"isPublic":false})"));
}

TEST(DashboardTest, OnlyTheExactNameLaneGivesTheLaneLayout)
{
    // The match is case-sensitive, and unknown text or null falls back to the grid. A value that
    // is neither text nor null, such as 1, is an error instead, as a later test shows.
    const std::vector<std::pair<Json, DashboardLayoutType>> cases = {
        {"lane", DashboardLayoutType::Lane},
        {"Lane", DashboardLayoutType::Grid},
        {"grid", DashboardLayoutType::Grid},
        {"columns", DashboardLayoutType::Grid},
        {nullptr, DashboardLayoutType::Grid},
    };
    for (const auto &[text, expected] : cases) {
        const auto dashboard = Dashboard::fromMap(Json{{"layoutType", text}});
        ASSERT_TRUE(dashboard) << text.dump();
        EXPECT_EQ(dashboard->layoutType, expected) << text.dump();
    }
}

TEST(DashboardTest, AWidgetVersionMustBeTheNumberTwo)
{
    // The version is compared as a number, so 2.0 passes as well as 2. The second widget also
    // shows that a title is not required.
    const auto accepted = Dashboard::fromMap(
        Json{{"widgets", Json::array({widgetMap("a"), Json{{"version", 2.0}, {"id", "b"}}})}});
    ASSERT_TRUE(accepted);
    ASSERT_EQ(accepted->widgets.size(), 2U);
    EXPECT_EQ(accepted->widgets[1].id(), QStringLiteral("b"));

    // The null entry stands for a missing version: the loop below then leaves the key out.
    for (const Json &version : {Json(), Json("2"), Json(3), Json(1.5)}) {
        Json second{{"id", "b"}};
        if (!version.is_null()) {
            second["version"] = version;
        }
        // The valid widget comes first, so the error has to name index 1, and a single bad widget
        // refuses the whole dashboard.
        const auto rejected =
            Dashboard::fromMap(Json{{"widgets", Json::array({widgetMap("a"), second})}});
        ASSERT_FALSE(rejected) << version.dump();
        EXPECT_EQ(rejected.error(),
                  (DashboardReadError{Kind::BadFormat,
                                      QStringLiteral("widgets[1]"),
                                      QStringLiteral("Unsupported widget schema version. Expected "
                                                     "TavroloWidgetSpecV2 with version: 2.")}));
    }
}

TEST(DashboardTest, AValueOfTheWrongTypeFailsNamingItsKey)
{
    // The message is left empty here because the loop compares only kind and key. A date given as
    // a number is the wrong type, while text that is no date is a bad format.
    const std::vector<std::pair<Json, DashboardReadError>> cases = {
        {Json{{"isPublic", "true"}}, {Kind::WrongType, QStringLiteral("isPublic"), {}}},
        {Json{{"name", 5}}, {Kind::WrongType, QStringLiteral("name"), {}}},
        {Json{{"id", true}}, {Kind::WrongType, QStringLiteral("id"), {}}},
        {Json{{"layoutType", 1}}, {Kind::WrongType, QStringLiteral("layoutType"), {}}},
        {Json{{"widgets", Json::object()}}, {Kind::WrongType, QStringLiteral("widgets"), {}}},
        {Json{{"widgets", Json::array({1})}}, {Kind::WrongType, QStringLiteral("widgets[0]"), {}}},
        {Json{{"fileVersion", 3}}, {Kind::WrongType, QStringLiteral("fileVersion"), {}}},
        {Json{{"updatedAt", 3}}, {Kind::WrongType, QStringLiteral("updatedAt"), {}}},
        {Json{{"createdAt", "yesterday"}}, {Kind::BadFormat, QStringLiteral("createdAt"), {}}},
    };
    for (const auto &[map, expected] : cases) {
        const auto result = Dashboard::fromMap(map);
        ASSERT_FALSE(result) << map.dump();
        EXPECT_EQ(result.error().kind, expected.kind) << map.dump();
        EXPECT_EQ(result.error().key, expected.key) << map.dump();
    }
    // Null is treated like a missing key and gives the default, unlike the text "true" above.
    const auto nullPublic = Dashboard::fromMap(Json{{"isPublic", nullptr}});
    ASSERT_TRUE(nullPublic);
    EXPECT_FALSE(nullPublic->isPublic);
}

TEST(DashboardTest, EveryFieldSurvivesTheMapForm)
{
    // The fields are set to values other than their defaults, and the two dates differ, so a field
    // that is dropped or swapped on the way breaks the equality.
    const Dashboard dashboard{QStringLiteral("Running"),
                              QStringLiteral("d1"),
                              DashboardLayoutType::Lane,
                              {storedWidget("w1")},
                              true,
                              QStringLiteral("v7"),
                              common::DateTime::fromSecondsSinceEpoch(1'700'000'000, true),
                              common::DateTime::fromSecondsSinceEpoch(1'600'000'000, true)};
    const auto read = Dashboard::fromMap(dashboard.toMap());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, dashboard);
    // Equal dashboards must have equal hashes, or lookups in hashed containers would miss them.
    EXPECT_EQ(qHash(*read), qHash(dashboard));

    // Only the name is passed, so the other fields must be carried over, while the changed name
    // has to show in the hash.
    const Dashboard renamed = dashboard.copyWith(QStringLiteral("B"));
    EXPECT_EQ(renamed.name, QStringLiteral("B"));
    EXPECT_EQ(renamed.updatedAt, dashboard.updatedAt);
    EXPECT_EQ(renamed.widgets, dashboard.widgets);
    EXPECT_NE(qHash(renamed), qHash(dashboard));
    EXPECT_TRUE(dashboard.toString().startsWith(
        QStringLiteral("Dashboard(name: Running, id: d1, layoutType: DashboardLayoutType.lane, ")));
}

} // namespace
} // namespace tavrolo::dashboard
