/*
 * Grabs the dimming section whole in both themes and saves the pair. The check runs on each
 * theme's newly built section, before the grab, and counts barriers at any depth below it.
 */
#include "themed_gallery_test.h"
#include "ui_kit/kit/overlay/modal_barrier.h"

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using DimmingScreenshotTest = ThemedGalleryTest;

TEST_F(DimmingScreenshotTest, BarriersAndTheTransitionInLightAndDark)
{
    expectLoneSectionInLightAndDark(
        QStringLiteral("dimmingSection"),
        {.size = QSize(900, 700),
         .check =
             [](QWidget &section) {
                 EXPECT_EQ(section.findChildren<kit::ModalBarrier *>().size(), 2);
             }},
        QStringLiteral("kit-dimming.png"));
}

} // namespace
} // namespace tavrolo::gallery
