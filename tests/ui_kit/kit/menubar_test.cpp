/*
 * Checks a menubar at two levels. The plain model turns a press or a close report into a step that
 * names the menu to close and the menu to open, and it keeps the open index between calls. The
 * widget is clicked inside an overlay window, and its effect is read from the open panel and from
 * the host's surface count. Clicks take effect through the event loop, so the widget checks settle
 * events before they look. A last check covers a switch that reports clicks to a callback.
 */
#include "overlay_test_window.h"
#include "ui_kit/kit/choice/tavrolo_switch.h"
#include "ui_kit/kit/menu/tavrolo_menubar.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

using testing::OverlayTestWindow;
using Step = MenubarModel::Step;

TEST(MenubarModel, PressesOpenCloseAndMoveTheOpenMenu)
{
    struct Case
    {
        const char *name;
        std::vector<int> pressesBefore;
        int press;
        Step step;
        std::optional<int> openAfter;
    };

    // In the third row the press on 0 opens it, so the press on 3 yields one step with both close
    // 0 and open 3. In the last row the two presses on 1 cancel out, so the third has nothing to
    // close.
    const std::vector<Case> cases = {
        {"opens a closed menu", {}, 2, {.open = 2}, 2},
        {"closes the open menu", {2}, 2, {.close = 2}, std::nullopt},
        {"moves to another menu", {0}, 3, {.close = 0, .open = 3}, 3},
        {"opens again after closing", {1, 1}, 1, {.open = 1}, 1},
    };
    for (const auto &c : cases) {
        MenubarModel model;
        for (const int index : c.pressesBefore)
            model.press(index);
        EXPECT_EQ(model.press(c.press), c.step) << c.name;
        EXPECT_EQ(model.openIndex(), c.openAfter) << c.name;
    }
}

TEST(MenubarModel, AStaleCloseReportKeepsTheNewerMenuOpen)
{
    MenubarModel model;
    model.press(0);
    model.press(1);
    // The press on 1 has already moved the open index off 0, so a late report for 0 must not clear
    // it. Only the report that matches the open index does.
    model.menuClosed(0);
    EXPECT_EQ(model.openIndex(), 1);
    model.menuClosed(1);
    EXPECT_EQ(model.openIndex(), std::nullopt);
    EXPECT_EQ(model.press(1), Step{.open = 1});
}

// Looks up by object name first, then by exact text. Returns null when no title has that text.
QAbstractButton *title(const QWidget *menubar, const QString &text)
{
    for (auto *button : menubar->findChildren<QAbstractButton *>(QStringLiteral("menubar-title")))
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST(TavroloMenubar, OpensAMenuUnderItsTitleWithMarksDividersAndNestedEntries)
{
    OverlayTestWindow window({900, 600});
    int picked = 0;
    TavroloMenuItem nested{.label = QStringLiteral("Axis")};
    nested.subItems = {{.label = QStringLiteral("Left"), .action = [&picked] { ++picked; }}};
    TavroloMenuItem checked{.label = QStringLiteral("Shown")};
    checked.checked = true;
    auto *menubar =
        new TavroloMenubar({{QStringLiteral("File"), {{.label = QStringLiteral("Open")}}},
                            {QStringLiteral("View"),
                             {checked,
                              nested,
                              TavroloMenuItem::divider(),
                              {.label = QStringLiteral("Off"), .enabled = false}}}},
                           window.window());
    menubar->move(40, 20);
    menubar->show();
    tavrolo::testing::settleEvents();

    QAbstractButton *view = title(menubar, QStringLiteral("View"));
    ASSERT_NE(view, nullptr);
    view->click();
    tavrolo::testing::settleEvents();
    QWidget *panel = menubar->openPanel();
    ASSERT_NE(panel, nullptr);
    // The title's bottom left corner in window coordinates. The panel must share its x, while y is
    // only a lower bound, so a gap below the title is allowed.
    const QPoint titleInHost = view->mapTo(window.window(), QPoint(0, view->height()));
    EXPECT_EQ(panel->pos().x(), titleInHost.x());
    EXPECT_GE(panel->pos().y(), titleInHost.y());
    EXPECT_EQ(panel->findChildren<QWidget *>(QStringLiteral("menu-divider")).size(), 1);
    QStringList disabled;
    for (auto *row : panel->findChildren<QWidget *>(QStringLiteral("menu-item")))
        if (!row->isEnabled())
            disabled << row->accessibleName();
    EXPECT_EQ(disabled, QStringList{QStringLiteral("Off")});

    // Another title moves the open menu; the same title closes it.
    title(menubar, QStringLiteral("File"))->click();
    tavrolo::testing::settleEvents();
    ASSERT_NE(menubar->openPanel(), nullptr);
    // The old pointer is compared by address only, as its panel may be gone by now.
    EXPECT_NE(menubar->openPanel(), panel);
    // One surface, not two: the File menu replaced the View menu instead of stacking on it.
    EXPECT_EQ(window.host()->surfaceCount(), 1);
    title(menubar, QStringLiteral("File"))->click();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(window.host()->surfaceCount(), 0);

    // A tap outside closes it; the next press opens it again.
    view->click();
    tavrolo::testing::settleEvents();
    testing::tapBarrier(window.host());
    tavrolo::testing::settleEvents();
    EXPECT_EQ(window.host()->surfaceCount(), 0);
    // If the menubar still took View for open after the outside tap, this click would close it and
    // the count would stay 0.
    view->click();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(window.host()->surfaceCount(), 1);
}

TEST(TavroloSwitch, ReportsTheNewValueAndShowsTheOwnersValue)
{
    std::vector<bool> reported;
    TavroloSwitch toggle(true, [&reported](bool on) { reported.push_back(on); });
    toggle.click();
    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_FALSE(toggle.isOn());
    // Setting the value from the owner's side must not call back, so the report count below stays
    // at the one click.
    toggle.setOn(true);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(reported.size(), 1U);
}

} // namespace
} // namespace tavrolo::kit
