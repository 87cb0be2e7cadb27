/*
 * Pins down the editor's layout and preview rules and the catalogue of widget types, without
 * building a window. Most tests call a plain function with values on both sides of a limit and
 * compare the result. The catalogue tests cover which views are offered, their display names, and
 * the data and presentation a new widget of a view starts with.
 */
#include "screens/home/widget_add/widget_editor_rules.h"

#include "screens/home/widget_add/widget_type_catalog.h"

#include <gtest/gtest.h>

namespace tavrolo::home_widget_add {
namespace {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

// The upper limits are inclusive: 800 is still narrow and 801 wide, 1200 is still wide and 1201
// extra wide. Width 0, as before a first layout, must give a mode too.
TEST(WidgetEditorRulesTest, ContentWidthChoosesTheLayoutMode)
{
    const std::pair<int, LayoutMode> cases[] = {{0, LayoutMode::Narrow},
                                                {800, LayoutMode::Narrow},
                                                {801, LayoutMode::Wide},
                                                {1200, LayoutMode::Wide},
                                                {1201, LayoutMode::ExtraWide}};
    for (const auto &[width, mode] : cases) {
        SCOPED_TRACE(width);
        EXPECT_EQ(layoutModeForWidth(width), mode);
    }
}

// Here the limit belongs to the upper side: 820 splits and 819 does not. The table at 1400 shows
// that width alone is not enough.
TEST(WidgetEditorRulesTest, OnlyAGraphInAWideEnoughColumnSplitsItsEditor)
{
    EXPECT_FALSE(shouldSplitChartMetrics(WidgetView::Chart, 819));
    EXPECT_TRUE(shouldSplitChartMetrics(WidgetView::Chart, 820));
    EXPECT_FALSE(shouldSplitChartMetrics(WidgetView::Table, 1400));
}

// Builds a spec of the given view whose query asks for these metrics, replacing the data the view
// would start with. An empty string stands for a metric row not yet filled in. The entries share
// the key "k", so the cases differ in metric names alone.
TavroloWidgetSpecV2 withQuery(WidgetView view, std::vector<QString> metrics)
{
    widget_spec::MetricsQueryData data;
    for (QString &metric : metrics)
        data.metrics.push_back({.key = QStringLiteral("k"), .metric = std::move(metric)});
    return specOfView(newWidgetSpec(QStringLiteral("w"), {}, {}), view, {})
        .copyWith({.data = data});
}

TEST(WidgetEditorRulesTest, ThePreviewWaitsForAMetricThenForItsControllers)
{
    struct Case
    {
        const char *name;
        TavroloWidgetSpecV2 spec;
        bool controller, buttons;
        PreviewContent shown;
    };

    // The metric question comes before the controller question: a graph without a named metric
    // awaits one even with controller and buttons ready, and a progress bar does so with neither.
    // One named metric among blank ones is enough. After that a graph also needs its buttons, or a
    // spinner shows. The calendar has no metrics either, yet gets the spinner, so it does not wait
    // for one; a note needs nothing and shows its tile.
    const Case cases[] = {
        {"graph without metrics",
         withQuery(WidgetView::Chart, {}),
         true,
         true,
         PreviewContent::AwaitingMetric},
        {"graph with blank metrics",
         withQuery(WidgetView::Chart, {{}, {}}),
         true,
         true,
         PreviewContent::AwaitingMetric},
        {"graph with a metric",
         withQuery(WidgetView::Chart, {{}, QStringLiteral("hr")}),
         true,
         true,
         PreviewContent::Tile},
        {"graph without buttons",
         withQuery(WidgetView::Chart, {QStringLiteral("hr")}),
         true,
         false,
         PreviewContent::Spinner},
        {"progress bar waits",
         withQuery(WidgetView::ProgressBar, {}),
         false,
         false,
         PreviewContent::AwaitingMetric},
        {"calendar without controller",
         withQuery(WidgetView::ProgressCalendar, {}),
         false,
         false,
         PreviewContent::Spinner},
        {"note needs none",
         specOfView(newWidgetSpec(QStringLiteral("w"), {}, {}), WidgetView::Note, {}),
         false,
         false,
         PreviewContent::Tile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(previewContent(c.spec, c.controller, c.buttons), c.shown);
    }
}

TEST(WidgetEditorRulesTest, TheHighlightGrowsWithItsAnimation)
{
    EXPECT_EQ(previewHighlightAt(0.0), PreviewHighlight{});
    const PreviewHighlight full = previewHighlightAt(1.0);
    EXPECT_DOUBLE_EQ(full.borderOpacity, 0.3);
    EXPECT_DOUBLE_EQ(full.glowOpacity, 0.15);
    EXPECT_DOUBLE_EQ(full.blurRadius, 10.0);
    EXPECT_DOUBLE_EQ(full.spread, 2.0);
    EXPECT_DOUBLE_EQ(full.scale, 1.02);
    // Growth is shared between both sides: 400 × 1.02 = 408 moves the left edge by -4, and 200 ×
    // 1.02 = 204 moves the top by -2, so the centre stays at (200, 100).
    EXPECT_EQ(scaledAboutCentre(QRect(0, 0, 400, 200), full.scale), QRect(-4, -2, 408, 204));
}

TEST(WidgetEditorRulesTest, PreviewBoxesAndTheDialogFitTheirSpace)
{
    // Height 300 gives 140, 900 gives 260, and 469 lands between them at 200.
    EXPECT_EQ(narrowChatPreviewHeight(300), 140);
    EXPECT_EQ(narrowChatPreviewHeight(469), 200);
    EXPECT_EQ(narrowChatPreviewHeight(900), 260);
    EXPECT_EQ(narrowPreviewHeight(false, 700), 420);
    EXPECT_EQ(narrowPreviewHeight(true, 800), 200);
    // The dialog takes 1200 of 1500 in width and 900 of 1000 in height, centred: (1500 - 1200) / 2
    // = 150 and (1000 - 900) / 2 = 50.
    EXPECT_EQ(addEditDialogPlacement(QSize(1500, 1000)), QRect(150, 50, 1200, 900));
    // Small windows keep 32 px around the dialog.
    EXPECT_EQ(addEditDialogPlacement(QSize(300, 400)), QRect(32, 32, 236, 336));
}

// The selector's list is shorter than the enum: the two training session views exist but must not
// be offered. Adding a view to the selector means changing the count here.
TEST(WidgetTypeCatalogTest, TheSelectorOffersFourteenViewsInTheirOrder)
{
    const auto &views = offeredWidgetViews();
    ASSERT_EQ(views.size(), 14u);
    EXPECT_EQ(views.front(), WidgetView::Chart);
    EXPECT_EQ(views.back(), WidgetView::Readiness);
    EXPECT_EQ(std::ranges::count(views, WidgetView::TrainingSessionSamples), 0);
    EXPECT_EQ(std::ranges::count(views, WidgetView::TrainingSessionTemplate), 0);
    EXPECT_EQ(widgetTypeDisplayName(WidgetView::StatCard), QStringLiteral("Query value"));
    EXPECT_EQ(widgetTypeDisplayName(WidgetView::Table), QStringLiteral("Data table"));
}

TEST(WidgetTypeCatalogTest, EachViewStartsFromItsOwnDataAndPresentation)
{
    // Runs over the whole enum, not just the offered views, so a newly added view without a
    // presentation of its own fails here.
    for (const WidgetView view : widget_spec::enumValues<WidgetView>()) {
        SCOPED_TRACE(static_cast<int>(view));
        EXPECT_EQ(defaultWidgetPresentation(view).view(), view);
    }
    const widget_spec::WidgetData map = defaultWidgetData(WidgetView::SessionMap);
    // as() gives null when the data holds another kind, so the pointer is checked before it is
    // read. Map and sleep widgets share one kind of data and differ in their source.
    ASSERT_NE(map.as<widget_spec::EntitySelectionData>(), nullptr);
    EXPECT_EQ(map.as<widget_spec::EntitySelectionData>()->source,
              QStringLiteral("trainingSessions"));
    const widget_spec::WidgetData sleep = defaultWidgetData(WidgetView::RecentSleep);
    ASSERT_NE(sleep.as<widget_spec::EntitySelectionData>(), nullptr);
    EXPECT_EQ(sleep.as<widget_spec::EntitySelectionData>()->source,
              QStringLiteral("sleepSessions"));
    const widget_spec::WidgetData table = defaultWidgetData(WidgetView::Table);
    ASSERT_NE(table.as<widget_spec::MetricsQueryData>(), nullptr);
    EXPECT_EQ(table.as<widget_spec::MetricsQueryData>()->dataset, QStringLiteral("training"));
    EXPECT_EQ(defaultWidgetPresentation(WidgetView::Table)
                  .as<widget_spec::TablePresentation>()
                  ->columns.size(),
              5u);
    EXPECT_NE(defaultWidgetData(WidgetView::Note).as<widget_spec::StaticContentData>(), nullptr);
    // A chart starts from plain default query data, whereas a table already names its dataset and
    // brings five columns.
    EXPECT_EQ(defaultWidgetData(WidgetView::Chart),
              widget_spec::WidgetData(widget_spec::MetricsQueryData{}));
}

} // namespace
} // namespace tavrolo::home_widget_add
