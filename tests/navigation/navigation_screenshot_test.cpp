/*
 * Renders the root navigator to image files, with the placeholder alone or with a page pushed over
 * it, and checks that each file exists. For each shot a fresh navigator is built per theme, shown,
 * filled and grabbed, and the light and dark images are joined side by side. The pixels themselves
 * are not compared.
 */
#include "navigation/mobile_navigation_helper.h"
#include "navigation/placeholder_page.h"
#include "navigation/root_navigator.h"
#include "runtime/service_registry.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

class NavigationScreenshotTest : public gallery::ThemedGalleryTest
{
protected:
    /// The main window's root navigator at the size, in light and in dark, with a page pushed
    /// over the placeholder when asked.
    QImage shoot(QSize size, bool pushPage)
    {
        QImage shots[2];
        for (const bool dark : {false, true}) {
            m_theme->setDarkMode(dark);
            // Lives for one pass of the loop and is attached as the root navigator, which is how
            // the push below finds it without being given a context.
            RootNavigator navigator(new PlaceholderPage(QStringLiteral("Home")), true);
            navigator.resize(size);
            navigator.show();
            if (pushPage) {
                auto *share = new kit::TavroloIconButton(
                    kit::icons::download, kit::IconButtonFrame::Borderless, {.tooltip = "Export"});
                MobileNavigationHelper::to(new PlaceholderPage(QStringLiteral("Session content")),
                                           QStringLiteral("Morning run"),
                                           {.actions = {.actions = {share}}});
            }
            // Pending events have to run before the grab, or the pushed page could be missing or
            // not yet laid out.
            tavrolo::testing::settleEvents();
            shots[dark ? 1 : 0] = navigator.grab().toImage();
        }
        // Leaves a grey gap of 16 between the shots: at a device pixel ratio of 1, two shots of
        // 420 give a sheet 856 wide, with the dark one starting at 436.
        QImage sheet(shots[0].width() * 2 + 16, shots[0].height(), QImage::Format_ARGB32);
        sheet.fill(Qt::gray);
        QPainter painter(&sheet);
        painter.drawImage(0, 0, shots[0]);
        painter.drawImage(shots[0].width() + 16, 0, shots[1]);
        return sheet;
    }
};

TEST_F(NavigationScreenshotTest, ThePlaceholderAndPushedPagesInLightAndDark)
{
    struct Shot
    {
        const char *name;
        QSize size;
        bool push;
    };

    // The pushed page is taken at 420 and 900, on either side of the 850 at which the app bar
    // title changes its style.
    for (const Shot &shot : {Shot{"navigation_placeholder.png", {900, 500}, false},
                             Shot{"navigation_pushed_narrow.png", {420, 500}, true},
                             Shot{"navigation_pushed_wide.png", {900, 500}, true}}) {
        const QString path = tavrolo::testing::saveScreenshot(shoot(shot.size, shot.push),
                                                              QString::fromLatin1(shot.name));
        EXPECT_TRUE(QFileInfo::exists(path)) << shot.name;
    }
}

} // namespace
} // namespace tavrolo::navigation
