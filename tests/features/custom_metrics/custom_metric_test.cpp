/*
 * Checks how a custom metric is read from its JSON map, written back and copied, and how the
 * "custom." prefix of names is handled. Most tests build their metrics with read(), which goes
 * through fromMap() just as stored data would; the table of bad values calls fromMap() directly to
 * look at the error. Writing is checked by reading the result again, so the two directions are
 * held to each other. The name helpers are tested on plain strings.
 */
#include "features/custom_metrics/custom_metric.h"

#include "features/custom_metrics/custom_metric_name_utils.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavrolo::custom_metrics::custom_metric_test {
namespace {

using Json = nlohmann::ordered_json;

// A map that is refused marks the test as failed and yields a default metric, so the caller goes
// on and later checks may fail as a consequence. Text that is not JSON throws from the parser
// instead.
CustomMetric read(const char *json)
{
    auto metric = CustomMetric::fromMap(Json::parse(json));
    EXPECT_TRUE(metric) << (metric ? std::string() : metric.error().toStdString());
    return metric ? *metric : CustomMetric{};
}

TEST(CustomMetricTest, AnEmptyMapGivesAFreshCalculationMetricWithoutOptionalFields)
{
    const CustomMetric first = read("{}");
    const CustomMetric second = read("{}");
    // The 4 that opens the third group is the version, and 8, 9, a or b at the start of the fourth
    // is the variant. The second read shows that a new id is made for each map without one.
    static const QRegularExpression uuidV4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuidV4.match(first.id).hasMatch()) << first.id.toStdString();
    EXPECT_NE(first.id, second.id);
    EXPECT_TRUE(first.name.isEmpty());
    EXPECT_TRUE(first.expression.isEmpty());
    EXPECT_TRUE(first.filters.empty());
    // Missing variables stay distinct from an empty list, whereas missing filters simply become an
    // empty list.
    EXPECT_FALSE(first.variables.has_value());
    EXPECT_EQ(first.type, CustomMetricType::Calculation);
    EXPECT_FALSE(first.valueType.has_value());
    EXPECT_FALSE(first.scriptId.has_value());
    EXPECT_FALSE(first.fileVersion || first.updatedAt || first.createdAt);
    // An empty id is kept: the relational store replaces it.
    EXPECT_TRUE(read(R"({"id": ""})").id.isEmpty());
}

// The type is the lenient key: a short form, another case, a number or null falls back to
// Calculation without an error. The wrong kinds in the next test make the whole read fail.
TEST(CustomMetricTest, OnlyTheFullTextFormNamesAType)
{
    const struct
    {
        const char *json;
        CustomMetricType type;
    } cases[] = {
        {R"({"type": "CustomMetricType.script"})", CustomMetricType::Script},
        {R"({"type": "CustomMetricType.manualInput"})", CustomMetricType::ManualInput},
        {R"({"type": "CustomMetricType.calculation"})", CustomMetricType::Calculation},
        {R"({"type": "script"})", CustomMetricType::Calculation},
        {R"({"type": "CustomMetricType.Script"})", CustomMetricType::Calculation},
        {R"({"type": 2})", CustomMetricType::Calculation},
        {R"({"type": null})", CustomMetricType::Calculation},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(read(c.json).type, c.type);
    }
}

// The error must start with the key and a colon, so the colon rules out a longer key or an index.
// A bad filter is named by its position, as in "filters[0]:", while a bad entry in the variables
// is reported under the plain "variables:".
TEST(CustomMetricTest, ValuesOfTheWrongKindFailNamingTheirKey)
{
    const struct
    {
        const char *json;
        const char *key;
    } cases[] = {
        {R"({"updatedAt": "not a date"})", "updatedAt"},
        {R"({"createdAt": 17})", "createdAt"},
        {R"({"id": 5})", "id"},
        {R"({"name": ["a"]})", "name"},
        {R"({"expression": {}})", "expression"},
        {R"({"valueType": true})", "valueType"},
        {R"({"scriptId": 1})", "scriptId"},
        {R"({"fileVersion": 1})", "fileVersion"},
        {R"({"filters": {}})", "filters"},
        {R"({"filters": ["x"]})", "filters[0]"},
        {R"({"filters": [{"comparison": "~"}]})", "filters[0]"},
        {R"({"variables": "a"})", "variables"},
        {R"({"variables": ["a", 1]})", "variables"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const auto metric = CustomMetric::fromMap(Json::parse(c.json));
        // Stops the whole test rather than the case, because error() may only be asked of a failed
        // result.
        ASSERT_FALSE(metric);
        EXPECT_TRUE(metric.error().startsWith(QString::fromLatin1(c.key) + u':'))
            << metric.error().toStdString();
    }
}

TEST(CustomMetricTest, TheMapFormWritesEveryKeyInOrderAndReadsBack)
{
    const CustomMetric bare = read(R"({"id": "m1", "name": "custom.mood", "expression": "a + 1"})");
    const Json map = bare.toMap();
    // The order can be compared because ordered_json keeps the keys as they were inserted; the
    // default json type would sort them.
    std::vector<std::string> keys;
    for (const auto &[key, value] : map.items())
        keys.push_back(key);
    // An unset valueType and scriptId are written as null, but an unset fileVersion, updatedAt and
    // createdAt leave no key at all.
    EXPECT_EQ(
        keys,
        (std::vector<std::string>{
            "id", "name", "expression", "filters", "variables", "type", "valueType", "scriptId"}));
    EXPECT_EQ(map["variables"], Json::array());
    EXPECT_TRUE(map["valueType"].is_null());
    EXPECT_TRUE(map["scriptId"].is_null());
    EXPECT_EQ(map["type"], "CustomMetricType.calculation");
    // No variables write an empty list, which reads back as a list.
    EXPECT_EQ(read(map.dump().c_str()).variables, QStringList());

    const CustomMetric full =
        read(R"({"id": "s1", "name": "custom.score", "expression": "custom.score",
        "filters": [{"metric": "sleep.score", "comparison": ">", "values": [60]}],
        "variables": ["sleep.score"], "type": "CustomMetricType.script", "valueType": "number",
        "scriptId": "script-1", "fileVersion": "3", "updatedAt": "2024-05-01T10:00:00.000Z",
        "createdAt": "2024-04-01T10:00:00.000Z"})");
    const Json fullMap = full.toMap();
    const CustomMetric again = read(fullMap.dump().c_str());
    // Compares the maps after one more round trip, so a field that is written but not read back,
    // or the reverse, shows up here.
    EXPECT_EQ(again.toMap(), fullMap);
    EXPECT_EQ(again.filters.size(), 1U);
    EXPECT_EQ(again.updatedAt, common::DateTime::utc(2024, 5, 1, 10));
    // back() gives the value of the last key, so this also shows that createdAt is written last,
    // and with its milliseconds.
    EXPECT_EQ(fullMap.back(), "2024-04-01T10:00:00.000Z");
}

TEST(CustomMetricTest, ACopyReplacesOnlyIdAndName)
{
    const CustomMetric metric = read(R"({"id": "m1", "name": "custom.a", "expression": "x",
        "filters": [{"metric": "sleep.score", "comparison": ">", "values": [60]}],
        "type": "CustomMetricType.manualInput", "fileVersion": "2",
        "updatedAt": "2024-05-01T10:00:00.000Z"})");
    // An argument without a value keeps the old field: here the id stays and the name changes.
    const CustomMetric renamed = metric.copyWith(std::nullopt, QStringLiteral("custom.b"));
    EXPECT_EQ(renamed.name, QStringLiteral("custom.b"));
    EXPECT_EQ(renamed.id, metric.id);
    // Equal filter ids show that the filters were carried over and not built anew.
    EXPECT_EQ(renamed.filters.front().id, metric.filters.front().id);
    EXPECT_EQ(renamed.type, CustomMetricType::ManualInput);
    EXPECT_EQ(renamed.fileVersion, metric.fileVersion);
    EXPECT_EQ(renamed.updatedAt, metric.updatedAt);
    EXPECT_EQ(metric.copyWith(QStringLiteral("m2")).id, QStringLiteral("m2"));
    EXPECT_EQ(renamed.displayName(), QStringLiteral("b"));
    EXPECT_EQ(
        read(R"({"id": "m1", "name": "custom.a", "expression": "x"})").toString(),
        QStringLiteral(
            "CustomMetric(id: m1, name: custom.a, expression: x, filters: [], scriptId: null)"));
}

// A prefix counts only at the start and with its dot, so "customer" and "sleep.custom.x" are not
// custom. Adding the prefix first strips what is there: " Custom.custom. Mood " loses its outer
// blanks, both prefixes and the blank before the name, leaving "Mood", and then gets one
// lower-case prefix. The case of the name itself is kept. A bare "custom." has an empty name and
// comes back unchanged.
TEST(CustomMetricNameUtilsTest, ThePrefixIsFoundTrimmedInAnyCaseAndNeverDoubled)
{
    const struct
    {
        const char *name;
        bool isCustom;
        const char *without;
        const char *with;
    } cases[] = {
        {"CUSTOM.Weight", true, "Weight", "custom.Weight"},
        {" Custom.custom. Mood ", true, "Mood", "custom.Mood"},
        {"  CUSTOM.x", true, "x", "custom.x"},
        {"custom.custom.x", true, "x", "custom.x"},
        {" weight ", false, "weight", "custom.weight"},
        {"customer", false, "customer", "custom.customer"},
        {"custom.", true, "", "custom."},
        {"sleep.custom.x", false, "sleep.custom.x", "custom.sleep.custom.x"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(CustomMetricNameUtils::isCustomMetric(name), c.isCustom);
        EXPECT_EQ(CustomMetricNameUtils::withoutPrefix(name), QString::fromUtf8(c.without));
        EXPECT_EQ(CustomMetricNameUtils::withPrefix(name), QString::fromUtf8(c.with));
    }
}

} // namespace
} // namespace tavrolo::custom_metrics::custom_metric_test
