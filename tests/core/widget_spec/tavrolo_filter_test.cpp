/*
 * Checks how a filter is read from a JSON map, refused, written back and compared. Reading is
 * lenient about the subject, which may come under either of two keys, and about values, which may
 * be single or a list, but strict about the comparison symbol and the type of the id. Writing does
 * not mirror reading: the subject goes out under both keys and the values become texts, so a
 * filter that holds numbers does not come back equal.
 */
#include "core/widget_spec/tavrolo_filter.h"

#include "model_test_support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavrolo::widget_spec {
namespace {

using Comparison = QuerableItemFilterComparison;
using testing::parseJson;

// The 1 that opens the third group is the UUID version, time-based, and the 8, 9, a or b that
// opens the fourth is the variant. Uppercase hex digits do not match.
const QRegularExpression
    uuidV1(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

TEST(TavroloFilterTest, ReadsASingleValueAndWritesTheSubjectTwiceAndValuesAsText)
{
    // The bare 80 must become a one-element list and stay a number in memory; it turns into the
    // text "80" on writing.
    const auto filter = TavroloFilter::fromMap(
        parseJson(R"({"metric": "sleep.score", "comparison": ">=", "values": 80, "id": "a"})"));
    ASSERT_TRUE(filter.isSuccess()) << filter.error().toString().toStdString();
    EXPECT_EQ(filter->metric, QStringLiteral("sleep.score"));
    EXPECT_EQ(filter->comparison, Comparison::MoreThanOrEqual);
    ASSERT_EQ(filter->values.size(), 1U);
    EXPECT_EQ(filter->values[0], Json(80));
    // The full text is compared, so the key order and the compact spacing are part of the
    // expectation.
    EXPECT_EQ(filter->toJson(),
              QStringLiteral(R"({"metric":"sleep.score","dataField":"sleep.score",)"
                             R"("comparison":">=","values":["80"],"id":"a"})"));
}

TEST(TavroloFilterTest, EveryComparisonSymbolReadsAndWritesBack)
{
    const std::pair<const char *, Comparison> symbols[] = {
        {"<", Comparison::LessThan},
        {">", Comparison::MoreThan},
        {"=", Comparison::Equal},
        {"!=", Comparison::NotEqual},
        {"<=", Comparison::LessThanOrEqual},
        {">=", Comparison::MoreThanOrEqual},
    };
    // Each symbol is checked in both directions, first through the free functions and then through
    // a filter's map, so that the two paths cannot drift apart.
    for (const auto &[symbol, comparison] : symbols) {
        SCOPED_TRACE(symbol);
        EXPECT_EQ(getQuerableItemFilterComparisonFromString(QString::fromUtf8(symbol)), comparison);
        EXPECT_EQ(getQuerableItemFilterComparisonString(comparison), QString::fromUtf8(symbol));
        const auto filter = TavroloFilter::fromMap({{"comparison", symbol}, {"id", "x"}});
        ASSERT_TRUE(filter.isSuccess());
        EXPECT_EQ(filter->comparison, comparison);
        EXPECT_EQ(filter->toMap()["comparison"], symbol);
    }
    // Matching is exact: a swapped symbol or a leading space gives nullopt, not some default
    // comparison.
    EXPECT_EQ(getQuerableItemFilterComparisonFromString(u"=>"), std::nullopt);
    EXPECT_EQ(getQuerableItemFilterComparisonFromString(u" <"), std::nullopt);
}

TEST(TavroloFilterTest, ReadsTheSubjectAndValuesFromTheirForms)
{
    struct Case
    {
        const char *json = nullptr;
        const char *metric = nullptr;
        Json values;
    };

    // A null metric counts as missing and dataField takes over, while a metric that is present
    // wins over dataField. With neither key the subject is empty and the read still succeeds. The
    // number 7 as a metric becomes the text "7", yet numbers and booleans in a values list keep
    // their types.
    const Case cases[] = {
        {R"({"dataField": "sport", "comparison": "="})", "sport", Json::array()},
        {R"({"metric": null, "dataField": "sport", "comparison": "="})", "sport", Json::array()},
        {R"({"metric": "a", "dataField": "b", "comparison": "="})", "a", Json::array()},
        {R"({"comparison": "=", "values": null})", "", Json::array()},
        {R"({"metric": 7, "comparison": "=", "values": "run"})", "7", Json::array({"run"})},
        {R"({"metric": "x", "comparison": "=", "values": [1, "2", 2.5, true]})",
         "x",
         Json::array({1, "2", 2.5, true})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto filter = TavroloFilter::fromMap(parseJson(c.json));
        ASSERT_TRUE(filter.isSuccess()) << filter.error().toString().toStdString();
        EXPECT_EQ(filter->metric, QString::fromUtf8(c.metric));
        EXPECT_EQ(Json(filter->values), c.values);
    }
}

TEST(TavroloFilterTest, WritesEachValueAsItsText)
{
    // 5 and 5.0 must give different texts although they are equal as numbers. A null is written as
    // the text "null" and not dropped, so the list keeps its length and order.
    const TavroloFilter filter{.metric = QStringLiteral("m"),
                               .comparison = Comparison::Equal,
                               .values = {Json(5),
                                          Json(5.0),
                                          Json(0.1),
                                          Json(1e21),
                                          Json(true),
                                          Json("text"),
                                          Json(nullptr),
                                          Json(-3)},
                               .id = QStringLiteral("i")};
    EXPECT_EQ(filter.toMap()["values"],
              Json::array({"5", "5.0", "0.1", "1e+21", "true", "text", "null", "-3"}));
}

TEST(TavroloFilterTest, RejectsBadComparisonsIdsAndNestedValues)
{
    struct Case
    {
        const char *json = nullptr;
        ModelReadError expected;
    };

    // A missing and a null comparison share one message, whereas a number is reported as a type
    // error. Symbols are not trimmed, so "< " is refused and quoted with its space. The error key
    // carries the list index: [1, [2]] blames values[1], and a lone object counts as a one-element
    // list, hence values[0].
    const Case cases[] = {
        {R"({"comparison": "=>"})", {"comparison", "Invalid comparison string: =>"}},
        {R"({"comparison": "< "})", {"comparison", "Invalid comparison string: < "}},
        {R"({"comparison": "LT"})", {"comparison", "Invalid comparison string: LT"}},
        {R"({"metric": "x"})", {"comparison", "A comparison is required"}},
        {R"({"comparison": null})", {"comparison", "A comparison is required"}},
        {R"({"comparison": 1})", {"comparison", "Expected a text, got integer"}},
        {R"({"comparison": "=", "id": 5})", {"id", "Expected a text, got integer"}},
        {R"({"comparison": "=", "values": [1, [2]]})",
         {"values[1]", "Expected a text or a number, got array"}},
        {R"({"comparison": "=", "values": {"a": 1}})",
         {"values[0]", "Expected a text or a number, got object"}},
        {R"({"metric": ["x"], "comparison": "="})", {"metric", "Expected a text, got array"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto filter = TavroloFilter::fromMap(parseJson(c.json));
        ASSERT_FALSE(filter.isSuccess());
        EXPECT_EQ(filter.error(), c.expected) << filter.error().toString().toStdString();
    }
    EXPECT_FALSE(TavroloFilter::fromMap(Json("filter")).isSuccess());
}

TEST(TavroloFilterTest, FiltersWithoutAnIdGetAFreshTimeBasedOne)
{
    // The same map is read twice. The id takes part in equality, so the two filters differ
    // although their other fields match.
    const Json map = parseJson(R"({"metric": "m", "comparison": "<", "values": ["1"]})");
    const auto first = TavroloFilter::fromMap(map);
    const auto second = TavroloFilter::fromMap(map);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(uuidV1.match(first->id).hasMatch()) << first->id.toStdString();
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(*first, *second);

    // An empty filter still has a generated id and a real comparison, LessThan; its subject and
    // values are what is blank.
    const TavroloFilter empty = TavroloFilter::empty();
    EXPECT_TRUE(uuidV1.match(empty.id).hasMatch());
    EXPECT_EQ(empty.comparison, Comparison::LessThan);
    EXPECT_TRUE(empty.metric.isEmpty());
    EXPECT_TRUE(empty.values.empty());
}

TEST(TavroloFilterTest, EqualityAndHashFollowFieldsAndValueOrder)
{
    // The id is fixed because a generated one would make every pair unequal and hide what each
    // check is about.
    const auto make = [](std::vector<Json> values) {
        return TavroloFilter{.metric = QStringLiteral("m"),
                             .comparison = Comparison::Equal,
                             .values = std::move(values),
                             .id = QStringLiteral("i")};
    };
    const TavroloFilter a = make({"1", "2"});
    EXPECT_EQ(a, make({"1", "2"}));
    EXPECT_EQ(qHash(a), qHash(make({"1", "2"})));
    EXPECT_NE(a, make({"2", "1"}));
    EXPECT_EQ(make({5}), make({5.0})) << "numbers compare by value";
    // Equal filters must hash alike, so the hash cannot be built from the written texts, where
    // these two differ as "5" and "5.0".
    EXPECT_EQ(qHash(make({5})), qHash(make({5.0})));
    EXPECT_NE(make({5}), make({"5"}));
    EXPECT_NE(a, a.copyWith([](TavroloFilter &f) { f.id = QStringLiteral("j"); }));
    EXPECT_NE(a, a.copyWith([](TavroloFilter &f) { f.comparison = Comparison::NotEqual; }));
}

TEST(TavroloFilterTest, RoundTripsThroughItsJsonForm)
{
    const TavroloFilter filter{.metric = QStringLiteral("training.sport"),
                               .comparison = Comparison::NotEqual,
                               .values = {"running", "cycling"},
                               .id = QStringLiteral("f1")};
    // The values are texts on purpose: a number 5 would be written as "5" and the filter read back
    // would compare unequal.
    const auto back = TavroloFilter::fromMap(Json::parse(filter.toJson().toStdString()));
    ASSERT_TRUE(back.isSuccess());
    EXPECT_EQ(*back, filter);
}

} // namespace
} // namespace tavrolo::widget_spec
