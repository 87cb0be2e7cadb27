/*
 * Checks how tags stored in chart rows are found for an x value and given a name and a colour.
 * Rows pass through rowsFromJson into a series, then either getTagsForXValue or a ChartTagIndex
 * matches them against an x by the rules of the axis. Names are merged across series in order, and
 * parseTagColor turns the stored colour text into a colour, with blue for text it cannot read.
 */
#include "ui_kit/chart_core/chart_tags.h"

#include "common/date_time.h"
#include "ui_kit/chart_core/row_json.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using chart_core::TavroloVariableWithData;
using widget_spec::Json;
using widget_spec::XAxisType;

constexpr ArgbColor blue{0xFF2196F3U};

Json tagObject(const char *name, const char *color)
{
    return Json{{"customName", name}, {"color", color}};
}

// Epoch milliseconds of a local time in May 2024, so that day boundaries fall where the local
// calendar puts them.
std::int64_t millis(int day, int hour)
{
    return common::DateTime::local(2024, 5, day, hour).millisecondsSinceEpoch();
}

TEST(ChartTagsTest, TheFirstSeriesDecidesTheColourOfAName)
{
    TavroloVariableWithData first;
    first.data = tavrolo::chart_core::rowsFromJson(
        {Json{{"date", millis(3, 8)}, {"_tagObjects", {tagObject("Race", "#FF0000")}}},
         Json{{"date", millis(4, 8)}, {"_tagObjects", {tagObject("Easy", "#00FF00")}}}});
    TavroloVariableWithData second;
    // "Race" appears here a second time in blue, but the red of the first series stays. A tag's
    // name falls back from customName to abstractTagId or tagTypeCode when customName is empty or
    // not text. The entry that is no object is skipped, and the flat tag.tag and tag.color fields
    // add one more tag.
    second.data = tavrolo::chart_core::rowsFromJson(
        {Json{{"date", millis(3, 18)},
              {"_tagObjects",
               {tagObject("Race", "#0000FF"),
                Json{{"customName", ""}, {"abstractTagId", "camp"}},
                Json{{"customName", 5}, {"tagTypeCode", "sick"}},
                Json("junk")}},
              {"tag.tag", "Flat"},
              {"tag.color", "0xFF4CAF50"}}});
    const std::vector series{first, second};
    // The query is midnight, while the rows lie at 8 and 18 o'clock: the date axis matches by
    // calendar day. "Easy" belongs to the next day and stays out.
    const auto tags = getTagsForXValue(series, Json(millis(3, 0)), XAxisType::Date, std::nullopt);
    EXPECT_EQ(tags,
              (std::vector<ChartTag>{{"Race", ArgbColor{0xFFFF0000U}},
                                     {"camp", blue},
                                     {"sick", blue},
                                     {"Flat", ArgbColor{0xFF4CAF50U}}}));
    // On the week axis the values must be equal.
    TavroloVariableWithData weekly;
    weekly.data = tavrolo::chart_core::rowsFromJson(
        {Json{{"week", millis(6, 0)}, {"_tagObjects", {tagObject("Block", "")}}}});
    const std::vector weeks{weekly};
    // One hour past the stored value finds nothing, although it lies in the same week.
    EXPECT_TRUE(getTagsForXValue(weeks, Json(millis(6, 1)), XAxisType::Week, std::nullopt).empty());
    EXPECT_EQ(getTagsForXValue(weeks, Json(millis(6, 0)), XAxisType::Week, std::nullopt).size(),
              1U);
}

// Mend: the minute and hour axes looked for "minute" and "hour" keys that no row has, so a
// tagged row was never found under its time.
TEST(ChartTagsTest, TheTimeOfDayAxesFindATagUnderTheRowsTime)
{
    TavroloVariableWithData samples;
    samples.data = tavrolo::chart_core::rowsFromJson(
        {Json{{"time", millis(3, 8)}, {"_tagObjects", {tagObject("Intervals", "#FF0000")}}},
         Json{{"time", millis(3, 9)}}});
    const std::vector series{samples};
    // All three axes look under the row's "time" field. The untagged row at 9 must give nothing,
    // which shows that the tag does not spread to neighbouring times.
    for (const XAxisType axis : {XAxisType::IntraDay, XAxisType::Minute, XAxisType::Hour}) {
        const auto tagged = getTagsForXValue(series, Json(millis(3, 8)), axis, std::nullopt);
        EXPECT_EQ(tagged, (std::vector<ChartTag>{{"Intervals", ArgbColor{0xFFFF0000U}}}))
            << static_cast<int>(axis);
        EXPECT_TRUE(getTagsForXValue(series, Json(millis(3, 9)), axis, std::nullopt).empty())
            << static_cast<int>(axis);
    }
}

TEST(ChartTagsTest, ColoursAreReadAsTheKitReadsThemAndFallBackToBlue)
{
    const ArgbColor red{0xFFFF0000U};
    const ArgbColor green{0xFF4CAF50U};

    // The prefixes # and 0x are optional and letter case does not matter. Six digits carry no
    // alpha and become opaque, so "4CAF50" reads as 0xFF4CAF50.
    const struct
    {
        std::optional<QString> text;
        ArgbColor expected;
    } cases[] = {
        {"#FF0000", red},
        {"0xFFFF0000", red},
        {"0xFF4CAF50", green},
        {"ff4caf50", green},
        {"4CAF50", green},
        {"not a colour", blue},
        {std::nullopt, blue},
    };

    for (const auto &c : cases)
        EXPECT_EQ(parseTagColor(c.text), c.expected) << c.text.value_or("none").toStdString();
}

TEST(ChartTagsTest, CategoryRowsMatchOnTheConfiguredField)
{
    TavroloVariableWithData series;
    series.data =
        tavrolo::chart_core::rowsFromJson({Json{{"sport", "run"}, {"tag.abstract_tag_id", "hills"}},
                                           Json{{"sport", "ride"}, {"tag.tag", "flat"}}});
    const std::vector list{series};
    // The index is built once for a list, axis and category field and can then be asked for many x
    // values. The first row has no tag.tag, so its name comes from tag.abstract_tag_id.
    const ChartTagIndex index(list, XAxisType::Category, QStringLiteral("sport"));
    EXPECT_EQ(index.tagsAt(Json("run")), (std::vector<ChartTag>{{"hills", blue}}));
    EXPECT_TRUE(index.tagsAt(Json("swim")).empty());
}

} // namespace
} // namespace tavrolo::chart_core
