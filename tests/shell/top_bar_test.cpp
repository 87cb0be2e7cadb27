/*
 * Checks the window's top bar, meaning its leading parts, title, actions, height and buttons,
 * along with the scaffold that carries it and the rules for button colours and resize edges. The
 * bar tests build it through the fixture's make(), drive it by setters or mouse clicks, and read
 * the outcome from the bar or from the fake frame and the services in m_services. Services that
 * the bar looks up have to be registered before make() is called. The window chrome rules are
 * plain functions, checked by tables without a widget.
 */
#include "navigation/window_manager_controller.h"
#include "shell/desktop_window_top_bar.h"
#include "shell/shell_layout_rules.h"
#include "shell/window_button_scaffold.h"
#include "shell/window_chrome.h"
#include "shell/window_chrome_rules.h"
#include "shell_fixture.h"
#include "tests/navigation/navigation_fakes.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

class TopBarTest : public ::testing::Test
{
protected:
    // Any palette callback in the options is replaced by the fixture's counter. It captures the
    // fixture, so the bar must not outlive the test body. The bar is a top-level widget with no
    // layout around it, so it gets its height here once, from the size hint.
    std::unique_ptr<DesktopWindowTopBar> make(DesktopWindowTopBarOptions options)
    {
        options.onOpenCommandPalette = [this] { ++paletteOpens; };
        auto bar = std::make_unique<DesktopWindowTopBar>(std::move(options));
        bar->resize(1280, bar->sizeHint().height());
        bar->show();
        tavrolo::testing::settleEvents();
        return bar;
    }

    testing::ShellServices m_services;
    int paletteOpens = 0;
};

TEST_F(TopBarTest, ToggleAndBrandFollowTheShellAndItsSidebar)
{
    struct Case
    {
        bool withToggle, inShell, sidebarVisible;
        bool showsToggle, showsBrand;
    };

    // The brand shows just in the rows outside the shell. The toggle needs a callback and is
    // hidden when the shell already shows its sidebar; outside the shell a visible sidebar does
    // not hide it, as the last row shows.
    const Case cases[] = {
        {true, true, true, false, false},   // the shell's desktop layout
        {true, true, false, true, false},   // the shell's narrow layout
        {false, false, false, false, true}, // a pushed page's scaffold
        {true, false, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.withToggle << c.inShell << c.sidebarVisible);
        DesktopWindowTopBarOptions options{.sidebarVisible = c.sidebarVisible,
                                           .inNavigationShell = c.inShell};
        // It is the presence of the callback that offers the toggle, so an empty one will do.
        if (c.withToggle)
            options.onToggleSidebar = [] {};
        EXPECT_EQ(showsSidebarToggle(options), c.showsToggle);
        const auto bar = make(options);
        EXPECT_EQ(bar->sidebarToggle() != nullptr, c.showsToggle);
        EXPECT_EQ(bar->brandLabel() != nullptr, c.showsBrand);
        if (c.showsBrand) {
            EXPECT_EQ(bar->brandLabel()->text(), QStringLiteral("tavrolo"));
        }
    }
}

TEST_F(TopBarTest, TheToggleFollowsTheExpandedStateAndCallsBack)
{
    int toggles = 0;
    const auto bar = make({.onToggleSidebar = [&] { ++toggles; },
                           .sidebarExpanded = true,
                           .inNavigationShell = true});
    EXPECT_EQ(bar->sidebarToggle()->toolTip(), QStringLiteral("Collapse sidebar"));
    QTest::mouseClick(bar->sidebarToggle(), Qt::LeftButton);
    EXPECT_EQ(toggles, 1);
    // The first argument is the expanded state, the second tells whether the sidebar is visible.
    // (false, false) keeps the toggle and turns its tooltip; (false, true) takes the toggle away,
    // as in the first row of the table above.
    bar->setSidebarState(false, false);
    EXPECT_EQ(bar->sidebarToggle()->toolTip(), QStringLiteral("Expand sidebar"));
    bar->setSidebarState(false, true);
    EXPECT_EQ(bar->sidebarToggle(), nullptr);
}

TEST_F(TopBarTest, TheTitleOrTheHomeActionsShowAfterTheLeadingParts)
{
    // Page 4 is "My Routes" in the title table tested below.
    const auto bar = make({.inNavigationShell = true, .pageTitle = topBarPageTitle(4)});
    ASSERT_NE(bar->titleLabel(), nullptr);
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("My Routes"));
    // An empty title removes the label altogether, so titleLabel() is null and not a label without
    // text.
    bar->setPageTitle(QString());
    EXPECT_EQ(bar->titleLabel(), nullptr);
    bar->setPageTitle(QStringLiteral("Sessions"));
    auto *actions = new QLabel(QStringLiteral("home actions"));
    // Actions take the place of the title, but the bar keeps the text: once they are taken away,
    // "Sessions" comes back without being set again.
    bar->setTopActions(actions);
    EXPECT_EQ(bar->topActions(), actions);
    EXPECT_EQ(bar->titleLabel(), nullptr);
    bar->setTopActions(nullptr);
    ASSERT_NE(bar->titleLabel(), nullptr);
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("Sessions"));
}

TEST_F(TopBarTest, TheTopBarTitlesOfThePages)
{
    // The position in the list is the page number. Page 0 and pages 7 to 12 have no title; a null
    // QString equals an empty one, so either passes.
    const QStringList titles{"",
                             "Sessions",
                             "Sleep",
                             "Metrics",
                             "My Routes",
                             "Planning",
                             "Integrations",
                             "",
                             "",
                             "",
                             "",
                             "",
                             ""};
    for (int page = 0; page < titles.size(); ++page)
        EXPECT_EQ(topBarPageTitle(page), titles[page]) << page;
}

TEST_F(TopBarTest, IsFortyFourHighAndSeventyTwoWithADetailWindow)
{
    // Registered before the bar is built, so that the bar can follow its windows.
    auto manager = std::make_shared<navigation::TavroloWindowManagerController>();
    runtime::ServiceRegistry::instance().put(manager);
    const auto bar = make({.inNavigationShell = true});
    EXPECT_EQ(bar->height(), 44);
    // Put in place before the detail view is opened, and kept alive until the end of the test.
    navigation::testing::FakeNavigator navigator{QSizeF(1280, 900)};
    manager->openInDetailView(new QWidget, QStringLiteral("Morning run"));
    tavrolo::testing::settleEvents();
    ASSERT_EQ(manager->windows()().size(), 1u);
    // A layout caches its size hint; activating it makes the hint count the new tab row: 44 + 28 =
    // 72. The hint is read because nothing resizes this free-standing bar.
    bar->layout()->activate();
    EXPECT_EQ(bar->sizeHint().height(), 72);
    EXPECT_EQ(bar->tabBar()->height(), 28);
}

TEST_F(TopBarTest, TheThemeToggleSwitchesToLightAndTurnsItsTooltip)
{
    const auto bar = make({.inNavigationShell = true});
    // The test relies on starting in dark mode, so this is asserted before the tooltips are read.
    ASSERT_TRUE(m_services.theme->isDarkMode()());
    EXPECT_EQ(bar->themeToggle()->toolTip(), QStringLiteral("Switch to light mode"));
    QTest::mouseClick(bar->themeToggle(), Qt::LeftButton);
    EXPECT_FALSE(m_services.theme->isDarkMode()());
    // The click must reach the theme service as well as the controller the widgets follow.
    EXPECT_FALSE(m_services.themeService->isDarkMode());
    EXPECT_EQ(bar->themeToggle()->toolTip(), QStringLiteral("Switch to dark mode"));
}

TEST_F(TopBarTest, ThePaletteButtonAndTheWindowButtonsActOnTheirTargets)
{
    const auto bar = make({.inNavigationShell = true});
    QTest::mouseClick(bar->findChild<QWidget *>(QStringLiteral("commandPaletteButton")),
                      Qt::LeftButton);
    EXPECT_EQ(paletteOpens, 1);
    // The fake frame only counts the calls, so clicking the close button leaves the bar usable for
    // the steps that follow.
    const auto &frame = *m_services.frame;
    for (const char *name : {"windowMinimizeButton", "windowMaximizeButton", "windowCloseButton"}) {
        auto *button = bar->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // The window buttons fill the whole height of the bar.
        EXPECT_EQ(button->height(), 44);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(frame.minimizes, 1);
    EXPECT_EQ(frame.toggles, 1);
    EXPECT_EQ(frame.closes, 1);
    // An empty part of the bar moves the window; a double click maximises or restores it.
    auto *drag = bar->findChildren<WindowDragArea *>().back();
    QTest::mousePress(drag, Qt::LeftButton);
    QTest::mouseDClick(drag, Qt::LeftButton);
    // A double click sends presses of its own, which may start further moves, so only a lower
    // bound is checked.
    EXPECT_GE(frame.moves, 1);
    // One toggle came from the maximise button and one from the double click; the next double
    // click makes it three.
    EXPECT_EQ(frame.toggles, 2);
    QTest::mouseDClick(drag, Qt::LeftButton);
    EXPECT_EQ(frame.toggles, 3);
}

TEST_F(TopBarTest, AScaffoldShowsTheBrandAndNoToggleAboveItsPage)
{
    // Made without a parent, because the scaffold takes the page as its child and deletes it when
    // it goes out of scope.
    auto *page = new QLabel(QStringLiteral("licences"));
    WindowButtonScaffold scaffold(page);
    EXPECT_EQ(scaffold.topBar()->sidebarToggle(), nullptr);
    ASSERT_NE(scaffold.topBar()->brandLabel(), nullptr);
    EXPECT_EQ(scaffold.page(), page);
    EXPECT_EQ(page->parentWidget(), &scaffold);
}

TEST(WindowChromeRules, WindowButtonColoursPerKindStateAndTheme)
{
    // An alpha of 204 is 80 percent of 255.
    const QColor whiteIcon(255, 255, 255, 204);
    const QColor blackIcon(0, 0, 0, 204);

    struct Case
    {
        WindowButtonKind kind;
        WindowButtonState state;
        bool dark;
        QColor icon;
        QColor background;
    };

    // At rest the close button looks like the others. Hovered or pressed it turns to a solid red
    // with a white icon in either theme, while the other buttons lay a faint white or black over
    // the bar.
    const Case cases[] = {
        {WindowButtonKind::minimize, WindowButtonState::normal, true, whiteIcon, Qt::transparent},
        {WindowButtonKind::minimize,
         WindowButtonState::hovered,
         true,
         whiteIcon,
         QColor(255, 255, 255, 20)},
        {WindowButtonKind::maximize,
         WindowButtonState::pressed,
         true,
         whiteIcon,
         QColor(255, 255, 255, 36)},
        {WindowButtonKind::maximize,
         WindowButtonState::hovered,
         false,
         blackIcon,
         QColor(0, 0, 0, 15)},
        {WindowButtonKind::minimize,
         WindowButtonState::pressed,
         false,
         blackIcon,
         QColor(0, 0, 0, 31)},
        {WindowButtonKind::close, WindowButtonState::normal, false, blackIcon, Qt::transparent},
        {WindowButtonKind::close,
         WindowButtonState::hovered,
         false,
         Qt::white,
         QColor(0xE8, 0x11, 0x23)},
        {WindowButtonKind::close,
         WindowButtonState::pressed,
         true,
         Qt::white,
         QColor(0xB7, 0x0F, 0x1C)},
    };
    for (const Case &c : cases) {
        // The enum classes have no text form of their own, so they are traced as numbers.
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.kind) << static_cast<int>(c.state) << c.dark);
        const WindowButtonColors colors = windowButtonColors(c.kind, c.state, c.dark);
        // Compared as 8-bit rgba values. QColor's own equality looks at finer components and would
        // tell apart colours that are the same on screen.
        EXPECT_EQ(colors.icon.rgba(), c.icon.rgba());
        EXPECT_EQ(colors.background.rgba(), c.background.rgba());
    }
}

TEST(WindowChromeRules, ResizeEdgesAreTheOuterSixPixels)
{
    const QSize window(1000, 800);

    struct Case
    {
        QPoint at;
        Qt::Edges edges;
    };

    // In a window 1000 wide the left edge is x 0 to 5 and the right edge 994 to 999, so 6 and 993
    // are already inside. With a height of 800 the bottom edge starts at 794, which makes (998,
    // 797) a corner. A point outside the window, such as x = -1, has no edge.
    const Case cases[] = {
        {{0, 400}, Qt::LeftEdge},
        {{5, 400}, Qt::LeftEdge},
        {{6, 400}, {}},
        {{994, 400}, Qt::RightEdge},
        {{993, 400}, {}},
        {{500, 0}, Qt::TopEdge},
        {{500, 799}, Qt::BottomEdge},
        {{2, 2}, Qt::LeftEdge | Qt::TopEdge},
        {{998, 797}, Qt::RightEdge | Qt::BottomEdge},
        {{500, 400}, {}},
        {{-1, 400}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resizeEdgesAt(c.at, window), c.edges) << c.at.x() << "," << c.at.y();
    // Corners on the same diagonal share a cursor: top left uses the one that runs down to the
    // right, top right its mirror image.
    EXPECT_EQ(resizeCursorFor(Qt::LeftEdge | Qt::TopEdge), Qt::SizeFDiagCursor);
    EXPECT_EQ(resizeCursorFor(Qt::RightEdge | Qt::TopEdge), Qt::SizeBDiagCursor);
    EXPECT_EQ(resizeCursorFor(Qt::BottomEdge), Qt::SizeVerCursor);
}

} // namespace
} // namespace tavrolo::shell
