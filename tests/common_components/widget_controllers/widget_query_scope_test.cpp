/*
 * Covers how a widget's filters and time range are resolved, edited and turned into dates, and how
 * its data section decides the domain type. Both the spec and its data section can carry a scope.
 * Reading prefers the data section part by part, while applying an edit writes to both places. The
 * two levels hold different values in these tests, so a result shows where it came from.
 */
#include "common_components/widget_controllers/widget_query_scope.h"

#include "common_components/widget_controllers/list_widget_domain_type.h"
#include "support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::widget_controllers {
namespace {

using widget_spec::EntitySelectionData;
using widget_spec::InlineDatasetData;
using widget_spec::MetricsQueryData;
using widget_spec::StaticContentData;
using widget_spec::TavroloFilter;
using widget_spec::TavroloTimeRange;
using widget_spec::TavroloTimeRangeQuickSelection;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetData;

// The name serves as both metric and id, so two filters made from the same name are equal and
// those from different names are not.
TavroloFilter filterOn(const char *metric)
{
    return TavroloFilter{
        .metric = QString::fromUtf8(metric), .values = {"x"}, .id = QString::fromUtf8(metric)};
}

TavroloTimeRange rangeOf(TavroloTimeRangeQuickSelection type)
{
    return TavroloTimeRange{.type = type};
}

const TavroloFilter specFilter = filterOn("training.type");
const TavroloFilter dataFilter = filterOn("integration");
// Seven days on the spec against 365 in the data section, so the two ranges cannot be confused in
// a comparison.
const TavroloTimeRange specRange = rangeOf(TavroloTimeRangeQuickSelection::PastRolling7Days);
const TavroloTimeRange dataRange = rangeOf(TavroloTimeRangeQuickSelection::PastRolling365Days);

// The spec level is always filled in and the data section is the part that varies, so a section
// without a scope has something to fall back on.
TavroloWidgetSpecV2 specWith(WidgetData data)
{
    return TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("w"),
                                           .data = std::move(data),
                                           .timeRange = specRange,
                                           .filters = std::vector{specFilter}});
}

TEST(WidgetQueryScope, TheDataSectionWinsSeparatelyForFiltersAndTimeRange)
{
    struct Case
    {
        const char *name;
        WidgetData data;
        WidgetQueryScope expected;
    };

    // Filters and range are chosen independently. With only its own filters, a query gives
    // `integration` together with the spec's 7 days; with only its own range, it gives
    // `training.type` with 365 days. Sections without a scope use the spec for both.
    const Case cases[] = {
        {"query without own scope", MetricsQueryData{}, {{specFilter}, specRange}},
        {"query with own filters",
         MetricsQueryData{.filters = {dataFilter}},
         {{dataFilter}, specRange}},
        {"query with own range",
         MetricsQueryData{.timeRange = dataRange},
         {{specFilter}, dataRange}},
        {"selection with both",
         EntitySelectionData{.filters = {dataFilter}, .timeRange = dataRange},
         {{dataFilter}, dataRange}},
        {"static content", StaticContentData{}, {{specFilter}, specRange}},
        {"inline dataset", InlineDatasetData{}, {{specFilter}, specRange}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolveWidgetQueryScope(specWith(c.data)), c.expected);
    }
}

TEST(WidgetQueryScope, ApplyingWritesTheGivenPartsIntoBothLevels)
{
    const auto query = specWith(MetricsQueryData{.filters = {dataFilter}, .timeRange = dataRange});
    const TavroloFilter edited = filterOn("training.distance");

    // Only filters are given, so the edit reaches both levels while the ranges stay as they were,
    // still different: 7 days on the spec and 365 in the query.
    const auto filtered = applyWidgetQueryScope(query, {.filters = std::vector{edited}});
    EXPECT_EQ(filtered.filters(), std::vector{edited});
    EXPECT_EQ(filtered.timeRange(), specRange);
    EXPECT_EQ(filtered.data().as<MetricsQueryData>()->filters, std::vector{edited});
    EXPECT_EQ(filtered.data().as<MetricsQueryData>()->timeRange, dataRange);

    // The reverse case: the query's range changes from 365 to 7 days, and the two filter lists
    // keep their separate values.
    const auto ranged = applyWidgetQueryScope(query, {.timeRange = specRange});
    EXPECT_EQ(ranged.filters(), std::vector{specFilter});
    EXPECT_EQ(ranged.data().as<MetricsQueryData>()->filters, std::vector{dataFilter});
    EXPECT_EQ(ranged.data().as<MetricsQueryData>()->timeRange, specRange);

    // A part that is not given means "leave it", not "clear it", so an empty edit returns an equal
    // spec.
    EXPECT_EQ(applyWidgetQueryScope(query, {}), query);

    // Static content has no scope of its own to write to, so the edit lands on the spec alone and
    // the content stays equal.
    const auto note = applyWidgetQueryScope(
        specWith(StaticContentData{}), {.filters = std::vector{edited}, .timeRange = dataRange});
    EXPECT_EQ(note,
              specWith(StaticContentData{})
                  .copyWith({.timeRange = dataRange, .filters = std::vector{edited}}));
}

TEST(WidgetQueryScope, ADynamicRangeResolvesFromItsStartToNow)
{
    const auto now = common::DateTime::fromSecondsSinceEpoch(1741608000, true);
    const auto start = common::DateTime::fromSecondsSinceEpoch(1740787200, true);
    // Fixes the current time for the rest of this test and has to exist before the range is
    // resolved. The end then is exactly `now`, 820800 seconds or nine and a half days after the
    // start.
    tavrolo::testing::ScopedNow scopedNow(now);
    const WidgetQueryScope scope{
        .filters = {},
        .timeRange = {.start = start,
                      .type = TavroloTimeRangeQuickSelection::CustomDynamicFromCurrentDate}};
    const auto range = scope.toDateTimeRange();
    // Compares instants by their microseconds, so a difference in how the two values represent
    // local time or UTC would not matter.
    EXPECT_EQ(range.start.microsecondsSinceEpoch(), start.microsecondsSinceEpoch());
    EXPECT_EQ(range.end.microsecondsSinceEpoch(), now.microsecondsSinceEpoch());
}

TEST(ListWidgetDomainType, SleepOnlyForTheSleepDatasetOrSource)
{
    using metric_query::DomainType;

    struct Case
    {
        const char *name;
        WidgetData data;
        DomainType expected;
    };

    // "Sleep" as a dataset and "sleep" as a source both give the sleep domain, so the capital
    // letter does not matter there. Sections that name neither fall back to training.
    const Case cases[] = {
        {"sleep dataset", MetricsQueryData{.dataset = QStringLiteral("Sleep")}, DomainType::Sleep},
        {"training dataset",
         MetricsQueryData{.dataset = QStringLiteral("training")},
         DomainType::Training},
        {"no dataset", MetricsQueryData{}, DomainType::Training},
        {"sleep selection",
         EntitySelectionData{.source = QStringLiteral("sleep")},
         DomainType::Sleep},
        {"static content", StaticContentData{}, DomainType::Training},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listWidgetDomainTypeFromSpec(specWith(c.data)), c.expected);
    }
}

} // namespace
} // namespace tavrolo::widget_controllers
