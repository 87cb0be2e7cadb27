/*
 * Checks the rules behind a card's menu and frame without building a widget: which common items
 * are listed, what a tap on each one calls, and when the action button is shown. Lists are
 * compared by id and in order through idsOf. Taps go through invokeTap, which chooses between an
 * item's plain handler and the one that takes a position.
 */
#include "support/texts_of.h"
#include "ui_kit/dashboard_cards/card_frame_rules.h"
#include "ui_kit/dashboard_cards/dashboard_menu_helper.h"

#include <gtest/gtest.h>

namespace tavrolo::dashboard_cards {
namespace {

widget_spec::TavroloWidgetSpecV2 specWithId(const QString &id)
{
    return widget_spec::TavroloWidgetSpecV2{}.copyWith({.id = id});
}

// Keeps the order of the items, so the comparisons check the menu order as well as its content.
QStringList idsOf(const std::vector<DashboardActionButtonMenuItem> &items)
{
    return tavrolo::testing::textsOf(items, &DashboardActionButtonMenuItem::id);
}

TEST(DashboardMenuHelperTest, PhonesLeaveOutTheCopies)
{
    const auto spec = specWithId(QStringLiteral("w1"));
    // No handlers are passed, yet the items are listed: the phone flag decides what appears, not
    // the presence of an action. Phones get five items, others seven.
    EXPECT_EQ(idsOf(DashboardMenuHelper::buildCommonItems(true, {}, spec)),
              QStringList({"refresh", "edit", "fullscreen", "export", "remove"}));
    EXPECT_EQ(
        idsOf(DashboardMenuHelper::buildCommonItems(false, {}, spec)),
        QStringList(
            {"refresh", "edit", "fullscreen", "export", "copy", "copy-with-changes", "remove"}));
}

TEST(DashboardMenuHelperTest, ActionsReceiveTheSpecAndRemoveTheId)
{
    const auto spec = specWithId(QStringLiteral("w7"));
    QStringList calls;
    // Makes a handler that logs its name and the spec's id. It keeps only the pointer to the name,
    // which is fine for string literals because they live as long as the program.
    auto record = [&calls](const char *name) {
        return [&calls, name](const widget_spec::TavroloWidgetSpecV2 &s) {
            calls << QString::fromLatin1(name) + u':' + s.id();
        };
    };
    CommonMenuActions actions{.onCopy = record("copy"),
                              .onCopyWithChanges = record("copyChanged"),
                              .onEdit = record("edit"),
                              .onExport = record("export"),
                              .onRefresh = record("refresh"),
                              .onRemove = [&calls](const QString &id) { calls << "remove:" + id; },
                              .onShowFullscreen = record("fullscreen")};
    // Asks for the longer, non-phone menu, so that all seven actions have an item.
    const auto items = DashboardMenuHelper::buildCommonItems(false, actions, spec);
    // Tapping in menu order makes one list check both order and wiring: with two handlers swapped,
    // a name would turn up in the wrong place.
    for (const auto &item : items)
        item.invokeTap({});
    EXPECT_EQ(calls,
              QStringList({"refresh:w7",
                           "edit:w7",
                           "fullscreen:w7",
                           "export:w7",
                           "copy:w7",
                           "copyChanged:w7",
                           "remove:w7"}));
    // The destructive item stands last, apart from the everyday ones.
    EXPECT_TRUE(items.back().isDestructive);
    EXPECT_EQ(items.back().label, QStringLiteral("Remove widget"));
    EXPECT_EQ(items.front().icon.codePoint, 0xE145);
}

TEST(DashboardActionButtonMenuItemTest, PositionActionWinsAndTextForm)
{
    int plain = 0;
    std::optional<kit::MenuPosition> seen;
    DashboardActionButtonMenuItem item{
        .id = QStringLiteral("x"), .label = QStringLiteral("X"), .onTap = [&plain] { ++plain; }};
    // With only the plain handler set, a tap that carries a position still calls it.
    item.invokeTap({.left = 3});
    EXPECT_EQ(plain, 1);
    // The handler with a position replaces the plain one rather than joining it: the count stays
    // at 1 while the position with left = 5 arrives.
    item.onTapWithPosition = [&seen](const kit::MenuPosition &p) { seen = p; };
    item.invokeTap({.left = 5});
    EXPECT_EQ(plain, 1);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->left, 5.0);
    EXPECT_EQ(
        item.toString(),
        QStringLiteral("DashboardActionButtonMenuItem(id: x, label: X, isDestructive: false)"));
}

TEST(CardFrameRulesTest, ActionOverlayVisibility)
{
    struct Case
    {
        CardActionVisibility state;
        bool shown;
    };

    // Hovering counts only off mobile, where revealed has the same effect on a phone. Editing
    // shows the button in either case.
    const Case cases[] = {
        {{.hovered = true}, true},
        {{}, false},
        {{.isMobile = true, .hovered = true}, false},
        {{.isMobile = true, .revealed = true}, true},
        {{.isEditing = true}, true},
        {{.isEditing = true, .isMobile = true}, true},
    };
    // Prints the four flags on failure, since the rows have no names.
    for (const Case &c : cases)
        EXPECT_EQ(isActionOverlayShown(c.state), c.shown)
            << c.state.isEditing << c.state.isMobile << c.state.hovered << c.state.revealed;
    EXPECT_EQ(actionButtonIconSize(true), 16.0);
    EXPECT_EQ(actionButtonIconSize(false), 14.0);
    // The limit itself belongs to the large side: 599 gives 32, 600 gives 48.
    EXPECT_EQ(errorStateIconSize(599), 32.0);
    EXPECT_EQ(errorStateIconSize(600), 48.0);
}

} // namespace
} // namespace tavrolo::dashboard_cards
