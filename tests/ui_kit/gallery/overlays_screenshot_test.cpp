/*
 * Opens a dialog and two forms of a context menu from the overlays section and saves each in light
 * and dark. The shoot helper fixes the section and leaves the rest to shootOpened, which clicks
 * the opener, lets the event loop run, calls the optional extra step, looks for the named surface
 * and grabs. The openContextMenu button is expected to give menu-sheet in a gallery 420 wide and
 * menu-kit in one 1000 wide.
 */
#include "runtime/service_registry.h"
#include "support/screenshots.h"
#include "themed_gallery_test.h"
#include "ui_kit/gallery/kit_gallery.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::gallery {
namespace {

class OverlayScreenshotTest : public ThemedGalleryTest
{
protected:
    // The `then` step is called once per theme with that gallery's overlay host, after the surface
    // had time to open and before it is looked up.
    std::pair<QImage, QImage> shoot(QSize size,
                                    const char *opener,
                                    const char *surfaceName,
                                    const std::function<void(kit::OverlayHost *)> &then = {})
    {
        return shootOpened(size, QStringLiteral("overlaysSection"), opener, surfaceName, then);
    }
};

TEST_F(OverlayScreenshotTest, ConfirmDialogOverItsBarrier)
{
    const auto [light, dark] = shoot({1000, 760}, "openConfirmDialog", "dialog-kit-alert");
    ASSERT_FALSE(light.isNull());
    // The white page under black at 40 %.
    EXPECT_EQ(QColor(light.pixel(8, light.height() - 8)).red(), 153);
    // The dark page's red is 9, and 9 × 0.6 = 5.4 rounds to 5. The probed point is 8 pixels in
    // from the lower left corner, away from the dialog.
    EXPECT_EQ(QColor(dark.pixel(8, dark.height() - 8)).red(), qRound(0x09 * 0.6));
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-overlay-confirm.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(OverlayScreenshotTest, PhoneBottomSheetMenu)
{
    const auto [light, dark] = shoot({420, 760}, "openContextMenu", "menu-sheet");
    ASSERT_FALSE(light.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-overlay-phone-menu.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(OverlayScreenshotTest, DesktopKitMenuWithItsSubmenu)
{
    // The entries share one object name, so the wanted one is told by its accessible name. The
    // enter event goes straight to it, so the real pointer need not move; shootOpened then runs
    // the event loop for 400 ms more before the grab.
    const auto openTags = [](kit::OverlayHost *host) {
        for (auto *entry : host->findChildren<QWidget *>(QStringLiteral("menu-item"))) {
            if (entry->accessibleName() == QLatin1String("Tags")) {
                QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
                QApplication::sendEvent(entry, &enter);
            }
        }
    };
    const auto [light, dark] = shoot({1000, 760}, "openContextMenu", "menu-kit", openTags);
    ASSERT_FALSE(light.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-overlay-menu.png"));
    ASSERT_FALSE(path.isEmpty());
}

} // namespace
} // namespace tavrolo::gallery
