/*
 * Tests the kit's layout and presentation rules as plain functions, with no window or widget.
 * Rectangles, widths and flags go in, and positions, choices or labels come out, mostly by way of
 * tables in which each row is one case. The placement rows show when a surface flips, shifts or
 * shrinks to stay inside its area. The dialog and menu rows fix the border between phone and wide
 * layouts at 600. The rest covers dragging a sheet, picking a number, flattening menus and
 * animation curves.
 */
#include "ui_kit/kit/dialog/dialog_rules.h"
#include "ui_kit/kit/menu/menu_rules.h"
#include "ui_kit/kit/overlay/placement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::kit {
namespace {

TEST(MenuPositions, AnchoredMenuSitsUnderItsControlWithinTheOverlay)
{
    struct Case
    {
        double controlRight;
        double overlayWidth;
        double expectedLeft;
    };

    // The menu is 236 wide, and its right edge lines up with the control's: 600 - 236 = 364. The
    // result is then kept at least 12 from either side, so the largest left is 1000 - 236 - 12 =
    // 752. In an overlay of 259 that limit would be 11, below the minimum of 12, and the left
    // margin wins. At 260 both limits meet at 12.
    const Case cases[] = {
        {100, 1000, 12},   // would start left of the overlay
        {1000, 1000, 752}, // would end past its right margin
        {600, 1000, 364},  // right edges aligned
        {150, 200, 12},    // overlay narrower than 260: kept 12 from the left
        {250, 259, 12},
        {260, 260, 12},
    };
    for (const auto &c : cases) {
        const QRectF control(QPointF(c.controlRight - 80, 40), QPointF(c.controlRight, 72));
        const auto position = anchoredMenuPosition(control, {c.overlayWidth, 700});
        EXPECT_DOUBLE_EQ(position.left, c.expectedLeft)
            << c.controlRight << " in " << c.overlayWidth;
        EXPECT_DOUBLE_EQ(position.top, 72);
        // Right and bottom are distances from the overlay's far edges, not coordinates. For the
        // third row this is 1000 - 364 - 236 = 400.
        EXPECT_DOUBLE_EQ(position.right, c.overlayWidth - c.expectedLeft - 236);
        EXPECT_DOUBLE_EQ(position.bottom, 700 - 72);
    }
}

TEST(MenuPositions, LeftAlignedPositionIsTheControlsOwnRectangle)
{
    const auto position = leftAlignedMenuPosition(QRectF(100, 40, 80, 32), {1000, 700});
    // Starts at the control's own corner, not below it. The insets follow from its far edges: 1000
    // - 180 = 820 and 700 - 72 = 628.
    EXPECT_EQ(position, (MenuPosition{100, 40, 820, 628}));
}

TEST(Placement, SurfacesFlipAndStayInside)
{
    struct Case
    {
        const char *name;
        QRect actual;
        QRect expected;
    };

    const QSize area(1000, 800);
    // Vertical overflow flips and horizontal overflow at a point shifts: from y = 700 a height of
    // 300 would end at 1000, so it goes up to 400, while x becomes 1000 - 200 - 8 = 792. Under an
    // anchor there is a gap of 4, so 120 becomes 124, and flipped 700 - 4 - 300 = 396. Beside an
    // anchor there is no gap, and the flip gives 800 - 150 = 650. Centred surfaces shrink to the
    // margins: 1000 - 2 * 24 = 952.
    const Case cases[] = {
        {"point, room below", placeAtPoint({100, 100}, {200, 300}, area), {100, 100, 200, 300}},
        {"point, flipped above", placeAtPoint({100, 700}, {200, 300}, area), {100, 400, 200, 300}},
        {"point, kept inside right",
         placeAtPoint({950, 100}, {200, 300}, area),
         {792, 100, 200, 300}},
        {"anchor, below",
         placeUnderAnchor({100, 100, 50, 20}, {200, 100}, area),
         {100, 124, 200, 100}},
        {"anchor, flipped above",
         placeUnderAnchor({100, 700, 50, 20}, {200, 300}, area),
         {100, 396, 200, 300}},
        {"beside, right", placeBeside({100, 100, 200, 32}, {150, 100}, area), {300, 100, 150, 100}},
        {"beside, flipped left",
         placeBeside({800, 100, 150, 32}, {150, 100}, area),
         {650, 100, 150, 100}},
        {"centred, bounded", placeCentred({2000, 100}, area, 24), {24, 350, 952, 100}},
        {"bottom", placeAtBottom(1000, 300, area), {0, 500, 1000, 300}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(DialogRules, PresentationFollowsWidthAndForm)
{
    struct Case
    {
        DialogPresentationInput input;
        DialogPresentation expected;
    };

    // Exactly 600 is already wide, and 599.9 is still a phone. The second flag changes a phone
    // alert into a bottom sheet. The third matters only in the wide rows without the first flag,
    // where false gives the plain desktop form. A NaN width is treated as wide.
    const Case cases[] = {
        {{600.0, false, false, true}, DialogPresentation::KitContent},
        {{599.9, false, false, true}, DialogPresentation::PhoneContent},
        {{600.0, true, false, true}, DialogPresentation::KitAlert},
        {{599.9, true, false, true}, DialogPresentation::PhoneAlert},
        {{599.9, true, true, true}, DialogPresentation::PhoneBottomSheet},
        {{1200.0, false, true, false}, DialogPresentation::PlainDesktop},
        {{1200.0, true, false, false}, DialogPresentation::KitAlert},
        {{std::nan(""), false, false, true}, DialogPresentation::KitContent},
    };
    for (const auto &c : cases)
        EXPECT_EQ(chooseDialogPresentation(c.input), c.expected) << c.input.windowWidth;
}

TEST(DialogRules, PageSheetHeaderSlots)
{
    using S = SheetSlot;

    struct Case
    {
        bool title, leading, trailing, close;
        PageSheetHeader expected;
    };

    // A trailing widget wins over the close button, as the third row asks for both and gets only
    // the former. A title without a leading widget gets a spacer in front when the close button is
    // shown. With nothing to show, the header itself is off.
    const Case cases[] = {
        {true, false, false, false, {true, S::Nothing, S::Spacer}},
        {true, false, false, true, {true, S::Spacer, S::CloseButton}},
        {false, true, true, true, {true, S::Leading, S::Trailing}},
        {false, false, true, false, {true, S::Nothing, S::Trailing}},
        {false, false, false, false, {false, S::Nothing, S::Nothing}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pageSheetHeader(c.title, c.leading, c.trailing, c.close), c.expected);
}

TEST(DialogRules, SheetDragFollowsTheFingerAndClosesBelowItsMinimum)
{
    SheetDrag drag(0.92, 0.5, 0.92);
    drag.dragBy(-100, 1000); // up: held at the maximum
    EXPECT_DOUBLE_EQ(drag.ratio(), 0.92);
    // The drag is a share of the height: 300 / 1000 takes 0.3 off. It counts from the held 0.92,
    // so the earlier upward drag past the maximum is not remembered; otherwise this would give
    // 0.72.
    drag.dragBy(300, 1000);
    EXPECT_NEAR(drag.ratio(), 0.62, 1e-9);
    EXPECT_FALSE(drag.closesOnRelease());
    drag.dragBy(150, 1000);
    // While the finger is down the ratio may sink below the minimum of 0.5. That is what marks the
    // sheet to close on release.
    EXPECT_NEAR(drag.ratio(), 0.47, 1e-9);
    EXPECT_TRUE(drag.closesOnRelease());
    // Only the starting ratio is lifted to the minimum.
    EXPECT_DOUBLE_EQ(SheetDrag(0.2, 0.5, 0.92).ratio(), 0.5);
}

TEST(DialogRules, NumberPickerRangeAndInput)
{
    // The current value comes first, then the bounds. 250 is clamped to 220, and the last field
    // stays false because the bounds were in order.
    const auto range = numberPickerRange(250, 30, 220);
    EXPECT_EQ(range, (NumberPickerRange{220, 30, 220, false}));
    // Reversed bounds are swapped rather than left to break the clamp.
    EXPECT_EQ(numberPickerRange(10, 220, 30), (NumberPickerRange{30, 30, 220, true}));

    struct Case
    {
        const char *text;
        std::optional<int> expected;
    };

    // Typed numbers outside the range are refused, not clamped, unlike the starting value above.
    // Both bounds count as inside, spaces around the number are ignored, and the text must be a
    // whole number.
    const Case cases[] = {{"", std::nullopt},
                          {"12ab", std::nullopt},
                          {"221", std::nullopt},
                          {"29", std::nullopt},
                          {"1.5", std::nullopt},
                          {"220", 220},
                          {"30", 30},
                          {" 120 ", 120}};
    for (const auto &c : cases)
        EXPECT_EQ(acceptedNumber(QString::fromLatin1(c.text), range), c.expected) << c.text;
    EXPECT_EQ(numberPickerLabel(QStringLiteral("bpm")), QStringLiteral("Value (bpm)"));
    // Without a unit the brackets go too.
    EXPECT_EQ(numberPickerLabel({}), QStringLiteral("Value"));
    EXPECT_EQ(numberPickerHint(range), QStringLiteral("Range: 30 - 220"));
}

TEST(MenuRules, PresentationAndItsPosition)
{
    using M = MobileMenuPresentation;
    using P = MenuPresentation;

    struct Case
    {
        double width;
        std::optional<M> mobile;
        MenuPresentationChoice expected;
    };

    // From 600 up the mobile wish is ignored: ActionSheet at 1000 still gives the kit menu. Below
    // that, no wish means a bottom sheet. The flag is true for the two kit menus and false for
    // both sheets.
    const Case cases[] = {
        {600, std::nullopt, {P::KitMenu, true}},
        {1000, M::ActionSheet, {P::KitMenu, true}},
        {599, std::nullopt, {P::BottomSheet, false}},
        {599, M::BottomSheet, {P::BottomSheet, false}},
        {599, M::Anchored, {P::AnchoredKitMenu, true}},
        {599, M::ActionSheet, {P::ActionSheet, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(chooseMenuPresentation(c.width, c.mobile), c.expected) << c.width;
}

TEST(MenuRules, ActionSheetFlattensOneLevelAndDropsDisabledEntries)
{
    // A group gives way to its enabled children, so "Group" itself is not listed but "B" is. A
    // disabled group takes its children with it, which is why "C" is missing. A group with no
    // children is treated as a plain entry and stays.
    const std::vector<TavroloMenuItem> items{
        {.label = QStringLiteral("A")},
        {.label = QStringLiteral("Off"), .enabled = false},
        {.label = QStringLiteral("Group"),
         .subItems = {{.label = QStringLiteral("B")},
                      {.label = QStringLiteral("B off"), .enabled = false}}},
        {.label = QStringLiteral("Off group"),
         .subItems = {{.label = QStringLiteral("C")}},
         .enabled = false},
        {.label = QStringLiteral("Empty group"), .subItems = {}},
    };
    QStringList labels;
    for (const auto &entry : actionSheetEntries(items))
        labels << entry.label;
    EXPECT_EQ(labels, (QStringList{"A", "B", "Empty group"}));
}

TEST(MenuRules, StaggerAndSectionCurves)
{
    EXPECT_DOUBLE_EQ(staggerValue(0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(staggerValue(0, 0.3), 1.0);
    EXPECT_DOUBLE_EQ(staggerValue(2, 0.1), 0.0); // its slice starts at 0.1
    EXPECT_GT(staggerValue(0, 0.2), 1.0);        // the back curve overshoots
    // Slices start 0.05 apart, as index 2 starts at 0.1, so index 20 would start at 1.0 and never
    // play. The end value therefore has to be 1 at time 1.0 whatever the index, or late entries
    // would stay hidden.
    EXPECT_DOUBLE_EQ(staggerValue(20, 0.99), 0.0);
    EXPECT_DOUBLE_EQ(staggerValue(20, 1.0), 1.0);
    const auto start = staggerLook(0.0);
    EXPECT_DOUBLE_EQ(start.scale, 0.8);
    EXPECT_DOUBLE_EQ(start.dy, 20.0);
    EXPECT_DOUBLE_EQ(start.opacity, 0.0);
    // The curve overshoots past 1, and opacity must not follow it there.
    EXPECT_DOUBLE_EQ(staggerLook(1.1).opacity, 1.0);

    const auto half = sectionLook(0.5);
    EXPECT_DOUBLE_EQ(half.dy, 5.0);
    // A fully open section turns its chevron by a quarter turn.
    EXPECT_NEAR(sectionLook(1.0).chevronRadians, 3.14159265 / 2, 1e-6);
    EXPECT_EQ(tileIndent(1), 16);
    EXPECT_EQ(tileIndent(2), 32);
    // The header sits 12 further in than a tile of the same level: 16 + 12 = 28 and 32 + 12 = 44.
    EXPECT_EQ(sectionHeaderPadding(1), 28);
    EXPECT_EQ(sectionHeaderPadding(2), 44);
}

} // namespace
} // namespace tavrolo::kit
