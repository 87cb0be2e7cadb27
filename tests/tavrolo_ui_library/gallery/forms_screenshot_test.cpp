/*
 * Photographs the form sections of the gallery in light and then dark mode and joins the two grabs
 * into one sheet. A fresh gallery is built for each mode, and one dense text field is focused so
 * the sheet also shows the focused look.
 */
#include "support/screenshots.h"
#include "tavrolo_ui_library/gallery/kit_gallery.h"
#include "tavrolo_ui_library/kit/input/tavrolo_text_field.h"
#include "themed_gallery_test.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using FormsScreenshotTest = ThemedGalleryTest;

/// The three form sections of the gallery, one under the other, with the focused field focused.
QImage shootFormSections(KitGallery &gallery)
{
    gallery.resize(1100, 900);
    gallery.show();
    QApplication::processEvents();
    // The first pass of events lets the page compute its size hint; the window then grows to hold
    // the whole page, so no section is cut off by scrolling.
    gallery.resize(1100, gallery.page()->sizeHint().height() + 80);
    // Keyboard focus only takes effect in the active window.
    QApplication::setActiveWindow(&gallery);
    auto *focused =
        gallery.findChild<kit::TavroloDenseTextField *>(QStringLiteral("focusedDenseField"));
    // ASSERT macros need a function returning void, so this helper uses EXPECT and guards the
    // pointer itself.
    EXPECT_NE(focused, nullptr);
    if (focused)
        focused->editor()->setFocus();
    QApplication::processEvents();
    // Starts as a null rectangle, so the first union simply takes over that section's area.
    QRect area;
    for (const char *name : {"textInputsSection", "selectionSection", "settingsFormsSection"}) {
        const auto *section = gallery.findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_NE(section, nullptr) << name;
        if (section)
            area |= QRect(section->mapTo(&gallery, QPoint(0, 0)), section->size());
    }
    return gallery.grab(area.adjusted(-16, -8, 16, 8)).toImage();
}

TEST_F(FormsScreenshotTest, ShowsEveryFormControlInLightAndDark)
{
    QImage light, dark;
    {
        KitGallery gallery;
        light = shootFormSections(gallery);
        auto *focused =
            gallery.findChild<kit::TavroloDenseTextField *>(QStringLiteral("focusedDenseField"));
        ASSERT_NE(focused, nullptr);
        // The wider border proves that the focus arrived before the grab.
        EXPECT_DOUBLE_EQ(focused->field()->borderWidth(), 2.0);
    }
    m_theme->setDarkMode(true);
    {
        KitGallery gallery;
        dark = shootFormSections(gallery);
    }
    // Wide enough for both images and a gap of 16 pixels; the gray fill shows in the gap and below
    // the shorter image.
    QImage sheet(light.width() + dark.width() + 16,
                 std::max(light.height(), dark.height()),
                 QImage::Format_ARGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, light);
    painter.drawImage(light.width() + 16, 0, dark);
    painter.end();
    const QString path = testing::saveScreenshot(sheet, QStringLiteral("kit-forms.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
