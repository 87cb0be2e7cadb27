/*
 * Grabs the dimming section in light and dark mode and saves the pair as one picture.
 */
#include "tavrolo_ui_library/kit/overlay/modal_barrier.h"
#include "themed_gallery_test.h"

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class DimmingScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The section grabbed whole.
    QImage shoot(bool dark)
    {
        return grabLoneSection(
            QStringLiteral("dimmingSection"), dark, QSize(900, 700), 0, [](QWidget &section) {
                // Counting the barriers in the section ensures the picture really contains both of
                // them, whatever the pixels look like.
                EXPECT_EQ(section.findChildren<kit::ModalBarrier *>().size(), 2);
            });
    }
};

TEST_F(DimmingScreenshotTest, BarriersAndTheTransitionInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    expectSavedSideBySide(light, dark, QStringLiteral("kit-dimming.png"));
}

} // namespace
} // namespace tavrolo::gallery
