/*
 * Checks the value type that carries a processed series: its map and JSON form, its equality and
 * hash, and the way its copies share rows. The tests start from sample(), which fills each field
 * they later compare or change. Raw rows sit in data and processed rows in seriesData; the latter
 * is a ProcessedRows, which shares storage between copies until one of them is changed.
 */
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include "support/value_changes.h"
#include "ui_kit/chart_core/row_json.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using common::DateTime;
using metric_query::Row;
using widget_spec::Json;
using widget_spec::MetricStatistics;
using widget_spec::TavroloVariable;

// One raw row and one processed row for the same day. The raw date is a DateTime and the processed
// one is text, so the two kinds of row can be told apart in the map form. The child statistics
// hold one default entry, which must equal MetricStatistics::empty().
TavroloVariableWithData sample()
{
    const TavroloVariable variable{.key = QStringLiteral("k"),
                                   .metric = QStringLiteral("training.distance")};
    return {
        .variable = variable,
        .data = {Row{{QStringLiteral("date"), DateTime::local(2024, 5, 1)},
                     {QStringLiteral("training.distance"), 5}}},
        .seriesData = {Json{{"date", "2024-05-01T00:00:00.000"}, {"training.distance.sum", 5}}},
        .statistics =
            MetricStatistics{5, 5, 5, DateTime::local(2024, 5, 1), DateTime::local(2024, 5, 1)},
        .childMetricStatistics = std::map<QString, MetricStatistics>{{QStringLiteral("a.sum"), {}}},
        .dataPointCount = 1,
    };
}

TEST(TavroloVariableWithDataTest, MapFormHoldsTheRowsAsTheyAre)
{
    const TavroloVariableWithData value = sample();
    const Json map = Json::parse(value.toJson().toStdString());
    // Json keeps insertion order, so this list checks the order of the keys as well as their
    // names.
    std::vector<std::string> keys;
    for (const auto &item : map.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"variable",
                                        "data",
                                        "seriesData",
                                        "statistics",
                                        "childMetricStatistics",
                                        "dataPointCount"}));
    EXPECT_EQ(map["variable"], value.variable.toMap());
    // Raw rows take their JSON form: a local date-time as epoch milliseconds.
    EXPECT_EQ(map["data"],
              Json::array({Json{{"date", DateTime::local(2024, 5, 1).millisecondsSinceEpoch()},
                                {"training.distance", 5}}}));
    EXPECT_EQ(map["seriesData"], Json(value.seriesData));
    // Dates in the statistics are written as local ISO text, unlike the dates of raw rows.
    EXPECT_EQ(map["statistics"]["minDate"], "2024-05-01T00:00:00.000");
    EXPECT_EQ(map["childMetricStatistics"]["a.sum"], MetricStatistics::empty().toMap());
    EXPECT_EQ(map["dataPointCount"], 1);

    // Unset optionals are written as null, so their keys stay in the map.
    const Json bare = TavroloVariableWithData{}.toMap();
    EXPECT_EQ(bare["statistics"], Json(nullptr));
    EXPECT_EQ(bare["childMetricStatistics"], Json(nullptr));
    EXPECT_EQ(bare["dataPointCount"], 0);
}

TEST(TavroloVariableWithDataTest, RowsCompareAndHashConsistently)
{
    const TavroloVariableWithData a = sample();
    TavroloVariableWithData reordered = a;
    // The same row with its keys swapped and 5.0 in place of 5. The hash must ignore both
    // differences too, because equal values need equal hashes.
    reordered.seriesData[0] =
        Json{{"training.distance.sum", 5.0}, {"date", "2024-05-01T00:00:00.000"}};
    EXPECT_EQ(a, reordered) << "processed rows: key order and number kind do not matter";
    EXPECT_EQ(qHash(a), qHash(reordered));
    TavroloVariableWithData copied = a;
    // Building from iterators makes new row storage, so equality cannot come from a shared buffer.
    copied.data = metric_query::Rows(a.data.begin(), a.data.end());
    EXPECT_EQ(a, copied) << "raw rows compare by their entries, not by sharing";
    EXPECT_EQ(qHash(a), qHash(copied));

    // A new value has to differ from the one in sample(), such as 6 against 5 or a count of 2
    // against 1, or its entry would prove nothing. The raw row key case adds a second entry to the
    // row and leaves the first as it was.
    const tavrolo::testing::ValueChange<TavroloVariableWithData> changes[] = {
        {"raw row value",
         [](TavroloVariableWithData &v) { v.data[0].set(QStringLiteral("training.distance"), 6); }},
        {"raw row key",
         [](TavroloVariableWithData &v) { v.data[0].set(QStringLiteral("training.time"), 6); }},
        {"row value",
         [](TavroloVariableWithData &v) { v.seriesData[0]["training.distance.sum"] = 6; }},
        {"extra row", [](TavroloVariableWithData &v) { v.seriesData.push_back(Json::object()); }},
        {"statistics", [](TavroloVariableWithData &v) { v.statistics.reset(); }},
        {"child statistics", [](TavroloVariableWithData &v) { v.childMetricStatistics->clear(); }},
        {"count", [](TavroloVariableWithData &v) { v.dataPointCount = 2; }},
        {"variable", [](TavroloVariableWithData &v) { v.variable.showMax = true; }},
    };

    tavrolo::testing::expectEachChangeTells(a, changes);
    // The text gives the variable by its key and the rows by their number, so long series do not
    // flood a log.
    EXPECT_EQ(
        a.toString(),
        QStringLiteral("TavroloVariableWithData(variable: k, data: 1 rows, seriesData: 1 rows, "
                       "dataPointCount: 1)"));
}

// Ten years of points travel by value from a query to a chart: the copies share the rows, and a
// change to one copy is that copy's alone.
TEST(TavroloVariableWithDataTest, CopiesShareTheProcessedRowsUntilOneChanges)
{
    const TavroloVariableWithData original = sample();
    // The copy is non-const on purpose: looping over it must not count as a change and split the
    // storage.
    TavroloVariableWithData reader = original;
    std::size_t read = 0;
    for (const Json &row : reader.seriesData)
        read += row.size();
    EXPECT_EQ(read, 2u);
    EXPECT_TRUE(reader.seriesData.sharesRowsWith(original.seriesData))
        << "reading a non-const copy keeps sharing";
    EXPECT_EQ(&reader.seriesData.front(), &original.seriesData.front());

    // These are the ways to change rows that must each detach the copy first: writing through an
    // index, appending, going through edit() and clearing.
    const std::pair<const char *, void (*)(ProcessedRows &)> changes[] = {
        {"a row", [](ProcessedRows &rows) { rows[0]["training.distance.sum"] = 6; }},
        {"a new row", [](ProcessedRows &rows) { rows.push_back(Json::object()); }},
        {"in place", [](ProcessedRows &rows) { rows.edit().clear(); }},
        {"cleared", [](ProcessedRows &rows) { rows.clear(); }},
    };
    // A separate Json copy of the rows, so a change that leaked into the original would show up
    // against it.
    const Json before = Json(original.seriesData.rows());
    for (const auto &[name, change] : changes) {
        // Each change needs a fresh copy, because one that has already detached would no longer
        // test the split.
        TavroloVariableWithData copy = original;
        change(copy.seriesData);
        EXPECT_FALSE(copy.seriesData.sharesRowsWith(original.seriesData)) << name;
        EXPECT_EQ(Json(original.seriesData.rows()), before) << name;
        EXPECT_NE(Json(copy.seriesData.rows()), before) << name;
    }

    // With a single holder there is nothing to protect, so the write must not move the rows; the
    // address of the first row stays the same.
    ProcessedRows own{Json{{"a", 1}}};
    const Json *first = &own.front();
    own[0]["a"] = 2;
    EXPECT_EQ(&own.front(), first) << "rows held once change in place";
    EXPECT_TRUE(ProcessedRows{}.empty());
    // An empty vector counts as sharing with a default-made value, so having no rows is one state
    // however it was built.
    EXPECT_TRUE(ProcessedRows(std::vector<Json>{}).sharesRowsWith(ProcessedRows{}));
}

} // namespace
} // namespace tavrolo::chart_core
