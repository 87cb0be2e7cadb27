/*
 * Clicks the button that shows a toast, checks the toast's message and saves the gallery in light
 * and dark. The toast is looked up through the gallery's Toaster and the whole gallery is grabbed,
 * not just the section.
 */
#include "runtime/service_registry.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "themed_gallery_test.h"
#include "ui_kit/gallery/kit_gallery.h"
#include "ui_kit/kit/notice/toaster.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class NoticesScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The gallery scrolled to the section, with its toast shown.
    QImage shoot(bool dark)
    {
        const auto gallery =
            shownGallery({QStringLiteral("noticesSection")}, QSize(1100, 900), dark);
        if (!scrollToSection(*gallery, QStringLiteral("noticesSection")))
            return {};
        auto *opener = gallery->findChild<QAbstractButton *>(QStringLiteral("showToast"));
        EXPECT_NE(opener, nullptr);
        // Without the button the expectation above has already failed; the shot goes on, and the
        // missing toast is reported as well.
        if (opener)
            opener->click();
        // The toast is looked up and grabbed only after the events that follow the click have
        // settled.
        tavrolo::testing::settleEvents();
        auto *toast = kit::Toaster::of(gallery.get())->currentToast();
        EXPECT_NE(toast, nullptr);
        if (toast) {
            EXPECT_EQ(toast->findChild<QLabel *>(QStringLiteral("toast-message"))->text(),
                      "Import failed: the file has no records");
        }
        return gallery->grab().toImage();
    }
};

TEST_F(NoticesScreenshotTest, SectionWithAToastInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    expectSavedSideBySide(light, dark, QStringLiteral("kit-notices.png"));
}

} // namespace
} // namespace tavrolo::gallery
