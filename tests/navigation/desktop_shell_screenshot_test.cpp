/*
 * Renders the desktop shell's detail windows, tab bar and sidebars without the full application
 * and saves a light and dark pair for each of two scenes. Each scene builds its own root widget,
 * drives the window manager or the sidebar controller directly, lets the animations run and grabs
 * the root. The theme is therefore set before a scene is built, and nothing is carried from one
 * scene to the next.
 */
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/placeholder_page.h"
#include "navigation/sub_navigation_popup.h"
#include "navigation/window_layer.h"
#include "navigation/window_manager_controller.h"
#include "navigation/window_tab_bar_widget.h"
#include "navigation_fakes.h"
#include "support/event_turns.h"
#include "support/pointer_moves.h"
#include "ui_kit/gallery/themed_gallery_test.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

// Returns a widget without a parent; the caller passes it on to the window manager. The stretch
// keeps the label and the editor at the top however tall the detail window is.
QWidget *formContent(const QString &text)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *label = new QLabel(QStringLiteral("Session notes"), content);
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    auto *editor = new QLineEdit(text, content);
    column->addWidget(editor);
    column->addStretch(1);
    return content;
}

class DesktopShellScreenshotTest : public gallery::ThemedGalleryTest
{
protected:
    /// Three detail windows (the middle one hidden to its tab) over a page, the tab bar on top.
    QImage shootWindows()
    {
        // The order of these locals matters: they are destroyed in reverse, so the layer and the
        // tab bar inside root go before the manager they refer to.
        testing::FakeNavigator navigator{QSizeF(1100, 700)};
        TavroloWindowManagerController manager;
        QWidget root;
        root.resize(1100, 728);
        auto *column = new QVBoxLayout(&root);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new WindowTabBarWidget(manager, &root));
        auto *host = new PlaceholderPage(QStringLiteral("Home"));
        column->addWidget(host, 1);
        WindowLayer layer(manager, host);
        root.show();
        // Settling after show lets the column lay out the host before detail windows are opened
        // over it.
        tavrolo::testing::settleEvents();
        manager.openInDetailView(formContent(QStringLiteral("Easy 10 k, legs fresh")),
                                 QStringLiteral("Morning run"));
        // Shares its title with the first window, so the two tabs can be told apart by id but not
        // by text.
        manager.openInDetailView(formContent(QString()), QStringLiteral("Morning run"));
        manager.openInDetailView(formContent(QStringLiteral("Intervals 6 × 3 min")),
                                 QStringLiteral("A very long title of a ride that does not fit "
                                                "into a single tab"));
        // Ids count up from window_0 in the order of opening, so window_1 is the second "Morning
        // run".
        manager.hideDetailViewWindowById(QStringLiteral("window_1"));
        manager.updateDetailViewPositionById(QStringLiteral("window_0"), {40, 60, 460, 360});
        manager.updateDetailViewPositionById(QStringLiteral("window_2"), {380, 220, 520, 380});
        gallery::runFor(400);
        return root.grab().toImage();
    }

    /// The expanded sidebar, the collapsed one, and the collapsed one with Explore's popup grown
    /// in over its shadow, its first row hovered.
    QImage shootSidebars()
    {
        QWidget root;
        // 250 for the expanded sidebar, 56 for each collapsed one and 260 left free for the popup:
        // 622 in all. The stretch at the end of the row keeps that free space on the right.
        root.resize(250 + 56 + 56 + 260, 640);
        auto *row = new QHBoxLayout(&root);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *expanded =
            new DesktopSidebarNavigation({.selectedPage = 3, .collapsed = false}, &root);
        auto *collapsed =
            new DesktopSidebarNavigation({.selectedPage = 3, .collapsed = true}, &root);
        // Page 2 is the popup's second row, so with the first row hovered the picture shows a
        // selected and a hovered row together.
        auto *withPopup =
            new DesktopSidebarNavigation({.selectedPage = 2, .collapsed = true}, &root);
        row->addWidget(expanded);
        row->addWidget(collapsed);
        row->addWidget(withPopup);
        row->addStretch(1);
        root.show();
        tavrolo::testing::settleEvents();
        withPopup->controller().hoverItem(1, true);
        if (SubNavigationPopup *popup = withPopup->popup()) {
            // The list padding plus half a row height is the vertical middle of the first row.
            const QPointF onFirst(40, SubNavigationPopup::listPaddingY + popup->rowHeight() * 0.5);
            tavrolo::testing::movePointerOver(*popup, onFirst);
        }
        gallery::runFor(350);
        QImage image = root.grab().toImage();
        // The popup is dismissed while root and the sidebar are still alive.
        withPopup->controller().dismissPopup();
        return image;
    }
};

TEST_F(DesktopShellScreenshotTest, WindowsTabsAndSidebarsInLightAndDark)
{
    QImage windows[2];
    QImage sidebars[2];
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        windows[dark ? 1 : 0] = shootWindows();
        sidebars[dark ? 1 : 0] = shootSidebars();
    }
    // Both pictures are saved while the list is built, before the first check runs.
    for (const QString &path :
         {gallery::saveSideBySide(windows[0], windows[1], QStringLiteral("desktop_windows.png")),
          gallery::saveSideBySide(sidebars[0], sidebars[1], QStringLiteral("desktop_sidebar.png"))})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

} // namespace
} // namespace tavrolo::navigation
