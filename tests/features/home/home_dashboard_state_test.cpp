/*
 * Covers the objects between the home page controller and its widgets: the notifier of a single
 * tile, the notifier that mirrors the layout state, and the actions that tiles trigger. The tile
 * notifier is tested alone, the other two over a controller started by the shared fixture. State
 * flows from the controller's values through the notifiers as signals, while actions flow back to
 * the controller or out to callbacks that the page supplies.
 */
#include "features/home/home_dashboard_actions.h"
#include "features/home/home_dashboard_layout_notifier.h"
#include "features/home/widget_tile_notifier.h"
#include "home_controller_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using dashboard::Dashboard;
using testing::HomePageControllerTest;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetLayout;

// The id doubles as the title, and the tile's size keeps its default.
TavroloWidgetSpecV2 widgetAt(const char *id, int x, int y)
{
    return TavroloWidgetSpecV2{}.copyWith({.id = QString::fromLatin1(id),
                                           .title = QString::fromLatin1(id),
                                           .layout = WidgetLayout{.x = x, .y = y}});
}

TEST(WidgetTileNotifier, NotifiesOnlyWhenTheDefinitionDiffersByValue)
{
    WidgetTileNotifier tile(widgetAt("a", 0, 0));
    QSignalSpy changes(&tile, &WidgetTileNotifier::changed);
    // A separately built but equal spec must stay silent; otherwise a rebuild of the dashboard
    // would signal tiles that did not change.
    tile.updateWidget(widgetAt("a", 0, 0));
    EXPECT_EQ(changes.count(), 0);
    tile.updateWidget(widgetAt("a", 1, 0));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(tile.spec().layout().x, 1);
}

using HomeDashboardStateTest = HomePageControllerTest;

TEST_F(HomeDashboardStateTest, TheLayoutNotifierMirrorsTheControllerUntilDisposed)
{
    repository->rows = {testing::stored("A", "a")};
    auto &home = start();
    // The notifier takes its first state from the controller, so the dashboards have to be loaded
    // by now.
    HomeDashboardLayoutNotifier layout(home);
    QSignalSpy changes(&layout, &HomeDashboardLayoutNotifier::changed);
    EXPECT_EQ(layout.dashboard()->name, QStringLiteral("A"));

    home.isEditing.set(true);
    home.emptyLaneIndices.set({2});
    home.emptySectionIndices.set({{1, {0, 3}}});
    // One signal for each of the three values set above.
    EXPECT_EQ(changes.count(), 3);
    EXPECT_TRUE(layout.isEditing());
    EXPECT_EQ(layout.emptyLaneIndices(), (std::set<int>{2}));
    EXPECT_EQ(layout.emptySectionIndices().at(1), (std::set<int>{0, 3}));

    // After dispose() the notifier keeps the last state it mirrored: the controller leaves edit
    // mode, but the count stays 3 and isEditing() stays true.
    layout.dispose();
    home.isEditing.set(false);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_TRUE(layout.isEditing());
}

TEST_F(HomeDashboardStateTest, ActionsReachTheControllerAndThePage)
{
    Dashboard row = testing::stored("A", "a");
    row.widgets = {widgetAt("w1", 2, 1), widgetAt("w2", 0, 0)};
    repository->rows = {row};
    auto &home = start();
    QStringList page;
    std::optional<CopyWithAdditionsChatController::Inputs> copyChat;
    std::optional<AnchorDistances> copyAnchor;
    // The callbacks capture the locals above by reference, so those have to outlive the actions.
    const auto actions = HomeDashboardActions::make(
        registry.find<HomePageController>(),
        {.openWidgetEditor =
             [&](const TavroloWidgetSpecV2 &widget, const QString &dashboardName) {
                 page << QStringLiteral("edit ") + widget.id() + QStringLiteral(" on ")
                             + dashboardName;
             },
         .openAddWidgetDialog =
             [&](int lane, int section, bool atTop) {
                 page << QStringLiteral("add %1 %2 %3").arg(lane).arg(section).arg(atTop);
             },
         .showCopyChat =
             [&](CopyWithAdditionsChatController::Inputs inputs,
                 std::optional<AnchorDistances> anchor) {
                 copyChat = std::move(inputs);
                 copyAnchor = anchor;
             }});

    actions.onEditWidget(widgetAt("w1", 2, 1));
    actions.onAddWidget(1, 2, true);
    // The test never sets edit mode itself; it is on as a result of the two actions.
    EXPECT_TRUE(home.isEditing.value());
    // The dashboard name comes from the controller's selection, not from the caller, and the flag
    // true is formatted as 1.
    EXPECT_EQ(page, (QStringList{QStringLiteral("edit w1 on A"), QStringLiteral("add 1 2 1")}));

    actions.onCopyWithAdditionsAt(widgetAt("w1", 2, 1), {10, 20, 30, 40});
    ASSERT_TRUE(copyChat);
    // The copy is aimed at the cell of its source: lane 2 is the widget's x and section 1 its y.
    EXPECT_EQ(copyChat->laneIndex, 2);
    EXPECT_EQ(copyChat->sectionIndex, 1);
    EXPECT_EQ(copyAnchor->top, 20);

    // An unknown id removes nothing, so only w2 goes.
    actions.onRemoveWidget(QStringLiteral("missing"));
    actions.onRemoveWidget(QStringLiteral("w2"));
    // The removal is not awaited, so pending events have to run before the widgets are read.
    settle();
    ASSERT_EQ(home.currentDashboardWidgets().size(), 1U);
    EXPECT_EQ(home.currentDashboardWidgets()[0].id(), QStringLiteral("w1"));
}

} // namespace
} // namespace tavrolo::home
