/*
 * Pins the pure rules behind the sidebar by feeding them plain values and comparing numbers,
 * without creating a widget. One group maps a destination's label, position and optional sub-item
 * to a page index and back to the destination that holds it. The other group turns an animation
 * value, where 0 is collapsed and 1 is expanded, into a frame and a style, and the style then
 * feeds the row layout. A change to a constant in the rules shows up here as a changed number, so
 * the tables double as the sidebar's measurements.
 */
#include "navigation/sidebar_rules.h"

#include <gtest/gtest.h>

namespace tavrolo::navigation::sidebar {
namespace {

// A known label brings its own first page, to which the sub-item index is added: Explore starts at
// 1, so sub 3 gives 4, and Settings starts at 7, so sub 4 gives 11. An unknown label falls back to
// its position.
TEST(SidebarRulesTest, DestinationsSelectPagesByLabel)
{
    struct Case
    {
        const char *label;
        int position;
        std::optional<int> sub;
        int expected;
    };

    for (const Case &c : {Case{"Home", 0, std::nullopt, 0},
                          Case{"Explore", 1, std::nullopt, 1},
                          Case{"Explore", 1, 1, 2},
                          Case{"Explore", 1, 3, 4},
                          Case{"Planning", 2, std::nullopt, 5},
                          Case{"Integrations", 3, std::nullopt, 6},
                          Case{"Settings", 4, std::nullopt, 7},
                          Case{"Settings", 4, 4, 11},
                          Case{"Other", 9, std::nullopt, 9}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(destinationPageIndex(QString::fromUtf8(c.label), c.position, c.sub), c.expected);
    }
    EXPECT_EQ(popupRowPageIndex(QStringLiteral("Explore"), 1, 1), 2);
    EXPECT_EQ(popupRowPageIndex(QStringLiteral("Settings"), 4, 0), 7);
    // The sub-row is ignored for an unknown label: position 3 with row 2 stays 3.
    EXPECT_EQ(popupRowPageIndex(QStringLiteral("Other"), 3, 2), 3);
}

// Explore holds pages 1 to 4 and Settings 7 to 11, which are the pages their sub-items lead to.
TEST(SidebarRulesTest, ExploreAndSettingsHoldTheirPages)
{
    const auto all = destinations();
    const auto find = [&](const char *label) {
        for (const auto &d : all)
            if (d.label == QString::fromUtf8(label))
                return d;
        // A missing label yields a default-constructed destination, so a renamed entry fails the
        // expectations below instead of crashing.
        return TavroloDestination{};
    };
    const TavroloDestination explore = find("Explore");
    const TavroloDestination settings = find("Settings");
    // Runs from 0 to 12 so that both ranges are also tested one page outside each of their ends.
    for (int page = 0; page <= 12; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(holdsSelection(explore, 1, page), page >= 1 && page <= 4);
        EXPECT_EQ(holdsSelection(settings, 4, page), page >= 7 && page <= 11);
    }
    // The label and position alone do not make a destination hold a page: built without its other
    // data, Settings does not hold page 7.
    EXPECT_FALSE(holdsSelection(TavroloDestination{QStringLiteral("Settings"), {}, {}}, 4, 7));
    EXPECT_TRUE(holdsSelection(find("Planning"), 2, 5));
}

// The parts switch at different points. The header row and labels are on by 0.25, the collapsed
// account part is gone by 0.45, the expanded one shows by 0.72 and the expanded form by 0.73. At
// 0.45 and 0.62 neither account part is visible, so the two never overlap in these rows.
TEST(SidebarRulesTest, TheAnimationValueDrivesWidthAndThresholds)
{
    struct Case
    {
        double v;
        double width;
        bool headerRow;
        bool expandedForm;
        bool labels;
        bool collapsedAuth;
        bool expandedAuth;
    };

    for (const Case &c : {Case{0, 56, false, false, false, true, false},
                          Case{0.2, -1, false, false, false, true, false},
                          Case{0.25, -1, true, false, true, true, false},
                          Case{0.45, -1, true, false, true, false, false},
                          Case{0.62, -1, true, false, true, false, false},
                          Case{0.72, -1, true, false, true, false, true},
                          Case{0.73, -1, true, true, true, false, true},
                          Case{1, 250, true, true, true, false, true}}) {
        SCOPED_TRACE(c.v);
        const SidebarFrame frame = frameAt(c.v);
        // A width of -1 in the table means the width is not checked for that row.
        if (c.width >= 0) {
            EXPECT_DOUBLE_EQ(frame.width, c.width);
        }
        EXPECT_EQ(frame.headerRow, c.headerRow);
        EXPECT_EQ(frame.expandedForm, c.expandedForm);
        EXPECT_EQ(frame.labelShare > 0, c.labels);
        EXPECT_EQ(frame.collapsedAuthOpacity > 0, c.collapsedAuth);
        EXPECT_EQ(frame.expandedAuthOpacity > 0, c.expandedAuth);
    }
    EXPECT_DOUBLE_EQ(frameAt(0).versionOpacity, 0.0);
    EXPECT_DOUBLE_EQ(frameAt(1).versionOpacity, 1.0);
    EXPECT_DOUBLE_EQ(frameAt(1).wordOpacity, 1.0);
}

// Each field moves linearly and on its own: halfway, 4 and 16 give 10, while the second field
// falls from 14 to 12 and gives 13.
TEST(SidebarRulesTest, TheStyleInterpolatesBetweenTheForms)
{
    EXPECT_EQ(styleAt(0), (SidebarStyle{4, 14, 6, 0, 0, 0}));
    EXPECT_EQ(styleAt(1), (SidebarStyle{16, 12, 8, 12, 8, 16}));
    EXPECT_EQ(styleAt(0.5), (SidebarStyle{10, 13, 7, 6, 4, 8}));
}

// The run is clamped to 0..1 and eased out cubically. At 0.2 the opacity is 1 - 0.8³ = 0.488, and
// the scale is 0.85 + 0.15 × 0.488 = 0.9232.
TEST(SidebarRulesTest, ThePopupGrowsAndFadesInFromEightyFivePercent)
{
    const struct
    {
        double run;
        double opacity;
        double scale;
    } cases[] = {
        {-1.0, 0.0, 0.85},
        {0.0, 0.0, 0.85},
        {0.2, 0.488, 0.9232},
        {0.5, 0.875, 0.98125},
        {1.0, 1.0, 1.0},
        {2.0, 1.0, 1.0},
    };

    for (const auto &c : cases) {
        const PopupEntrance entrance = popupEntranceAt(c.run);
        EXPECT_NEAR(entrance.opacity, c.opacity, 1e-9) << c.run;
        EXPECT_NEAR(entrance.scale, c.scale, 1e-9) << c.run;
    }
}

// The first flag outranks the second: with both set the fill is 0.10, not 0.05. The fade is a
// quadratic ease, so a quarter of the run covers 2 × 0.25² = 0.125 of the way, and 0.125 × 0.05 =
// 0.00625.
TEST(SidebarRulesTest, PopupRowFillsFadeBetweenTheirStatesWithAnEaseInOut)
{
    EXPECT_DOUBLE_EQ(popupRowFillAlpha(true, true), 0.10);
    EXPECT_DOUBLE_EQ(popupRowFillAlpha(true, false), 0.10);
    EXPECT_DOUBLE_EQ(popupRowFillAlpha(false, true), 0.05);
    EXPECT_DOUBLE_EQ(popupRowFillAlpha(false, false), 0.0);

    const struct
    {
        double from, to, run, fill;
    } cases[] = {
        {0.0, 0.05, 0.0, 0.0},
        {0.0, 0.05, 0.25, 0.00625},
        {0.0, 0.05, 0.5, 0.025},
        {0.0, 0.05, 1.0, 0.05},
        // Turned back midway: from where it was.
        {0.025, 0.0, 0.75, 0.003125},
        {0.05, 0.0, 1.5, 0.0},
    };

    for (const auto &c : cases)
        EXPECT_NEAR(popupRowFillAt(c.from, c.to, c.run), c.fill, 1e-12) << c.from << " " << c.run;
}

// The curve is symmetric about its middle, 0.25 giving 0.125 and 0.75 giving 0.875, so folding
// mirrors unfolding. Values outside 0..1 are clamped.
TEST(SidebarRulesTest, SubItemsUnfoldWithAnEaseInOutBothWays)
{
    const std::pair<double, double> cases[] = {
        {-0.5, 0.0}, {0.0, 0.0}, {0.25, 0.125}, {0.5, 0.5}, {0.75, 0.875}, {1.0, 1.0}, {1.5, 1.0}};
    for (const auto &[open, share] : cases)
        EXPECT_NEAR(sectionOpenShare(open), share, 1e-12) << open;
}

TEST(SidebarRulesTest, AnItemRowPlacesIconLabelAndChevron)
{
    // The chevron ends 12 before the right edge: 218 - 12 - 16 = 190. The label starts at 12 + 16
    // + 12 = 40 and stops 8 short of the chevron. The icon is centred vertically: (36 - 16) / 2 =
    // 10.
    const auto expanded = itemRowLayout(styleAt(1), 218, 36, true, 0);
    EXPECT_EQ(expanded.icon, QRectF(12, 10, 16, 16));
    EXPECT_EQ(expanded.label, QRectF(40, 0, 190 - 8 - 40, 36));
    ASSERT_TRUE(expanded.chevron);
    EXPECT_EQ(*expanded.chevron, QRectF(190, 10, 16, 16));

    const auto collapsed = itemRowLayout(styleAt(0), 48, 32, false, 0);
    EXPECT_EQ(collapsed.icon, QRectF(14, 8, 16, 16));
    EXPECT_FALSE(collapsed.chevron);
    // In the collapsed style the label keeps just what the icon and the side paddings leave: 48 -
    // 14 - 16 - 14 = 4.
    EXPECT_DOUBLE_EQ(collapsed.label.width(), 4.0);

    const auto child = itemRowLayout(styleAt(1), 218, 36, false, 16);
    // The last argument indents the row: 12 + 16 = 28.
    EXPECT_EQ(child.icon.left(), 28.0);
    EXPECT_DOUBLE_EQ(itemRowHeight(styleAt(1), 18), 34.0);
}

// A user without an e-mail and one whose e-mail is empty read the same, so an empty address never
// leaves a blank status line.
TEST(SidebarRulesTest, TheFooterTextsFollowTheUser)
{
    using authentication::AuthUser;

    struct Case
    {
        const char *name;
        std::optional<AuthUser> user;
        const char *status;
        const char *tooltip;
    };

    for (const Case &c : {
             Case{"signed out", std::nullopt, "Not signed in", "Not signed in"},
             Case{"no e-mail",
                  AuthUser{QStringLiteral("u1"), std::nullopt},
                  "Signed in",
                  "Signed in as user"},
             Case{"empty e-mail",
                  AuthUser{QStringLiteral("u1"), QString()},
                  "Signed in",
                  "Signed in as user"},
             Case{"e-mail",
                  AuthUser{QStringLiteral("u1"), QStringLiteral("a@b.fi")},
                  "a@b.fi",
                  "Signed in as a@b.fi"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(authStatusText(c.user), QString::fromUtf8(c.status));
        EXPECT_EQ(collapsedAuthTooltip(c.user), QString::fromUtf8(c.tooltip));
    }
    EXPECT_EQ(authFooterHeight(30), 66.0);
    EXPECT_EQ(versionLine(QStringLiteral("0.1.0")), QStringLiteral("v0.1.0"));
    // Without a version the line is empty, not a lone "v".
    EXPECT_TRUE(versionLine({}).isEmpty());
}

} // namespace
} // namespace tavrolo::navigation::sidebar
