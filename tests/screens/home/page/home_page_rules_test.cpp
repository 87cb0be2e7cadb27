/*
 * Checks the decisions behind the home page on hand-made specs, without opening a page: the
 * dashboard area, the docked composer, phone tile heights and the lane menu. placed() and
 * dashboardOf() build the inputs, and most tests compare plain return values. The menu tests go
 * through the LaneMenu helper, which builds the entries with recording actions; a test taps an
 * entry and then reads what its action was given.
 */
#include "screens/home/page/home_page_rules.h"

#include "core/widget_spec/chart_presentation.h"
#include "core/widget_spec/widget_presentation.h"
#include "screens/home/page/lane_menu.h"
#include "screens/home/page/mobile_widget_frame.h"
#include "support/texts_of.h"

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using dashboard::Dashboard;
using dashboard::DashboardLayoutType;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

// In a lane dashboard x is the lane, y the section and z the place within the section. The id
// doubles as the title, and the height keeps its default.
TavroloWidgetSpecV2 placed(const char *id, int x, int y, int z, int width = 2)
{
    return TavroloWidgetSpecV2{}
        .copyWith({.id = QString::fromLatin1(id), .title = QString::fromLatin1(id)})
        .copyWithLayout([=](widget_spec::WidgetLayout &layout) {
            layout.x = x;
            layout.y = y;
            layout.z = z;
            layout.width = width;
        });
}

Dashboard dashboardOf(DashboardLayoutType type, std::vector<TavroloWidgetSpecV2> widgets)
{
    Dashboard dashboard;
    dashboard.name = QStringLiteral("d");
    dashboard.layoutType = type;
    dashboard.widgets = std::move(widgets);
    return dashboard;
}

TEST(HomePageRules, TheAreaFollowsTheWindowAndTheLayout)
{
    const auto grid = dashboardOf(DashboardLayoutType::Grid, {});
    const auto lane = dashboardOf(DashboardLayoutType::Lane, {});
    // The phone list wins over everything else, even when there is no dashboard yet; on a desktop
    // window a missing dashboard means the spinner.
    EXPECT_EQ(dashboardAreaFor(true, std::nullopt), DashboardArea::PhoneList);
    EXPECT_EQ(dashboardAreaFor(true, lane), DashboardArea::PhoneList);
    EXPECT_EQ(dashboardAreaFor(false, std::nullopt), DashboardArea::Spinner);
    EXPECT_EQ(dashboardAreaFor(false, lane), DashboardArea::Lanes);
    EXPECT_EQ(dashboardAreaFor(false, grid), DashboardArea::Grid);
}

TEST(HomePageRules, TheComposerDocksOnlyAtTheBottomOfADesktopDashboardWithWidgets)
{
    // One row of inputs with the expected answer in docked.
    struct Case
    {
        bool isMobile;
        AiComposerPosition position;
        int widgets;
        bool docked;
    };

    // Only the first row docks. The others each break one condition: no widgets, a phone, or a
    // composer that sits at the side.
    for (const Case c : {Case{false, AiComposerPosition::Bottom, 1, true},
                         Case{false, AiComposerPosition::Bottom, 0, false},
                         Case{true, AiComposerPosition::Bottom, 3, false},
                         Case{false, AiComposerPosition::SideSplit, 3, false},
                         Case{false, AiComposerPosition::SideOverlay, 3, false}})
        EXPECT_EQ(showsDockedComposer(c.isMobile, c.position, c.widgets), c.docked)
            << static_cast<int>(c.position) << " " << c.widgets;

    // The bottom inset equals the composer height only with the first flag set and the second
    // clear; otherwise 120 becomes 0.
    EXPECT_EQ(dashboardBottomInset(true, false, 120), 120);
    EXPECT_EQ(dashboardBottomInset(true, true, 120), 0) << "the copy chat is open";
    EXPECT_EQ(dashboardBottomInset(false, false, 120), 0);
    // A new height counts from a difference of 0.5 on, up or down: 120.4 is ignored, while 120.5
    // and 119.5 are taken. Halves are exact in binary, so the limit can be tested directly.
    EXPECT_FALSE(takesMeasuredHeight(120, 120.4));
    EXPECT_TRUE(takesMeasuredHeight(120, 120.5));
    EXPECT_TRUE(takesMeasuredHeight(120, 119.5));
}

TEST(HomePageRules, TheDockedComposerCreatesIntoTheFirstLaneSection)
{
    // The lowest lane wins, not the first widget in the list: "a" comes first but sits in lane 2,
    // so the target is lane 1, section 3, where "b" and "c" are.
    const auto lanes =
        dashboardOf(DashboardLayoutType::Lane,
                    {placed("a", 2, 0, 0), placed("b", 1, 3, 1), placed("c", 1, 3, 0)});
    EXPECT_EQ(dockedComposerTarget(lanes), std::make_pair(1, 3));
    // Grid coordinates are not lanes: a widget at 4, 5 still gives 0, 0, the same answer as for an
    // empty lane dashboard or none.
    const auto grid = dashboardOf(DashboardLayoutType::Grid, {placed("a", 4, 5, 0)});
    EXPECT_EQ(dockedComposerTarget(grid), std::make_pair(0, 0));
    EXPECT_EQ(dockedComposerTarget(dashboardOf(DashboardLayoutType::Lane, {})),
              std::make_pair(0, 0));
    EXPECT_EQ(dockedComposerTarget(std::nullopt), std::make_pair(0, 0));
    // The lane comes first in the key, then the section; swapping them would name another place.
    EXPECT_EQ(creatorKey(1, 3), QStringLiteral("lane_1_section_3"));
}

TEST(HomePageRules, AttachingOpensTheSplitPanelFromTheBottomAndKeepsAnOpenOne)
{
    // Only the bottom position changes. A panel that is already open keeps its kind, so an overlay
    // does not turn into a split.
    EXPECT_EQ(positionAfterAttach(AiComposerPosition::Bottom), AiComposerPosition::SideSplit);
    EXPECT_EQ(positionAfterAttach(AiComposerPosition::SideSplit), AiComposerPosition::SideSplit);
    EXPECT_EQ(positionAfterAttach(AiComposerPosition::SideOverlay),
              AiComposerPosition::SideOverlay);
}

TEST(MobileWidgetFrame, PresetsReadAndStoreTheSmallScreenHeight)
{
    struct Case
    {
        // Empty when the widget has no small-screen height stored, which reads as Normal.
        std::optional<int> height;
        MobileResizePreset preset;
    };

    // The bands are up to 2 for Compact, 3 and 4 for Normal, and 5 or more for Tall. In a failure
    // message -1 stands for the missing height.
    for (const Case c : {Case{std::nullopt, MobileResizePreset::Normal},
                         Case{1, MobileResizePreset::Compact},
                         Case{2, MobileResizePreset::Compact},
                         Case{3, MobileResizePreset::Normal},
                         Case{4, MobileResizePreset::Normal},
                         Case{5, MobileResizePreset::Tall},
                         Case{9, MobileResizePreset::Tall}})
        EXPECT_EQ(mobilePresetFromHeight(c.height), c.preset) << c.height.value_or(-1);
    // Each stored height lies inside its own band, so a preset survives being saved and read:
    // Normal stores 4, and 4 reads as Normal.
    EXPECT_EQ(smallScreenHeightOf(MobileResizePreset::Compact), 2);
    EXPECT_EQ(smallScreenHeightOf(MobileResizePreset::Normal), 4);
    EXPECT_EQ(smallScreenHeightOf(MobileResizePreset::Tall), 6);
}

TEST(MobileWidgetFrame, OnlyViewsWithPresetsResizeAndALegendMakesAChartTaller)
{
    EXPECT_TRUE(supportsMobileResize(WidgetView::Chart));
    EXPECT_TRUE(supportsMobileResize(WidgetView::Table));
    EXPECT_FALSE(supportsMobileResize(WidgetView::StatCard));
    EXPECT_FALSE(supportsMobileResize(WidgetView::Note));

    // These are the heights the three presets store, so the legend is checked at each size a user
    // can pick.
    for (const int height : {2, 4, 6}) {
        // Both charts differ in showLegend alone, so a gap between their minimum heights can only
        // come from the legend.
        const auto chart = [height](bool legend) {
            widget_spec::ChartPresentation presentation;
            presentation.showLegend = legend;
            return TavroloWidgetSpecV2{}
                .copyWith({.id = QStringLiteral("c"), .presentation = presentation})
                .copyWithLayout(
                    [height](widget_spec::WidgetLayout &l) { l.smallScreenHeight = height; });
        };
        EXPECT_GT(mobileFrameHeight(chart(true), 400).min, mobileFrameHeight(chart(false), 400).min)
            << height;
    }
    const auto table = TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("t"), .presentation = widget_spec::TablePresentation{}});
    // No small-screen height is set on the table or the stat card, so these are the default
    // limits.
    EXPECT_EQ(mobileFrameHeight(table, 400).min, 280);
    const auto stat = TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("s"), .presentation = widget_spec::StatCardPresentation{}});
    EXPECT_EQ(mobileFrameHeight(stat, 400).min, 96);
    EXPECT_EQ(mobileFrameHeight(stat, 400).max, 180);
}

/// The lane menu of widget with the actions recording what they were given.
struct LaneMenu
{
    // Builds the menu for lane 1, section 2, with current as the dashboard's widgets and widget as
    // the copy the menu was opened on. The actions write into this object, so it has to outlive
    // the returned items.
    std::vector<dashboard_cards::DashboardActionButtonMenuItem>
    of(const TavroloWidgetSpecV2 &widget, bool isEditing)
    {
        return buildLaneMenuItems(current,
                                  widget,
                                  isEditing,
                                  1,
                                  2,
                                  kit::Brightness::Light,
                                  {.refresh = [this](const auto &w) { refreshed = w; },
                                   .copyAndDescribe =
                                       [this](const auto &w, int lane, int section) {
                                           copied = w;
                                           place = {lane, section};
                                       },
                                   .modify = [this](const auto &w) { modified = w; },
                                   .remove = [this](const QString &id) { removed = id; }});
    }

    static QStringList ids(const std::vector<dashboard_cards::DashboardActionButtonMenuItem> &items)
    {
        return tavrolo::testing::textsOf(items,
                                         &dashboard_cards::DashboardActionButtonMenuItem::id);
    }

    static const dashboard_cards::DashboardActionButtonMenuItem &
    item(const std::vector<dashboard_cards::DashboardActionButtonMenuItem> &items, const char *id)
    {
        // The id has to be among the items, since the search result is dereferenced directly. The
        // reference points into the vector, so keep that in a variable while using it.
        return *std::find_if(
            items.begin(), items.end(), [id](const auto &i) { return i.id == QLatin1String(id); });
    }

    std::vector<TavroloWidgetSpecV2> current;
    // Empty until the matching action has run, which lets a test tell "not called" from "called
    // with a widget".
    std::optional<TavroloWidgetSpecV2> refreshed, copied, modified;
    std::pair<int, int> place;
    QString removed;
};

TEST(LaneMenu, SevenEntriesOutsideEditModeEightInItWithTheWidthToggleSecondToLast)
{
    LaneMenu menu;
    menu.current = {placed("w", 1, 2, 0, 3)};
    EXPECT_EQ(LaneMenu::ids(menu.of(menu.current[0], false)),
              (QStringList{"refresh",
                           "edit",
                           "fullscreen",
                           "export",
                           "copy",
                           "copy-and-describe-changes",
                           "remove"}));
    const auto editing = menu.of(menu.current[0], true);
    // An assertion rather than an expectation, because indexing entry 6 of a shorter list would
    // read past its end.
    ASSERT_EQ(editing.size(), 8U);
    // Index 6 of 8 entries is the second to last.
    EXPECT_EQ(editing[6].id, QStringLiteral("toggle-size"));
    EXPECT_FALSE(LaneMenu::ids(editing).contains(QStringLiteral("attach-to-ai")));
    EXPECT_TRUE(LaneMenu::item(editing, "remove").isDestructive);
    EXPECT_TRUE(LaneMenu::item(editing, "copy-and-describe-changes").color.has_value());
}

TEST(LaneMenu, TheWidthToggleHalvesWideCardsAndWidensHalfOnes)
{
    struct Case
    {
        int width;
        const char *label;
        int becomes;
    };

    // The switch lies between 2 and 3: widths 3 and 4 shrink to 2, while 1 and 2 grow to 4. A
    // width of 3 therefore does not come back after two taps.
    for (const Case c : {Case{3, "Make half-width", 2},
                         Case{4, "Make half-width", 2},
                         Case{2, "Make full-width", 4},
                         Case{1, "Make full-width", 4}}) {
        LaneMenu menu;
        menu.current = {placed("w", 0, 0, 0, c.width)};
        const auto items = menu.of(menu.current[0], true);
        const auto &toggle = LaneMenu::item(items, "toggle-size");
        EXPECT_EQ(toggle.label, QString::fromLatin1(c.label)) << c.width;
        toggle.onTap();
        // The new width arrives through the modify action; stop here if it was not called, as the
        // next line dereferences the optional.
        ASSERT_TRUE(menu.modified);
        EXPECT_EQ(menu.modified->layout().width, c.becomes) << c.width;
    }
}

TEST(LaneMenu, DataEntriesActOnTheCurrentCopyAndAMissingWidgetHasNoMenu)
{
    LaneMenu menu;
    const auto stale = placed("w", 0, 0, 0);
    // Same id as stale but a newer title, as when a widget is renamed after the menu's copy was
    // taken.
    menu.current = {stale.copyWith({.title = QStringLiteral("Renamed")})};
    // The menu is opened on the stale copy, yet the actions below receive "Renamed", so the
    // entries look the widget up in current by its id.
    const auto items = menu.of(stale, false);
    LaneMenu::item(items, "refresh").onTap();
    LaneMenu::item(items, "copy-and-describe-changes").onTap();
    LaneMenu::item(items, "remove").onTap();
    EXPECT_EQ(menu.refreshed->title(), QStringLiteral("Renamed"));
    EXPECT_EQ(menu.copied->title(), QStringLiteral("Renamed"));
    // The lane and section that of() passed in, handed on unchanged.
    EXPECT_EQ(menu.place, std::make_pair(1, 2));
    EXPECT_EQ(menu.removed, QStringLiteral("w"));

    // No widget in current has this id, so the list is empty, even in edit mode.
    EXPECT_TRUE(menu.of(placed("gone", 0, 0, 0), true).empty());
}

} // namespace
} // namespace tavrolo::home
