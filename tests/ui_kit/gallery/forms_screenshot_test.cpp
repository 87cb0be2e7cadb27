/*
 * Saves two pairs of form shots: the form sections together with one field focused, and a
 * phone-wide gallery with a dropdown's sheet open. The helpers size and drive a gallery and return
 * its grab, while the tests switch m_theme between the two shots. The fixture starts in light, so
 * the first shot needs no switch.
 */
#include "support/screenshots.h"
#include "themed_gallery_test.h"
#include "ui_kit/gallery/kit_gallery.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using FormsScreenshotTest = ThemedGalleryTest;

const QStringList formSections{QStringLiteral("textInputsSection"),
                               QStringLiteral("selectionSection"),
                               QStringLiteral("settingsFormsSection")};

/// The three form sections of the gallery, one under the other, with the focused field focused.
QImage shootFormSections(KitGallery &gallery)
{
    gallery.resize(1100, 900);
    gallery.show();
    QApplication::processEvents();
    // The size hint is read after the gallery was shown and its events ran. The window then gets
    // that height plus 80, so a hint of 2000 gives 2080 and the page fits without scrolling.
    gallery.resize(1100, gallery.page()->sizeHint().height() + 80);
    // Keyboard focus only takes effect in the active window, so the gallery is activated before
    // setFocus().
    QApplication::setActiveWindow(&gallery);
    auto *focused =
        gallery.findChild<kit::TavroloDenseTextField *>(QStringLiteral("focusedDenseField"));
    EXPECT_NE(focused, nullptr);
    if (focused)
        focused->editor()->setFocus();
    QApplication::processEvents();
    // Starts as a null rectangle, which a union ignores, and grows to enclose each section found.
    // The sections are mapped to gallery coordinates because that is what grab() expects.
    QRect area;
    for (const QString &name : formSections) {
        const auto *section = gallery.findChild<QWidget *>(name);
        EXPECT_NE(section, nullptr) << name.toStdString();
        if (section)
            area |= QRect(section->mapTo(&gallery, QPoint(0, 0)), section->size());
    }
    // Widens the area by 16 at each side and 8 at the top and bottom: 1000 × 1800 becomes 1032 ×
    // 1816.
    return gallery.grab(area.adjusted(-16, -8, 16, 8)).toImage();
}

/// A phone-wide gallery scrolled to the selection controls, with the sport dropdown's sheet open.
QImage shootPhoneDropdown()
{
    KitGallery gallery({QStringLiteral("selectionSection")});
    gallery.resize(420, 820);
    gallery.show();
    QApplication::processEvents();
    auto *dropdown = gallery.findChild<kit::DropdownButtonBase *>(QStringLiteral("sportDropdown"));
    EXPECT_NE(dropdown, nullptr);
    if (!dropdown)
        return {};
    // Asks for 200 pixels of room above and below the dropdown, and none at its sides.
    gallery.findChild<QScrollArea *>()->ensureWidgetVisible(dropdown, 0, 200);
    EXPECT_TRUE(dropdown->isPhoneForm());
    dropdown->open();
    runFor(700);
    const QImage shot = gallery.grab().toImage();
    // The shot is already taken; the sheet is closed and the event loop gets a turn while the
    // gallery still exists.
    kit::OverlayHost::of(&gallery)->dismissAll();
    QApplication::processEvents();
    return shot;
}

TEST_F(FormsScreenshotTest, PhoneDropdownOpensItsSheet)
{
    const QImage light = shootPhoneDropdown();
    m_theme->setDarkMode(true);
    const QImage dark = shootPhoneDropdown();
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-dropdown-phone.png"));
    EXPECT_FALSE(path.isEmpty());
}

TEST_F(FormsScreenshotTest, ShowsEveryFormControlInLightAndDark)
{
    // Declared outside the blocks so that the images outlive their galleries. The light gallery is
    // destroyed before the theme changes, and the dark one is built in the dark theme.
    QImage light, dark;
    {
        KitGallery gallery(formSections);
        light = shootFormSections(gallery);
        auto *focused =
            gallery.findChild<kit::TavroloDenseTextField *>(QStringLiteral("focusedDenseField"));
        ASSERT_NE(focused, nullptr);
        EXPECT_DOUBLE_EQ(focused->field()->borderWidth(), 2.0);
    }
    m_theme->setDarkMode(true);
    {
        KitGallery gallery(formSections);
        dark = shootFormSections(gallery);
    }
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-forms.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
