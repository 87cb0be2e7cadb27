/*
 * Opens context menus in an overlay test window at desktop and phone widths, and checks which
 * surface appears, which entries react and when the returned task ends. Menus are built from
 * MenuFixture, whose actions append a name to `ran`, so that list shows what was run and in which
 * order. A test that opens a menu keeps the task, settles events, clicks entries or taps the
 * barrier, and only then awaits the task with a time limit. The fixture has to outlive the menu,
 * because the actions point back into it.
 */
#include "ui_kit/kit/menu/context_menu.h"

#include "overlay_test_window.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

using testing::clickCentre;
using testing::OverlayTestWindow;

/// The entries and what ran when one was picked.
struct MenuFixture
{
    QStringList ran;

    // Tags has both an action of its own and sub-items, so a test can tell whether a click on it
    // opened the section or ran "tags". One disabled entry sits at the top level and one among the
    // sub-items.
    std::vector<TavroloMenuItem> items()
    {
        // The action holds `this` and the bare name pointer. The fixture must therefore stay where
        // it is while a menu can still run an action, and the name must be a string literal, which
        // lives as long as the program.
        auto record = [this](const char *name) {
            return [this, name] { ran << QString::fromLatin1(name); };
        };
        return {
            {.label = QStringLiteral("Rename"), .action = record("rename")},
            {.label = QStringLiteral("Tags"),
             .action = record("tags"),
             .subItems = {{.label = QStringLiteral("Race"), .action = record("race")},
                          {.label = QStringLiteral("Easy"),
                           .action = record("easy"),
                           .enabled = false}},
             .submenuMaxHeight = 300},
            {.label = QStringLiteral("Archive"), .action = record("archive"), .enabled = false},
        };
    }
};

// Searches the whole tree under the host, so entries of a submenu are found as well as those of
// the first menu. Hidden widgets are passed over, and the result is null when no visible widget
// has the label.
QWidget *entry(OverlayHost *host, const QString &label)
{
    for (auto *widget : host->findChildren<QWidget *>()) {
        if (widget->accessibleName() == label && widget->isVisible())
            return widget;
    }
    return nullptr;
}

TEST(ContextMenu, MissingPositionIsLoggedAndResolvesAtOnce)
{
    struct Case
    {
        int width;
        std::optional<MobileMenuPresentation> mobile;
        const char *message;
    };

    // At 400 wide the case has to ask for Anchored, because a phone otherwise gets the bottom
    // sheet, which is not placed at a point.
    const Case cases[] = {
        {1000, std::nullopt, "position is required for desktop context menu"},
        {400,
         MobileMenuPresentation::Anchored,
         "position is required for anchored mobile context menu"},
    };
    for (const auto &c : cases) {
        // Made anew for each case and before the menu call, so the error is caught as it is
        // logged.
        tavrolo::testing::LogCapture log;
        OverlayTestWindow window({c.width, 800});
        MenuFixture menu;
        // Nothing is clicked here: the task has to end by itself within the second, which it could
        // not do while an open menu waited for a choice.
        tavrolo::testing::awaitTask(
            showTavroloContextMenu(window.window(), menu.items(), {.mobilePresentation = c.mobile}),
            std::chrono::seconds(1));
        EXPECT_EQ(window.host()->surfaceCount(), 0);
        EXPECT_TRUE(
            log.messages(logging::LogLevel::Error).join('\n').contains(QLatin1String(c.message)))
            << c.width;
    }
}

TEST(ContextMenu, KitMenuRunsPlainEntriesOnlyAndKeepsDisabledOnesInert)
{
    OverlayTestWindow window;
    auto *host = window.host();
    MenuFixture menu;
    auto task = showTavroloContextMenu(
        window.window(), menu.items(), {.position = MenuPosition{100, 100, 0, 0}});
    tavrolo::testing::settleEvents();
    auto *panel = window.find(QStringLiteral("menu-kit"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->pos(), QPoint(100, 100));
    EXPECT_GE(panel->width(), 128);

    // Neither click may run anything: Archive is disabled, and Tags opens its submenu instead of
    // running its recorded action.
    clickCentre(entry(host, QStringLiteral("Archive")));
    clickCentre(entry(host, QStringLiteral("Tags")));
    EXPECT_TRUE(menu.ran.isEmpty());
    EXPECT_EQ(host->surfaceCount(), 2); // the submenu beside it
    EXPECT_NE(host->topSurface()->findChild<QWidget *>(QStringLiteral("menu-submenu-scroll")),
              nullptr);
    // A disabled sub-item leaves the submenu open as well, since Race must still be visible for
    // the next click.
    clickCentre(entry(host, QStringLiteral("Easy")));
    EXPECT_TRUE(menu.ran.isEmpty());

    // One pick in the submenu closes both surfaces, so the count goes from 2 to 0 by the time the
    // task has ended.
    clickCentre(entry(host, QStringLiteral("Race")));
    tavrolo::testing::awaitTask(std::move(task), std::chrono::seconds(5));
    EXPECT_EQ(menu.ran, QStringList{QStringLiteral("race")});
    EXPECT_EQ(host->surfaceCount(), 0);
}

TEST(ContextMenu, KitMenuClosesOnATapOutside)
{
    OverlayTestWindow window;
    MenuFixture menu;
    auto task = showTavroloContextMenu(
        window.window(), menu.items(), {.position = MenuPosition{100, 100, 0, 0}});
    tavrolo::testing::settleEvents();
    testing::tapBarrier(window.host());
    // The task must end although nothing was picked; otherwise a caller awaiting the menu would
    // hang.
    tavrolo::testing::awaitTask(std::move(task), std::chrono::seconds(5));
    EXPECT_TRUE(menu.ran.isEmpty());
}

TEST(ContextMenu, PhoneDefaultsToTheBottomSheetEvenWithAPosition)
{
    OverlayTestWindow window({400, 800});
    auto *host = window.host();
    MenuFixture menu;
    auto task = showTavroloContextMenu(
        window.window(), menu.items(), {.position = MenuPosition{10, 10, 0, 0}});
    tavrolo::testing::settleEvents();
    auto *sheet = window.find(QStringLiteral("menu-sheet"));
    ASSERT_NE(sheet, nullptr);
    // QRect::bottom() is top + height - 1, so a sheet flush with the lower edge of the 800 high
    // window ends at 799.
    EXPECT_EQ(sheet->geometry().bottom(), 799);
    // The section header opens its sub-items; it runs no action of its own.
    clickCentre(entry(host, QStringLiteral("Tags")));
    clickCentre(entry(host, QStringLiteral("Archive")));
    EXPECT_TRUE(menu.ran.isEmpty());
    // The sub-items open inside the sheet, so there is still one surface, where the desktop menu
    // would have two.
    EXPECT_EQ(host->surfaceCount(), 1);
    clickCentre(entry(host, QStringLiteral("Rename")));
    tavrolo::testing::awaitTask(std::move(task), std::chrono::seconds(5));
    EXPECT_EQ(menu.ran, QStringList{QStringLiteral("rename")});
}

TEST(ContextMenu, ActionSheetLeavesOutDisabledEntries)
{
    OverlayTestWindow window({400, 800});
    auto *host = window.host();
    MenuFixture menu;
    auto task = showTavroloContextMenu(
        window.window(), menu.items(), {.mobilePresentation = MobileMenuPresentation::ActionSheet});
    tavrolo::testing::settleEvents();
    ASSERT_NE(window.find(QStringLiteral("menu-action-sheet")), nullptr);
    QStringList shown;
    for (auto *action : host->findChildren<QWidget *>(QStringLiteral("menu-action")))
        shown << action->accessibleName();
    // Archive and Easy are disabled and left out. Tags is missing too: its enabled sub-item Race
    // stands in the flat list in its place.
    EXPECT_EQ(shown, (QStringList{"Rename", "Race"}));
    clickCentre(window.find(QStringLiteral("menu-action-cancel")));
    tavrolo::testing::awaitTask(std::move(task), std::chrono::seconds(5));
    EXPECT_TRUE(menu.ran.isEmpty());
}

TEST(ContextMenu, AnchoredPhoneMenuIs236WideUnderItsControl)
{
    OverlayTestWindow window({400, 800});
    auto *button = new QWidget(window.window());
    button->setGeometry(300, 50, 60, 30);
    MenuFixture menu;
    auto task =
        showTavroloContextMenu(window.window(),
                               menu.items(),
                               {.position = anchoredTavroloMenuPosition(button, window.host()),
                                .mobilePresentation = MobileMenuPresentation::Anchored});
    tavrolo::testing::settleEvents();
    auto *panel = window.find(QStringLiteral("menu-kit"));
    ASSERT_NE(panel, nullptr);
    // The right edges line up: the button ends at 300 + 60 = 360, and 360 - 236 = 124. The top is
    // the button's lower edge, 50 + 30 = 80, plus a gap of 4. The height is compared with itself,
    // so only place and width are checked.
    EXPECT_EQ(panel->geometry(), QRect(124, 84, 236, panel->height()));
    testing::tapBarrier(window.host());
    tavrolo::testing::awaitTask(std::move(task), std::chrono::seconds(5));
}

} // namespace
} // namespace tavrolo::kit
