/*
 * Pins the conversion between typed rows and JSON objects in both directions, including nested
 * rows and lists.
 */
#include "ui_kit/chart_core/row_json.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using common::DateTime;
using metric_query::Row;
using metric_query::Value;
using widget_spec::Json;

TEST(RowJsonTest, KindsAndOrderSurviveBothWays)
{
    const Row row{{"z", 1},
                  {"a", 72.0},
                  {"text", "x"},
                  {"flag", true},
                  {"none", nullptr},
                  {"samples", Row{{"2024-05-01T10:00:00", 3}}},
                  {"list", metric_query::ValueList{1, "b"}}};
    const Json json = rowToJson(row);
    // The text is compared because it shows what a comparison of values could hide: the order of
    // the entries and the kind of a number. 72.0 must keep its ".0", or it would come back as an
    // integer.
    EXPECT_EQ(json.dump(),
              R"({"z":1,"a":72.0,"text":"x","flag":true,"none":null,)"
              R"("samples":{"2024-05-01T10:00:00":3},"list":[1,"b"]})");
    EXPECT_EQ(rowFromJson(json), row);
}

TEST(RowJsonTest, LocalDateTimesBecomeMillisecondsAndUtcOnesText)
{
    const DateTime local = DateTime::local(2024, 3, 1, 12);
    // JSON has no date type, so the form carries the zone: milliseconds stand for a local time,
    // text ending in Z for UTC. This is also how rowDateTimeOf reads the two.
    const Json json = rowToJson(Row{{"date", local}, {"utc", DateTime::utc(2024, 3, 1)}});
    EXPECT_EQ(json["date"], local.millisecondsSinceEpoch());
    EXPECT_EQ(json["utc"], "2024-03-01T00:00:00.000Z");
    // A list has no named entries and gives an empty row.
    EXPECT_EQ(rowFromJson(Json::array()), Row());
}

} // namespace
} // namespace tavrolo::chart_core
