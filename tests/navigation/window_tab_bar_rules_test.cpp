/*
 * Checks the functions that decide how a window tab looks, how tall the bar is, how wide a tab is
 * and which tab lies under a point. Each test walks a table of cases, and SCOPED_TRACE adds the
 * case's name or input to a failure message. No widget is created: plain values go in and the
 * result is compared with the table.
 */
#include "navigation/window_tab_bar_rules.h"

#include <gtest/gtest.h>

namespace tavrolo::navigation::window_tab_bar {
namespace {

TEST(WindowTabBarRulesTest, TheTabLookFollowsItsStateAndTheLastActiveWindow)
{
    struct Case
    {
        const char *name;
        WindowTabType type;
        bool isActive;
        // Matters for hidden tabs: the hidden case whose activeId equals the tab's own id gives
        // hiddenLastActive, while another id or no id gives plain hidden.
        std::optional<QString> activeId;
        TabLook expected;
        const char *tooltip;
    };

    const QString id = QStringLiteral("window_1");
    for (const Case &c : {
             Case{"top-most", WindowTabType::active, true, id, TabLook::active, "Visible (active)"},
             Case{"visible below",
                  WindowTabType::active,
                  false,
                  QStringLiteral("window_2"),
                  TabLook::visible,
                  "Visible"},
             Case{"hidden, last active",
                  WindowTabType::hidden,
                  false,
                  id,
                  TabLook::hiddenLastActive,
                  "Hidden"},
             Case{"hidden",
                  WindowTabType::hidden,
                  false,
                  QStringLiteral("window_2"),
                  TabLook::hidden,
                  "Hidden"},
             Case{"hidden, none active",
                  WindowTabType::hidden,
                  false,
                  std::nullopt,
                  TabLook::hidden,
                  "Hidden"},
         }) {
        SCOPED_TRACE(c.name);
        WindowTab tab;
        tab.id = id;
        tab.type = c.type;
        tab.isActive = c.isActive;
        const TabLook look = tabLook(tab, c.activeId);
        EXPECT_EQ(look, c.expected);
        EXPECT_EQ(tabTooltip(look), QString::fromUtf8(c.tooltip));
    }
}

TEST(WindowTabBarRulesTest, TheBarTakesNoHeightWithoutWindowsOrOnMobileSizes)
{
    struct Case
    {
        double width;
        bool hasTabs;
        double expected;
    };

    // The width limit is inclusive: 850 still gets the 28 high bar and 849 gets none.
    for (const Case &c :
         {Case{1280, true, 28}, Case{1280, false, 0}, Case{849, true, 0}, Case{850, true, 28}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(barHeightFor(c.width, c.hasTabs), c.expected);
    }
}

TEST(WindowTabBarRulesTest, TabsAreBetweenAHundredAndTwoHundredTwentyWide)
{
    struct Case
    {
        double title;
        double expected;
    };

    // A tab is its title plus 24, held between 100 and 220: 10 + 24 = 34 is raised to 100, 100 +
    // 24 = 124 stands, and 900 + 24 is cut to 220.
    for (const Case &c : {Case{10, 100}, Case{100, 124}, Case{196, 220}, Case{900, 220}}) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(tabWidth(c.title), c.expected);
    }
}

TEST(WindowTabBarRulesTest, HitTestsFollowTheScrolledRow)
{
    struct Case
    {
        double x;
        double scroll;
        std::optional<int> expected;
    };

    // Unscrolled, the tabs start at 0, 100 and 320, and the row ends at 470. A start belongs to
    // its own tab, so 100 hits tab 1 and 470 hits nothing. The scroll is added to x: 0 + 120 lands
    // in tab 1.
    const std::vector<double> widths{100, 220, 150};
    for (const Case &c : {Case{0, 0, 0},
                          Case{99.5, 0, 0},
                          Case{100, 0, 1},
                          Case{400, 0, 2},
                          Case{470, 0, std::nullopt},
                          Case{0, 120, 1},
                          Case{-1, 0, std::nullopt}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(tabAt(widths, c.x, c.scroll), c.expected);
    }
}

} // namespace
} // namespace tavrolo::navigation::window_tab_bar
