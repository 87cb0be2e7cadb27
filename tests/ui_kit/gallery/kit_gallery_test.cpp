/*
 * Renders the whole kit gallery in both themes, compares pixels of the page and the primary button
 * with fixed colours, and saves the renderings side by side; a second test works the theme switch.
 * One gallery stays alive across the theme change, so the dark colours also show that existing
 * widgets repaint. The probe helper uses widget coordinates as image pixels, which needs a device
 * pixel ratio of 1.
 */
#include "ui_kit/gallery/kit_gallery.h"

#include "runtime/service_registry.h"
#include "support/screenshots.h"
#include "themed_gallery_test.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

constexpr int galleryWidth = 1000;

using KitGalleryTest = ThemedGalleryTest;

/// The colour at a point of a widget inside the rendered gallery.
QRgb probe(const QImage &image, const KitGallery &gallery, const QWidget *widget, QPoint at)
{
    return image.pixel(widget->mapTo(&gallery, at));
}

TEST_F(KitGalleryTest, RendersTheSheetInLightAndDark)
{
    KitGallery gallery;
    gallery.resize(galleryWidth, 900);
    gallery.show();
    QApplication::processEvents();
    // Tall enough to show the whole page without scrolling.
    gallery.resize(galleryWidth, gallery.page()->sizeHint().height() + 80);
    QApplication::processEvents();

    const auto *primary = gallery.findChild<kit::TavroloButton *>(QStringLiteral("primaryButton"));
    ASSERT_NE(primary, nullptr);
    // In the fill, left of the label and clear of the rounded corners.
    const QPoint inFill(6, primary->height() / 2);
    // Close to the page's corner, where only its background is expected.
    const QPoint inPage(4, 4);

    const QImage light = gallery.grab().toImage();
    // The values are 0xAARRGGBB, so the alpha byte has to be FF as well.
    EXPECT_EQ(probe(light, gallery, gallery.page(), inPage), 0xFFFFFFFFu);
    EXPECT_EQ(probe(light, gallery, primary, inFill), 0xFF18181Bu);

    m_theme->setDarkMode(true);
    // The widgets repaint on this event turn; the same two points are then read again and have to
    // show the dark colours.
    QApplication::processEvents();
    const QImage dark = gallery.grab().toImage();
    EXPECT_EQ(probe(dark, gallery, gallery.page(), inPage), 0xFF09090Bu);
    EXPECT_EQ(probe(dark, gallery, primary, inFill), 0xFFFAFAFAu);

    // Two shots 1000 wide give a sheet 2000 wide, as high as the taller one.
    QImage sheet(light.width() + dark.width(),
                 std::max(light.height(), dark.height()),
                 QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled first; gray would show below the shorter
    // shot.
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, light);
    painter.drawImage(light.width(), 0, dark);
    painter.end();
    const QString path = testing::saveScreenshot(sheet, QStringLiteral("kit-gallery.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).size() > 0);
}

TEST_F(KitGalleryTest, TheSwitchTogglesTheRegisteredTheme)
{
    KitGallery gallery;
    auto *themeSwitch = gallery.findChild<QAbstractButton *>(QStringLiteral("themeSwitch"));
    ASSERT_NE(themeSwitch, nullptr);
    // The theme is read straight after each click, with no event turn between, so the switch has
    // to act at once. The first expectation relies on the fixture's light start.
    themeSwitch->click();
    EXPECT_TRUE(m_theme->isDarkMode());
    themeSwitch->click();
    EXPECT_FALSE(m_theme->isDarkMode());
}

} // namespace
} // namespace tavrolo::gallery
