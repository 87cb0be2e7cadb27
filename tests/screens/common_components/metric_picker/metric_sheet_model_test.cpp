/*
 * Checks the state behind the picker sheet without any widgets: which metrics remain for a search
 * text, whether recents are shown, and which empty message applies. The raw text decides about
 * recents, while the trimmed text decides the empty message.
 */
#include "screens/common_components/metric_picker/metric_sheet_model.h"

#include "picker_fixtures.h"

#include <gtest/gtest.h>

namespace tavrolo::metric_picker {
namespace {

// The recents and the selected metric are fixed, so the tests differ in the items and the starting
// query alone.
MetricSheetInputs sheetInputs(std::vector<TavroloQuerableMetric> items, QString query)
{
    return {QStringLiteral("Metric"),
            std::move(items),
            {pickerMetric("training.distance"), pickerMetric("sleep.hr_average")},
            pickerMetric("sleep.hr_average"),
            std::move(query),
            MetricPickerTexts::of(l10n::Language::English)};
}

TEST(MetricSheetModelTest, StartsWithTheDropdownQueryRankedAndWithoutRecents)
{
    MetricSheetModel sheet(sheetInputs(pickerFixtureMetrics(), QStringLiteral("hr")));
    EXPECT_EQ(sheet.searchText(), QStringLiteral("hr"));
    EXPECT_FALSE(sheet.showsRecent());
    // All four matches have the same rank, so they come out in order of variable.
    EXPECT_EQ(variablesOf(sheet.filteredItems()),
              (QStringList{"activity.daily_hr_average",
                           "sleep.hr_average",
                           "sleep.hrv_average",
                           "training.hr_average"}));
}

TEST(MetricSheetModelTest, EmptyTextShowsRecentsAndEveryMetricByVariable)
{
    MetricSheetModel sheet(sheetInputs(pickerFixtureMetrics(), QString()));
    EXPECT_TRUE(sheet.showsRecent());
    EXPECT_EQ(sheet.filteredItems().size(), pickerFixtureMetrics().size());
    EXPECT_EQ(sheet.filteredItems().front().variable, QStringLiteral("activity.daily_hr_average"));
    EXPECT_TRUE(sheet.isSelected(pickerMetric("sleep.hr_average")));
    // A single space filters nothing out, yet it counts as typed text and hides the recents.
    sheet.setSearchText(QStringLiteral(" "));
    EXPECT_FALSE(sheet.showsRecent());
    EXPECT_EQ(sheet.filteredItems().size(), pickerFixtureMetrics().size());
}

TEST(MetricSheetModelTest, EmptyStatesFollowTheTrimmedSearchText)
{
    // The space trims to nothing, so the message is about missing metrics and not about a failed
    // search.
    MetricSheetModel empty(sheetInputs({}, QStringLiteral(" ")));
    EXPECT_EQ(empty.emptyState().title, QStringLiteral("No queryable metrics available yet"));
    MetricSheetModel noMatch(sheetInputs(pickerFixtureMetrics(), QStringLiteral("zzz")));
    EXPECT_TRUE(noMatch.filteredItems().empty());
    EXPECT_EQ(noMatch.emptyState().title, QStringLiteral("No metrics match your search"));
}

} // namespace
} // namespace tavrolo::metric_picker
