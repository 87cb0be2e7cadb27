/*
 * Pins the fixed tables of the navigation: the order of the pages, the mapping between tabs and
 * page indices, and the labels of the destination trees. The agent chat depends on the AI features
 * and is last in the page list but second among the tabs, so turning it off shifts the later tabs
 * while the page indices stay the same.
 */
#include "navigation/pages.h"

#include "navigation/destinations.h"
#include "support/texts_of.h"

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

// Reads one level of the tree; children need a call of their own.
QStringList labels(const std::vector<TavroloDestination> &tree)
{
    return tavrolo::testing::textsOf(tree, &TavroloDestination::label);
}

TEST(PagesTest, ThePageListHoldsTheAgentChatOnlyWithTheAiFeatures)
{
    EXPECT_EQ(pageList(false).size(), 12u);
    EXPECT_EQ(pageList(true).size(), 13u);
    EXPECT_EQ(pageList(true)[12], Page::agentChat);
    EXPECT_EQ(pageTitles(Page::integrations).mobileFinnish, QStringLiteral("Integraatiot"));
    EXPECT_EQ(pageTitles(Page::settings).mobileFinnish, QStringLiteral("Asetukset"));
    EXPECT_EQ(pageTitles(Page::sleepExplorer).mobileEnglish, QStringLiteral("Tavrolo"));
}

TEST(PagesTest, TabsMapToPagesAndBack)
{
    struct Case
    {
        bool ai;
        int tab;
        std::optional<int> page;
    };

    // Without the AI features the tabs after Home move down by one: page 6 is tab 2 with them and
    // tab 1 without. Tabs outside the range give nullopt, not a nearest page.
    for (const Case &c : {Case{true, 0, 0},
                          Case{true, 1, 12},
                          Case{true, 2, 6},
                          Case{true, 3, 7},
                          Case{true, 4, std::nullopt},
                          Case{false, 0, 0},
                          Case{false, 1, 6},
                          Case{false, 2, 7},
                          Case{false, 3, std::nullopt},
                          Case{false, -1, std::nullopt}}) {
        SCOPED_TRACE(QStringLiteral("ai %1 tab %2").arg(c.ai).arg(c.tab).toStdString());
        EXPECT_EQ(pageIndexForTab(c.tab, c.ai), c.page);
        // The way back is checked only where the tab has a page.
        if (c.page) {
            EXPECT_EQ(tabForPageIndex(*c.page, c.ai), c.tab);
        }
    }
    // Pages under the first tab highlight it.
    EXPECT_EQ(tabForPageIndex(3, true), 0);
    // Without the AI features index 12 has no tab, so it falls back to the first; with them it is
    // tab 1.
    EXPECT_EQ(tabForPageIndex(12, false), 0);
}

TEST(PagesTest, RequiredPagesNameTheirIndexAndText)
{
    // `any` names no particular page, so it has no index.
    EXPECT_EQ(pageIndexOf(RequiredPage::any), std::nullopt);
    EXPECT_EQ(pageIndexOf(RequiredPage::sessions), 1);
    EXPECT_EQ(pageIndexOf(RequiredPage::planning), 5);
    EXPECT_EQ(pageIndexOf(RequiredPage::integrations), 6);
    EXPECT_EQ(pageIndexOf(RequiredPage::settings), 7);
    EXPECT_EQ(toString(RequiredPage::settings), QStringLiteral("RequiredPage.settings"));
}

TEST(DestinationsTest, TheTreesOfTheSidebarAndTheTabs)
{
    EXPECT_EQ(labels(destinations()),
              QStringList({"Home", "Explore", "Planning", "Integrations", "Settings"}));
    // The desktop tree leaves out Settings, which the full tree has as its last entry.
    EXPECT_EQ(labels(desktopDestinations()),
              QStringList({"Home", "Explore", "Planning", "Integrations"}));
    EXPECT_EQ(labels(desktopDestinations()[1].children),
              QStringList({"Sessions", "Sleep", "Metrics", "My Routes"}));
    EXPECT_EQ(labels(destinations().back().children),
              QStringList({"General", "AI", "Custom Metrics", "Tags", "Custom Scripts"}));
    EXPECT_EQ(destinations()[0].icon.codePoint, 0xE0F5);
    EXPECT_EQ(labels(mobileDestinations(true)),
              QStringList({"Home", "Tavrolo AI", "Integrations", "Settings"}));
    EXPECT_EQ(labels(mobileDestinations(false)), QStringList({"Home", "Integrations", "Settings"}));
}

} // namespace
} // namespace tavrolo::navigation
