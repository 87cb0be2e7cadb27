/*
 * Grabs the markdown section in light and dark mode and saves the two images stacked in one file.
 */
#include "themed_gallery_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class MarkdownScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The section grabbed whole.
    QImage shoot(bool dark)
    {
        m_theme->setDarkMode(dark);
        KitGallery gallery({QStringLiteral("markdownSection")});
        gallery.resize(1100, 1200);
        gallery.show();
        // Lets pending events finish so the layout is final before the grab.
        tavrolo::testing::settleEvents();
        auto *section = gallery.findChild<QWidget *>(QStringLiteral("markdownSection"));
        EXPECT_NE(section, nullptr);
        // A missing section gives a null image, and the test then stops at its null checks.
        if (!section)
            return {};
        // Grabbing the section itself renders it whole, including what the window does not show.
        return section->grab().toImage();
    }
};

TEST_F(MarkdownScreenshotTest, MarkdownAndNotesInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path =
        tavrolo::testing::saveStacked(light, dark, QStringLiteral("kit-markdown.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
