/*
 * Opens overlays by clicking buttons in the gallery and grabs the window with the surface showing.
 * The shared shoot helper runs the full cycle once per colour mode: build the gallery, click,
 * wait, optionally act on the open overlay, grab, then dismiss. The tests differ in window size,
 * opener and expected surface, and save each pair of images side by side.
 */
#include "runtime/service_registry.h"
#include "support/screenshots.h"
#include "tavrolo_ui_library/gallery/kit_gallery.h"
#include "tavrolo_ui_library/kit/overlay/overlay_host.h"
#include "tavrolo_ui_library/kit/theme_service.h"
#include "themed_gallery_test.h"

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
    /// The gallery at the size, with the named button pressed, grabbed in light and in dark.
    std::pair<QImage, QImage> shoot(QSize size,
                                    const char *opener,
                                    const char *surfaceName,
                                    const std::function<void(kit::OverlayHost *)> &then = {})
    {
        std::pair<QImage, QImage> shots;
        for (const bool dark : {false, true}) {
            m_theme->setDarkMode(dark);
            KitGallery gallery;
            gallery.resize(size);
            gallery.show();
            QApplication::processEvents();
            auto *button = gallery.findChild<QAbstractButton *>(QString::fromLatin1(opener));
            EXPECT_NE(button, nullptr);
            // Returns two null images, so a null check on the light one alone catches this
            // failure.
            if (!button)
                return {};
            button->click();
            runFor(700);
            auto *host = kit::OverlayHost::of(&gallery);
            // The optional step acts on the open overlay, and its effect gets time of its own
            // before the grab.
            if (then) {
                then(host);
                runFor(400);
            }
            // Looked up by object name, so a wrong kind of surface fails here even though a
            // picture is still taken.
            EXPECT_NE(host->findChild<QWidget *>(QString::fromLatin1(surfaceName)), nullptr);
            (dark ? shots.second : shots.first) = gallery.grab().toImage();
            // The overlays are closed while the gallery and its host still exist; both are
            // destroyed at the end of the loop body.
            host->dismissAll();
            // The awaiting tasks end on the next turns.
            runFor(50);
        }
        return shots;
    }
};

TEST_F(OverlayScreenshotTest, ConfirmDialogOverItsBarrier)
{
    const auto [light, dark] = shoot({1000, 760}, "openConfirmDialog", "dialog-kit-alert");
    ASSERT_FALSE(light.isNull());
    // The white page under black at 40 %.
    EXPECT_EQ(QColor(light.pixel(8, light.height() - 8)).red(), 153);
    // The dark page has a red value of 9; 60 % of it is 5.4, which rounds to 5.
    EXPECT_EQ(QColor(dark.pixel(8, dark.height() - 8)).red(), qRound(0x09 * 0.6));
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-overlay-confirm.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(OverlayScreenshotTest, PhoneBottomSheetMenu)
{
    // The narrow window makes the button open a bottom sheet; the same button at a width of 1000
    // opens the floating menu instead.
    const auto [light, dark] = shoot({420, 760}, "openContextMenu", "menu-sheet");
    ASSERT_FALSE(light.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-overlay-phone-menu.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(OverlayScreenshotTest, DesktopKitMenuWithItsSubmenu)
{
    const auto openTags = [](kit::OverlayHost *host) {
        for (auto *entry : host->findChildren<QWidget *>(QStringLiteral("menu-item"))) {
            if (entry->accessibleName() == QLatin1String("Tags")) {
                // The submenu opens on hover, so an enter event is sent to the entry directly,
                // without moving the real pointer.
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
