/*
 * Checks the lookup that turns a highlighted x into the context menu's x value and rows when bars
 * are placed by slot number. The fixture builds five daily slots with two series, and each test
 * passes a fresh copy to the lookup, so no state is shared.
 */
#include "ui_kit/chart_core/chart_context_menu_data.h"

#include "chart_test_days.h"
#include "ui_kit/chart_core/chart_x_values.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using chart_core::TavroloVariableWithData;
using chart_test_days::dayMs;
using chart_test_days::firstDayMs;
using widget_spec::Json;

// Bars re-indexed into five slots, one a day; one line with a row on days 1 and 3 only.
BasicGraphPreparation fiveSlots()
{
    BasicGraphPreparation preparation{.xValueMapper =
                                          graphXValueMapper(widget_spec::XAxisType::Date)};
    TavroloVariableWithData bars;
    TavroloVariableWithData line;
    for (int slot = 0; slot < 5; ++slot) {
        const auto x = static_cast<std::int64_t>(firstDayMs + slot * dayMs);
        preparation.slotValues.push_back(static_cast<double>(x));
        bars.seriesData.push_back(Json{{"date", x}, {"bars", slot}});
        // Slots 1 and 3 pass this test, so the line has fewer rows than there are slots and its
        // rows must be found by date, not by position.
        if (slot % 2 == 1)
            line.seriesData.push_back(Json{{"date", x}, {"line", slot}});
    }
    preparation.barsReindexed = true;
    preparation.processedSeries = {bars, line};
    return preparation;
}

TEST(ChartContextMenuDataTest, ReindexedBarsLookUpTheNearestSlot)
{
    // Here 3.4 is a slot position, not a timestamp: it resolves to slot 3, whose date comes back
    // as the x value.
    const auto data = buildContextMenuDataAtHighlightX(fiveSlots(), std::nullopt, 3.4);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->xValue, Json(static_cast<std::int64_t>(firstDayMs + 3 * dayMs)));
    ASSERT_EQ(data->rows.size(), 2U);
    EXPECT_EQ(data->rows[0]["bars"], 3);
    EXPECT_EQ(data->rows[1]["line"], 3);
    // 9.0 lies past the last slot, 4, and still resolves to it.
    const auto last = buildContextMenuDataAtHighlightX(fiveSlots(), std::nullopt, 9.0);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->rows.size(), 1U) << "the line has no row on the last day";
}

TEST(ChartContextMenuDataTest, NothingWithoutAHoverOrRows)
{
    EXPECT_FALSE(buildContextMenuDataAtHighlightX(fiveSlots(), std::nullopt, std::nullopt));
    BasicGraphPreparation notReindexed = fiveSlots();
    // Slots and rows stay filled, so clearing this flag is what leaves the lookup empty-handed.
    notReindexed.barsReindexed = false;
    EXPECT_FALSE(buildContextMenuDataAtHighlightX(notReindexed, std::nullopt, 3.4));
    EXPECT_FALSE(buildContextMenuDataAtHighlightX(BasicGraphPreparation{}, std::nullopt, 1.0));
}

} // namespace
} // namespace tavrolo::chart_core
